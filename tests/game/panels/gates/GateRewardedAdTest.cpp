/*
 * Puts the gates whose remedy is a rewarded ad through the same two stories: an ad that is missing
 * or cut short, and one watched to its end after the gate was closed. Each gate is a row of
 * callbacks, so a test can open it, tap its button, let frames pass and read the result without
 * knowing the panel type. The currency gates empty their balance as they open, which makes the
 * expected readings plain totals. HideAll ends a round, so the next gate starts with no panel on
 * screen.
 */
#include "GateScene.h"

#include "game/store/ads/RvCooldown.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace lorimend::testing {
namespace {

// More than any balance these tests reach, so the diamond gate always opens.
constexpr int PRICE = 100;
constexpr int STAT_BEFORE = 1;
constexpr int STAT_REQUIRED = 3;

// The gates whose remedy is a rewarded ad, each opened as the game opens it, with what the ad grants read back.
struct RewardedGate {
  const char* name;
  // Opens the gate; answers its rewarded button.
  std::function<Button*()> open;
  // Closes the gate as its own code closes it, where it has such a close.
  std::function<void()> close;
  std::function<bool()> showing;
  std::function<float()> granted;
  // What granted() must answer after a round without a reward, as rewarded is for a full ad. Both
  // are totals, not increases: the stat gate reads 1 before and 3 after, a shortfall of 2.
  float unrewarded;
  float rewarded;
};

class GateRewardedAdTest : public GateScene {
 protected:
  std::vector<RewardedGate> Gates() {
    return {
        {"out of diamonds",
         [this] {
           SetBalance(CurrencyType::Diamond, 0);
           EXPECT_TRUE(OutOfDiamondPanel::ShowForCost(PRICE));
           return Settled<OutOfDiamondPanel>()->watchAdButton.Get();
         },
         [this] { manager->GetActivePanel<OutOfDiamondPanel>()->Close(); },
         [this] { return manager->IsPanelActive<OutOfDiamondPanel>(); }, [this] { return Currency().Diamond(); }, 0, 4},
        {"out of tickets",
         [this] {
           SetBalance(CurrencyType::Ticket, 0);
           EXPECT_TRUE(OutOfTicketsPanel::ShowIfEmpty());
           return Settled<OutOfTicketsPanel>()->watchAdButton.Get();
         },
         {},
         [this] { return manager->IsPanelActive<OutOfTicketsPanel>(); },
         [this] { return Currency().Ticket(); },
         0,
         2},
        {"not enough of a stat",
         [this] {
           textArea->SetActive(false);
           auto* panel = manager->ShowPanel<NotEnoughStatsPanel>();
           EXPECT_TRUE(panel);
           // No starting value is set here: the chapter starts Heat at 1, which is STAT_BEFORE, so
           // the figures given to the panel agree with the variable.
           panel->Show("Heat", STAT_BEFORE, STAT_REQUIRED, {});
           return Settled<NotEnoughStatsPanel>()->rvButton.Get();
         },
         [this] { manager->GetActivePanel<NotEnoughStatsPanel>()->Close(); },
         [this] { return manager->IsPanelActive<NotEnoughStatsPanel>(); },
         [this] { return static_cast<float>(variables->Get("Heat")); }, STAT_BEFORE, STAT_REQUIRED},
    };
  }

  template <class Panel>
  Panel* Settled() {
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    auto* panel = manager->GetActivePanel<Panel>();
    EXPECT_TRUE(panel);
    return panel;
  }

  void HideAll() {
    manager->HideAllPanels();
    frames.StepSeconds(GATE_SETTLE_SECONDS);
  }
};

TEST_F(GateRewardedAdTest, NoAdOrOneClosedEarlyGrantsNothingAndTheGateStays) {
  for (bool adReady : {false, true}) {
    // The first round runs with no ads started at all; they are started once, for the second
    // round.
    if (adReady) StartAds();
    for (const RewardedGate& gate : Gates()) {
      SCOPED_TRACE(std::string(gate.name) + (adReady ? ", ad closed early" : ", no ad"));
      Button* watch = gate.open();
      ASSERT_TRUE(watch);
      Tap(watch);
      if (adReady) {
        frames.StepSeconds(AD_START_SECONDS);
        CloseSandboxAd(frames);
      }
      frames.StepSeconds(GATE_SETTLE_SECONDS);
      EXPECT_FLOAT_EQ(gate.granted(), gate.unrewarded);
      EXPECT_TRUE(gate.showing());
      // An ad that earned nothing must not start the cooldown either.
      EXPECT_FALSE(RvCooldown::IsActive(config.interstitialSkipAfterRvSeconds));
      HideAll();
    }
  }
}

TEST_F(GateRewardedAdTest, AnAdWatchedToItsEndIsGrantedThoughTheGateClosedMeanwhile) {
  StartAds();
  for (const RewardedGate& gate : Gates()) {
    // The tickets row leaves its close empty, so it is passed over here.
    if (!gate.close) continue;
    SCOPED_TRACE(gate.name);
    Button* watch = gate.open();
    ASSERT_TRUE(watch);
    Tap(watch);
    // Closed straight after the tap, before the ad has had its time, so the reward arrives when
    // the panel is already gone.
    gate.close();
    frames.StepSeconds(AD_WATCHED_SECONDS);
    CloseSandboxAd(frames);
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    EXPECT_FLOAT_EQ(gate.granted(), gate.rewarded);
    EXPECT_FALSE(gate.showing());
    HideAll();
    // The next ad loads in the meantime.
    frames.StepSeconds(AD_START_SECONDS);
  }
}

}  // namespace
}  // namespace lorimend::testing
