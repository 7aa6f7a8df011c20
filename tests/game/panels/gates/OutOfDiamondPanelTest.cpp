/*
 * Checks the panel that offers diamonds for a watched ad, over a balance emptied in SetUp. Open
 * asks for a price no balance here can meet, waits out the cascade and returns the panel, so it
 * can be called again after each grant.
 */
#include "GateScene.h"

#include "game/store/ads/RvCooldown.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

// More than any balance these tests reach, so the panel always opens.
constexpr int PRICE = 100;

class OutOfDiamondPanelTest : public GateScene {
 protected:
  void SetUp() override {
    GateScene::SetUp();
    SetBalance(CurrencyType::Diamond, 0);
  }
  OutOfDiamondPanel* Open() {
    EXPECT_TRUE(OutOfDiamondPanel::ShowForCost(PRICE));
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    return manager->GetActivePanel<OutOfDiamondPanel>();
  }
  bool Showing() const { return manager->IsPanelActive<OutOfDiamondPanel>(); }
};

TEST_F(OutOfDiamondPanelTest, AWatchedAdGrantsTheConfiguredDiamondsUntilTheDailyCapRests) {
  StartAds();
  LogCapture log;
  // The cap is 2 and an ad gives 4, so the balance reads 4 and then 8. The opening after the loop
  // finds the ad button gone.
  for (int use = 1; use <= config.outOfGemRvDailyCap; ++use) {
    OutOfDiamondPanel* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->rvAmountLabel->Text(), "Get 4");
    WatchAdFrom(panel->watchAdButton.Get());
    EXPECT_FLOAT_EQ(Currency().Diamond(), 4.f * use) << use;
    EXPECT_FALSE(Showing()) << use;
  }
  EXPECT_TRUE(log.Contains("gem_earned source=rv_out_of_diamonds +4"));
  EXPECT_TRUE(RvCooldown::IsActive(config.interstitialSkipAfterRvSeconds));
  EXPECT_FLOAT_EQ(Stored().currency.diamond, 8);

  OutOfDiamondPanel* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->watchAdButton->GetNode().ActiveSelf());
}

TEST_F(OutOfDiamondPanelTest, ShownAgainWhileItClosesThePanelAnswersItsButtons) {
  OutOfDiamondPanel* panel = Open();
  ASSERT_TRUE(panel);
  Tap(panel->closeButton.Get());
  ASSERT_TRUE(panel->GetNode().ActiveSelf()) << "the close has ended already";
  // Must be the same panel, still open after Open has waited two seconds: the interrupted close
  // may not finish on the new showing.
  ASSERT_EQ(Open(), panel);
  Tap(panel->closeButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(GamePause::IsPaused());
}

}  // namespace
}  // namespace lorimend::testing
