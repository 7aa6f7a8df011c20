/*
 * Checks the panel offered when a stat is too low: what it says, how much it grants, what it costs
 * in diamonds, and how it behaves while closing. Open puts the panel up for a stat with its
 * current and required values and waits out the cascade; the tests then tap buttons and read the
 * chapter variable, the balance and the stored save. SetUp has already launched once with the
 * default configuration, so a test that changes config must load the scene again and call StartUp
 * before it opens the panel.
 */
#include "GateScene.h"

#include "game/content/Containers.h"
#include "game/store/ads/RvCooldown.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

class NotEnoughStatsPanelTest : public GateScene {
 protected:
  NotEnoughStatsPanel* Open(const std::string& stat, int current, int required) {
    // The chat text area is put away first, so that a test finding it active after the close knows
    // the panel brought it back.
    textArea->SetActive(false);
    auto* panel = manager->ShowPanel<NotEnoughStatsPanel>();
    EXPECT_TRUE(panel);
    if (!panel) return nullptr;
    panel->Show(stat, current, required, {});
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    return panel;
  }
  bool Showing() const { return manager->IsPanelActive<NotEnoughStatsPanel>(); }
};

TEST_F(NotEnoughStatsPanelTest, GrantsTheConfiguredStartValueElseTheShortfall) {
  config.story.statStartValues = {{.name = "heat", .startValue = 10}};
  SceneManager::Get().LoadNow("save-test");
  StartUp();
  struct Case {
    const char* stat;
    int current;
    int required;
    // The same text is expected on the ad and the diamond offer. Heat lacks 3 but has a start
    // value of 10, which wins. The ghost stat has none, so 2 of 6 gives 4, while 5 of 5 and 7 of 5
    // come to 0 and -2 and are raised to 1.
    const char* grant;
  };
  // The start value is found whatever the letter case.
  for (auto [stat, current, required, grant] :
       {Case{"Heat", 2, 5, "+10"}, {"ghost", 2, 6, "+4"}, {"ghost", 5, 5, "+1"}, {"ghost", 7, 5, "+1"}}) {
    NotEnoughStatsPanel* panel = Open(stat, current, required);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->rvLabel->Text(), grant) << stat << " " << current << "/" << required;
    EXPECT_EQ(panel->gemLabel->Text(), grant) << stat << " " << current << "/" << required;
    manager->HidePanel<NotEnoughStatsPanel>();
    frames.StepSeconds(GATE_SETTLE_SECONDS);
  }
}

TEST_F(NotEnoughStatsPanelTest, NamesTheStatOrItsKey) {
  struct Case {
    const char* stat;
    const char* title;
    const char* subtitle;
  };
  // Heat is a variable of the chapter and Ghost is not, so the second case falls back on the key.
  // The title shows the word in capitals, the subtitle in small letters.
  for (auto [stat, title, subtitle] : {Case{"Heat", "NOT ENOUGH HEAT!", "Get more heat to keep playing"},
                                       {"Ghost", "NOT ENOUGH GHOST!", "Get more ghost to keep playing"}}) {
    NotEnoughStatsPanel* panel = Open(stat, 0, 1);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->titleText->Text(), title);
    EXPECT_EQ(panel->subtitleText->Text(), subtitle);
    EXPECT_EQ(panel->gemCostLabel->Text(), "3");
  }
}

TEST_F(NotEnoughStatsPanelTest, TheDiamondPriceIsAtLeastOne) {
  struct Case {
    int configured;
    int cost;
  };
  // Zero and negative prices are raised to 1; the 4 shows that a price above the floor is left as
  // it is.
  for (auto [configured, cost] : {Case{0, 1}, {-5, 1}, {4, 4}}) {
    config.notEnoughStatsCost = configured;
    SceneManager::Get().LoadNow("save-test");
    StartUp();
    NotEnoughStatsPanel* panel = Open("Heat", 0, 2);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->GetGemCost(), cost) << configured;
  }
}

TEST_F(NotEnoughStatsPanelTest, DiamondsBuyTheShortfallOnceThoughTheButtonIsTappedAgainWhileClosing) {
  SetBalance(CurrencyType::Diamond, 10);
  NotEnoughStatsPanel* panel = Open("Heat", 1, 4);
  ASSERT_TRUE(panel);
  Tap(panel->gemButton.Get());
  // A second purchase would leave 4 diamonds and Heat at 7. The expected 7 diamonds and Heat at 4
  // mean one payment of 3 for one shortfall of 3.
  Tap(panel->gemButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FLOAT_EQ(Currency().Diamond(), 7);
  EXPECT_EQ(variables->Get("Heat"), 1 + 3);
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(textArea->ActiveSelf());
  EXPECT_FLOAT_EQ(Stored().currency.diamond, 7);
}

TEST_F(NotEnoughStatsPanelTest, TooFewDiamondsOpenTheOutOfDiamondsPanelOverIt) {
  SetBalance(CurrencyType::Diamond, 2);
  NotEnoughStatsPanel* panel = Open("Heat", 1, 4);
  ASSERT_TRUE(panel);
  Tap(panel->gemButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_TRUE(manager->IsPanelActive<OutOfDiamondPanel>());
  // The stats panel has to stay open below, since the player returns to it with the offer still
  // unpaid.
  EXPECT_TRUE(Showing());
  EXPECT_FLOAT_EQ(Currency().Diamond(), 2);
  EXPECT_EQ(variables->Get("Heat"), 1);

  // Closed again, the stats panel takes a second try, and its close grants nothing.
  Tap(manager->GetActivePanel<OutOfDiamondPanel>()->closeButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FALSE(manager->IsPanelActive<OutOfDiamondPanel>());
  Tap(panel->closeButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FALSE(Showing());
  EXPECT_EQ(variables->Get("Heat"), 1);
  EXPECT_TRUE(textArea->ActiveSelf());
}

TEST_F(NotEnoughStatsPanelTest, AWatchedAdGrantsTheShortfallAndStartsTheCooldown) {
  StartAds();
  NotEnoughStatsPanel* panel = Open("Heat", 1, 3);
  ASSERT_TRUE(panel);
  // Read before the ad as well, so the active cooldown at the end can only come from this ad.
  EXPECT_FALSE(RvCooldown::IsActive(config.interstitialSkipAfterRvSeconds));
  WatchAdFrom(panel->rvButton.Get());
  EXPECT_EQ(variables->Get("Heat"), 3);
  EXPECT_FALSE(Showing());
  EXPECT_TRUE(RvCooldown::IsActive(config.interstitialSkipAfterRvSeconds));
}

TEST_F(NotEnoughStatsPanelTest, ShownAgainWhileItClosesThePanelAnswersItsButtons) {
  SetBalance(CurrencyType::Diamond, 10);
  NotEnoughStatsPanel* panel = Open("Heat", 1, 4);
  ASSERT_TRUE(panel);
  Tap(panel->closeButton.Get());
  // The test means something only while the close is still running, so a close that has already
  // ended fails here.
  ASSERT_TRUE(panel->GetNode().ActiveSelf()) << "the close has ended already";
  // The same panel object is reused. Open waits two seconds, long enough for the earlier close to
  // finish and wrongly hide the panel if it had not been called off.
  ASSERT_EQ(Open("Heat", 1, 4), panel);
  Tap(panel->gemButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_EQ(variables->Get("Heat"), 4);
  EXPECT_FALSE(Showing());
}

}  // namespace
}  // namespace lorimend::testing
