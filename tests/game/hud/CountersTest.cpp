#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Label.h"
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
  }
  void TearDown() override {
    CurrencyDisplayUI::flightRouter = nullptr;
    SaveFixture::TearDown();
  }

  template <typename T>
  T& AddCounter(CurrencyType type) {
    Node& node = SceneManager::Get().Active()->Root().AddChild("counter", false);
    auto& counter = node.Add<T>();
    counter.currencyType = type;
    counter.valueText = &node.AddChild("value").Add<Label>();
    node.SetActive(true);
    frames.Step();
    return counter;
  }

  std::string Shown(const CurrencyDisplayUI& counter) const { return counter.valueText->Text(); }

  CurrencyManager* currency = nullptr;
};

TEST_F(CountersTest, TheNumberIsTheBalanceRoundedHalfToEven) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  for (auto [balance, shown] : {std::pair{2.5f, "2"}, {3.5f, "4"}, {7.f, "7"}}) {
    currency->SetCurrency(CurrencyType::Diamond, balance);
    EXPECT_EQ(Shown(counter), shown) << balance;
    EXPECT_FALSE(counter.IsExternallyDriven());
  }
}

TEST_F(CountersTest, WithNothingFlyingAChangeShowsAtOnce) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  int handed = 0;
  CurrencyDisplayUI::flightRouter = [&handed](CurrencyDisplayUI&, float, std::function<void()> arrived) {
    ++handed;
    arrived();
  };
  currency->AddCurrency(CurrencyType::Diamond, 5);
  EXPECT_EQ(Shown(counter), "15");
  EXPECT_EQ(handed, 1);
  // The ticket balance is not this counter's.
  currency->AddCurrency(CurrencyType::Ticket, 1);
  EXPECT_EQ(handed, 1);
}

TEST_F(CountersTest, ALateLandingEndsOnTheBalanceAsItIsThen) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  std::vector<std::function<void()>> landings;
  CurrencyDisplayUI::flightRouter = [&landings](CurrencyDisplayUI&, float, std::function<void()> arrived) {
    landings.push_back(std::move(arrived));
  };
  currency->AddCurrency(CurrencyType::Diamond, 5);
  EXPECT_EQ(Shown(counter), "10");
  EXPECT_TRUE(counter.IsExternallyDriven());
  currency->AddCurrency(CurrencyType::Diamond, 3);
  EXPECT_EQ(Shown(counter), "15");
  // The second flight lands first; the first, late, must not pull the number back.
  landings[1]();
  EXPECT_EQ(Shown(counter), "18");
  landings[0]();
  EXPECT_EQ(Shown(counter), "18");
  EXPECT_FALSE(counter.IsExternallyDriven());
}

TEST_F(CountersTest, WhenNoLandingComesTheSafetyCatchesUp) {
  auto& counter = AddCounter<CurrencyDisplayUI>(CurrencyType::Diamond);
  CurrencyDisplayUI::flightRouter = [](CurrencyDisplayUI&, float, std::function<void()>) {};
  currency->SpendCurrency(CurrencyType::Diamond, 4);
  frames.StepSeconds(CurrencyDisplayUI::EXTERNAL_SAFETY_SECONDS - 0.5);
  EXPECT_EQ(Shown(counter), "10");
  frames.StepSeconds(1);
  EXPECT_EQ(Shown(counter), "6");
  EXPECT_FALSE(counter.IsExternallyDriven());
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
  for (const auto& [type, names, expected] :
       {Case{CurrencyType::Diamond, {"frame", "GemIcon"}, 1}, Case{CurrencyType::Ticket, {"frame", "Cash"}, 1},
        Case{CurrencyType::Diamond, {"frame", "ticket"}, 0}, Case{CurrencyType::Diamond, {"frame", "plain"}, 1}}) {
    auto& counter = AddCounter<CurrencyDisplayUI>(type);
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
  for (auto [seconds, text] : {std::pair{1799, "29:59"}, {5400, "90:00"}, {5, "00:05"}}) {
    EXPECT_EQ(TicketDisplayUI::FormatCountdown(seconds), text);
  }
  auto& counter = AddCounter<TicketDisplayUI>(CurrencyType::Ticket);
  counter.timeText = &counter.GetNode().AddChild("time").Add<Label>();
  currency->SetCurrency(CurrencyType::Ticket, TicketManager::FALLBACK_MAX);
  frames.Step();
  EXPECT_EQ(counter.timeText->Text(), "MAX");
  currency->SetCurrency(CurrencyType::Ticket, 1);
  frames.Step();
  EXPECT_EQ(counter.timeText->Text(), "30:00");
}

}  // namespace
}  // namespace lorimend
