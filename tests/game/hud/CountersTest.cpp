/*
 * Checks what currency and ticket counters show while the balance changes underneath them. A
 * change normally reaches the label at once; when a flight was registered with
 * CurrencyPurchaseFxRouter just before the change, the counter is driven from outside and keeps
 * its old number until icons land or a safety time runs out. The tests therefore register the
 * flight first, change the balance second, and step frames to see the number catch up. Sums in
 * diamonds start from the balance of 10 given before each test.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/state/SaveFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lorimend {
namespace {

class CountersTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Launch({.currency = true, .tickets = true});
    currency = DependencyResolver::Resolve<CurrencyManager>();
    currency->SetCurrency(CurrencyType::Diamond, 10);
    canvas = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
  }

  template <typename T>
  T& AddCounter(CurrencyType type, bool withIcon = true) {
    // Stays inactive until type, label and icon are set, so the counter meets them complete when
    // it is switched on.
    Node& node = canvas->AddChild("counter", false);
    node.Place({0.5f, 1}, {200, 80}, {0, -60});
    auto& counter = node.Add<T>();
    counter.currencyType = type;
    counter.valueText = &node.AddChild("value").Add<Label>();
    // Without an icon, iconImage stays unset and GetPurchaseFxIcon has to search the counter's
    // images.
    if (withIcon) {
      counter.iconImage = &node.AddChild("icon").Add<Image>();
      counter.iconImage->SetSprite(Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2)));
    }
    node.SetActive(true);
    frames.Step();
    return counter;
  }

  Node& AddButton(Node& parent, Vec2 position) {
    Node& button = parent.AddChild("button");
    button.Place({0.5f, 0.5f}, {160, 120}, position);
    return button;
  }

  std::string Shown(const CurrencyDisplayUI& counter) const { return counter.valueText->Text(); }

  CurrencyManager* currency = nullptr;
  Node* canvas = nullptr;
};

TEST_F(CountersTest, TheNumberIsTheBalanceRoundedHalfToEven) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  // 2.5 and 3.5 lie halfway between two numbers and go to the even one, 2 and 4; rounding halves
  // up would show 3 for the first.
  for (auto [balance, shown] : {std::pair{2.5f, "2"}, {3.5f, "4"}, {7.f, "7"}}) {
    currency->SetCurrency(CurrencyType::Diamond, balance);
    EXPECT_EQ(Shown(counter), shown) << balance;
    EXPECT_FALSE(counter.IsExternallyDriven());
  }
}

TEST_F(CountersTest, WithNothingFlyingAChangeShowsAtOnce) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  ASSERT_TRUE(counter.valueFeedback) << "a counter brings its own feedback";
  currency->AddCurrency(CurrencyType::Diamond, 5);
  EXPECT_EQ(Shown(counter), "15");
  EXPECT_FALSE(counter.IsExternallyDriven());
  EXPECT_EQ(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
}

TEST_F(CountersTest, OverlappingFlightsEndOnTheBalanceAsItIsThen) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  Node& button = AddButton(*canvas, {0, -300});
  // The flight must be pending when the balance changes; the label then holds 10 although the
  // balance is already 15.
  CurrencyPurchaseFxRouter::RegisterPendingEarnFlight(CurrencyType::Diamond, 5, &button);
  currency->AddCurrency(CurrencyType::Diamond, 5);
  EXPECT_EQ(Shown(counter), "10");
  EXPECT_TRUE(counter.IsExternallyDriven());
  frames.Step(10);
  CurrencyPurchaseFxRouter::RegisterPendingEarnFlight(CurrencyType::Diamond, 3, &button);
  currency->AddCurrency(CurrencyType::Diamond, 3);
  // The second flight moves the held number on to 15, the balance just before its own change,
  // while the real balance is 18.
  EXPECT_EQ(Shown(counter), "15");
  EXPECT_GT(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
  // Whichever flight lands first, the earlier one must not end the count of the later one.
  frames.StepSeconds(1);
  EXPECT_EQ(Shown(counter), "15");
  frames.StepSeconds(1.5);
  EXPECT_EQ(Shown(counter), "18");
  EXPECT_FALSE(counter.IsExternallyDriven());
  EXPECT_EQ(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
}

TEST_F(CountersTest, WhenNoLandingComesTheSafetyCatchesUp) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  // The spend flies to a choice on a screen of its own, which goes while the icons are in the air.
  Node& choices = SceneManager::Get().Active()->Root().AddChild("choices");
  choices.Stretch();
  choices.Add<Canvas>();
  CurrencyPurchaseFxRouter::RegisterPendingSpendFlight(CurrencyType::Diamond, &AddButton(choices, {0, 0}));
  currency->SpendCurrency(CurrencyType::Diamond, 4);
  frames.Step(5);
  // The target goes with its screen, so no landing can tell the counter to finish.
  choices.Destroy();
  // Half a second short of the safety time the old 10 still stands; one second later the counter
  // shows the true 10 - 4 = 6.
  frames.StepSeconds(CurrencyDisplayUI::EXTERNAL_SAFETY_SECONDS - 0.5);
  EXPECT_EQ(Shown(counter), "10");
  frames.StepSeconds(1);
  EXPECT_EQ(Shown(counter), "6");
  EXPECT_FALSE(counter.IsExternallyDriven());
  EXPECT_EQ(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
}

TEST_F(CountersTest, ACounterReopensOnTheCurrentBalance) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  counter.GetNode().SetActive(false);
  currency->AddCurrency(CurrencyType::Diamond, 20);
  counter.GetNode().SetActive(true);
  EXPECT_EQ(Shown(counter), "30");
}

TEST_F(CountersTest, TheFlightIconIsFoundByItsName) {
  struct Case {
    CurrencyType type;
    std::vector<std::string> names;
    size_t expected;
  };
  // An image counts by its node's name or its sprite's name: GemIcon for diamonds, Cash for
  // tickets. A ticket image does not suit a diamond counter, so there the first image, index 0, is
  // the fallback.
  for (const auto& [type, names, expected] :
       {Case{CurrencyType::Diamond, {"frame", "GemIcon"}, 1}, Case{CurrencyType::Ticket, {"frame", "Cash"}, 1},
        Case{CurrencyType::Diamond, {"frame", "ticket"}, 0}, Case{CurrencyType::Diamond, {"frame", "plain"}, 1}}) {
    auto& counter = AddCounter<CurrencyDisplayUI>(type, false);
    std::vector<Image*> images;
    for (const std::string& name : names) {
      auto& image = counter.GetNode().AddChild(name).Add<Image>();
      // The last case names the sprite, not the node.
      Sprite::Options options;
      options.name = name == "plain" ? "diamond_icon" : "";
      image.SetSprite(Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2), options));
      images.push_back(&image);
    }
    EXPECT_EQ(counter.GetPurchaseFxIcon(), images[expected]) << names[1];
    counter.GetNode().Destroy();
  }
}

TEST_F(CountersTest, TheTicketCountdownReadsMinutesAndSecondsOrMax) {
  // Minutes are not carried into hours: 5400 seconds give 90:00. 1799 is 29 * 60 + 59, and both
  // parts are padded to two digits.
  for (auto [seconds, text] : {std::pair{1799, "29:59"}, {5400, "90:00"}, {5, "00:05"}}) {
    EXPECT_EQ(TicketDisplayUI::FormatCountdown(seconds), text);
  }
  auto& counter = AddCounter<TicketDisplayUI>(CurrencyType::Ticket);
  counter.timeText = &counter.GetNode().AddChild("time").Add<Label>();
  currency->SetCurrency(CurrencyType::Ticket, TicketManager::FALLBACK_MAX);
  frames.Step();
  EXPECT_EQ(counter.timeText->Text(), "MAX");
  // One ticket is below the maximum, so a refill is running and its time shows in place of MAX,
  // from a full 30 minutes.
  currency->SetCurrency(CurrencyType::Ticket, 1);
  frames.Step();
  EXPECT_EQ(counter.timeText->Text(), "30:00");
}

}  // namespace
}  // namespace lorimend
