/*
 * Checks a label that shows a currency balance, a story variable or a number of its own: how it
 * writes numbers, which ids bind a currency, and how a change made through it reaches the stored
 * value and the floating feedback. The fixture launches a save with currency and a chapter that
 * defines only POWER, so LUCK is an id without a store behind it. Feedback is measured as a
 * difference between two looks, so a test that changes a value calls NewFeedback once before the
 * change to set the baseline.
 */
#include "game/stats/DialogueVariableDisplay.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "game/state/SaveFixture.h"
#include "game/stats/ZB_VariableSystem.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lorimend {
namespace {

TEST(DialogueVariableDisplayFormat, WritesThousandsWithOneDecimal) {
  struct Case {
    int32_t value;
    const char* shown;
  };
  // 12345 is 12.345 thousands and shows one decimal, 12.3K. Negative numbers are not shortened, so
  // -1500 keeps all its digits.
  for (auto [value, shown] : {Case{999, "999"}, {1000, "1.0K"}, {1500, "1.5K"}, {12345, "12.3K"}, {-1500, "-1500"}}) {
    EXPECT_EQ(DialogueVariableDisplay::FormatValue(value), shown) << value;
  }
}

TEST(DialogueVariableDisplayBinding, OnlyTheExactIdsBindACurrency) {
  // The id CASH stands for the Ticket balance. Case matters: DIAMOND binds a currency, Diamond
  // does not.
  EXPECT_EQ(DialogueVariableDisplay::TryGetCurrencyType("CASH"), CurrencyType::Ticket);
  EXPECT_EQ(DialogueVariableDisplay::TryGetCurrencyType("DIAMOND"), CurrencyType::Diamond);
  EXPECT_EQ(DialogueVariableDisplay::TryGetCurrencyType("Diamond"), std::nullopt);
  EXPECT_EQ(DialogueVariableDisplay::TryGetCurrencyType("POWER"), std::nullopt);
}

class DialogueVariableDisplayTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Launch({.currency = true});
    currency = DependencyResolver::Resolve<CurrencyManager>();
    variables = &Root().AddChild("Variables").Add<ZB_VariableSystem>();
    StoryCreatorData chapter;
    chapter.chapterId = 1;
    chapter.variables.emplace_back().name = "POWER";
    variables->Initialise(chapter);
    frames.Step();
  }

  Node& Root() { return SceneManager::Get().Active()->Root(); }

  DialogueVariableDisplay& Label(std::string id) {
    // The node stays inactive until id and valueText are set, so the component is enabled with
    // both in place.
    Node& node = Root().AddChild(id, false);
    auto& display = node.Add<DialogueVariableDisplay>();
    display.id = std::move(id);
    display.valueText = node.AddChild("value").Add<lorimend::Label>();
    node.SetActive(true);
    frames.Step();
    return display;
  }

  // Floating labels that started since the last look.
  int NewFeedback(const DialogueVariableDisplay& display) {
    int playing = 0;
    for (auto* item : display.GetNode().FindAllInChildren<UIValueFeedbackPoolItem>()) playing += item->IsAnimating();
    // This compares counts, not items: a label that ends between two looks cancels out one that
    // starts, so look right after the change.
    int fresh = playing - _seen;
    _seen = playing;
    return fresh;
  }

  CurrencyManager* currency = nullptr;
  ZB_VariableSystem* variables = nullptr;
  int _seen = 0;
};

TEST_F(DialogueVariableDisplayTest, ADiamondLabelShowsTheBalanceRoundedHalfToEven) {
  auto& display = Label("DIAMOND");
  // Both balances lie halfway between two integers and go to the even one, so 2.5 gives 2 and 3.5
  // gives 4.
  for (auto [balance, shown] : {std::pair{2.5f, "2"}, {3.5f, "4"}}) {
    currency->SetCurrency(CurrencyType::Diamond, balance);
    EXPECT_EQ(display.valueText->Text(), shown);
  }
}

TEST_F(DialogueVariableDisplayTest, AQuietChangeSkipsOnlyItsOwnFeedback) {
  auto& display = Label("POWER");
  NewFeedback(display);
  display.UpdateValue(5, false);
  EXPECT_EQ(variables->Get("POWER"), 5);
  EXPECT_EQ(display.valueText->Text(), "5");
  EXPECT_EQ(NewFeedback(display), 0);
  // A change that comes from the variable system itself must still play; the quiet flag covers
  // only the change the label made.
  variables->Add("POWER", 2);
  EXPECT_EQ(NewFeedback(display), 1);
}

TEST_F(DialogueVariableDisplayTest, ARefusedSpendDoesNotSwallowTheNextFeedback) {
  currency->SetCurrency(CurrencyType::Ticket, 2);
  auto& display = Label("CASH");
  NewFeedback(display);
  // With a balance of 2 a spend of 3 is refused, so no change arrives to use up the suppression.
  // The counter has to be back at 0, or the credit of 1 below would play nothing.
  display.UpdateValue(-3, false);
  display.UpdateValue(-3, true);
  EXPECT_EQ(currency->Ticket(), 2);
  EXPECT_EQ(display.valueText->Text(), "2");
  EXPECT_EQ(display.SuppressedFeedbackEvents(), 0);
  currency->AddCurrency(CurrencyType::Ticket, 1);
  EXPECT_EQ(NewFeedback(display), 1);
}

TEST_F(DialogueVariableDisplayTest, AnUnknownVariableCountsLocally) {
  auto& display = Label("LUCK");
  display.UpdateValue(4, true);
  EXPECT_EQ(display.valueText->Text(), "4");
  EXPECT_EQ(NewFeedback(display), 1);
  // This sets the number instead of adding to the 4, and the variable system still reads 0 for
  // LUCK.
  display.SetValueDirect(1200);
  EXPECT_EQ(display.valueText->Text(), "1.2K");
  EXPECT_EQ(variables->Get("LUCK"), 0);
}

TEST_F(DialogueVariableDisplayTest, ValuesAtTheLimitsSaturate) {
  constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
  auto& local = Label("LUCK");
  local.SetValueDirect(MOST);
  local.UpdateValue(5, false);
  EXPECT_EQ(local.currentValue, MOST);
  auto& tracked = Label("POWER");
  // From -10 the way to the maximum is 10 more than an int32_t holds. The difference must clamp;
  // if it wrapped, POWER would end up negative.
  variables->Add("POWER", -10);
  tracked.SetValueDirect(MOST);
  EXPECT_GT(variables->Get("POWER"), 0);
}

}  // namespace
}  // namespace lorimend
