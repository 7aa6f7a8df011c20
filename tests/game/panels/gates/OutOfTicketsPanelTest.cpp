/*
 * Checks the panel shown when tickets run short: when it opens, its refill countdown, the ad that
 * grants tickets, and the ways it closes. Open empties the ticket balance, asks for the panel and
 * waits out the cascade, so each call starts again from zero tickets. A rise in the balance closes
 * the panel by itself after a delay, which is why some tests step frames after a grant and one
 * checks that a late dismissal does no harm. The configuration in GateScene sets a cap of 5
 * tickets and 2 for an ad, up to 3 ads a day.
 */
#include "GateScene.h"

#include "game/effects/polish/UIFadePanel.h"
#include "game/state/currency/TicketManager.h"
#include "game/store/ads/TicketRvDailyCap.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

class OutOfTicketsPanelTest : public GateScene {
 protected:
  OutOfTicketsPanel* Open() {
    SetBalance(CurrencyType::Ticket, 0);
    EXPECT_TRUE(OutOfTicketsPanel::ShowIfEmpty());
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    return manager->GetActivePanel<OutOfTicketsPanel>();
  }
  bool Showing() const { return manager->IsPanelActive<OutOfTicketsPanel>(); }
};

TEST_F(OutOfTicketsPanelTest, OpensOnlyWhenTheBalanceFallsShort) {
  struct Case {
    float tickets;
    int required;
    bool forCost;
    bool shown;
  };
  // A requirement below one still needs a ticket.
  for (auto [tickets, required, forCost, shown] :
       {Case{0, 0, true, true}, {2, 2, true, false}, {1, 2, true, true}, {0, 0, false, true}, {1, 0, false, false}}) {
    // Each case starts with no panel up; one left open by the case before would make Showing true
    // whatever the call did.
    manager->HideAllPanels();
    frames.StepSeconds(GATE_SETTLE_SECONDS);
    SetBalance(CurrencyType::Ticket, tickets);
    // ShowIfEmpty takes no requirement, so the required value of the last two cases goes unused.
    bool opened = forCost ? OutOfTicketsPanel::ShowForCost(required) : OutOfTicketsPanel::ShowIfEmpty();
    EXPECT_EQ(opened, shown) << tickets << " for " << required;
    EXPECT_EQ(Showing(), shown) << tickets << " for " << required;
  }
}

TEST_F(OutOfTicketsPanelTest, TheCountdownReadsMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 125 seconds are 2 minutes and 5 seconds. Minutes do not roll over into hours, so 6000 seconds
  // read 100:00, and a negative time reads as zero.
  for (auto [seconds, text] : {Case{125, "02:05"}, {0, "00:00"}, {59, "00:59"}, {6000, "100:00"}, {-4, "00:00"}}) {
    EXPECT_EQ(OutOfTicketsPanel::FormatCountdown(seconds), text) << seconds;
  }
}

TEST_F(OutOfTicketsPanelTest, ShowsTheCountAndTicksTheTimerWhileTheGameIsPaused) {
  OutOfTicketsPanel* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_EQ(panel->ticketCountText->Text(), "Tickets: 0/5");
  auto* tickets = DependencyResolver::Resolve<TicketManager>();
  EXPECT_EQ(panel->timerText->Text(),
            "Next refill in " + OutOfTicketsPanel::FormatCountdown(tickets->SecondsToNextTicket()));
  const std::string before = panel->timerText->Text();
  // Just over a second, so the whole seconds shown must have changed at least once. The game is
  // paused meanwhile, so the countdown may not depend on game time.
  frames.StepSeconds(1.1);
  EXPECT_NE(panel->timerText->Text(), before);
  EXPECT_EQ(panel->timerText->Text(),
            "Next refill in " + OutOfTicketsPanel::FormatCountdown(tickets->SecondsToNextTicket()));
  EXPECT_EQ(panel->rvAmountLabel->Text(), "Get 2");
  EXPECT_EQ(panel->rvCountLabel->Text(), "0/3");
}

TEST_F(OutOfTicketsPanelTest, ARisingBalanceClosesThePanelAndHomeClosesItToo) {
  ASSERT_TRUE(Open());
  Currency().AddCurrency(CurrencyType::Ticket, 1);
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FALSE(Showing());
  EXPECT_FALSE(GamePause::IsPaused());

  // Open takes the ticket just granted away again, or the panel would not come up.
  OutOfTicketsPanel* panel = Open();
  ASSERT_TRUE(panel);
  Tap(panel->homeButton.Get());
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  EXPECT_FALSE(Showing());
}

TEST_F(OutOfTicketsPanelTest, APanelThatFadesClosesWhenItsFadeEnds) {
  OutOfTicketsPanel* panel = Open();
  ASSERT_TRUE(panel);
  // With the cascade off, the closing is left to the fade, whose end signal is connected to
  // CloseUIPanel below.
  panel->useCascadeEffect = false;
  auto& fade = panel->GetNode().Add<UIFadePanel>();
  fade.OnPanelClosed.Connect(*panel, [panel] { panel->CloseUIPanel(); });
  frames.StepSeconds(UIFadePanel::SLIDE_DURATION);
  Tap(panel->homeButton.Get());
  // Half way through the fade the dismissal is on record but the panel still shows. The next step
  // brings the total to one and a half fades, past its end.
  frames.StepSeconds(UIFadePanel::FADE_OUT_DURATION / 2);
  EXPECT_TRUE(Showing());
  EXPECT_TRUE(panel->DismissRequested());
  frames.StepSeconds(UIFadePanel::FADE_OUT_DURATION);
  EXPECT_FALSE(Showing());
}

TEST_F(OutOfTicketsPanelTest, ADismissalLeftFromAnEarlierShowingLeavesTheReopenedPanelOpen) {
  OutOfTicketsPanel* panel = Open();
  ASSERT_TRUE(panel);
  // Hidden at once, then shown again before the rise's delayed dismissal has run.
  panel->useCascadeEffect = false;
  Currency().AddCurrency(CurrencyType::Ticket, 1);
  manager->HidePanel<OutOfTicketsPanel>();
  ASSERT_FALSE(Showing());
  // Open waits two seconds, which gives the delayed dismissal time to run. It belongs to the
  // earlier showing and must not close this one.
  ASSERT_EQ(Open(), panel);
  EXPECT_TRUE(Showing());
}

TEST_F(OutOfTicketsPanelTest, AWatchedAdGrantsTicketsUntilTheDailyCapRests) {
  StartAds();
  LogCapture log;
  for (int use = 1; use <= config.ticketRefillRvDailyCap; ++use) {
    OutOfTicketsPanel* panel = Open();
    ASSERT_TRUE(panel);
    WatchAdFrom(panel->watchAdButton.Get());
    // Stays at 2 in every round because Open sets the balance back to zero; a sum would mean a
    // grant was paid twice.
    EXPECT_FLOAT_EQ(Currency().Ticket(), 2) << use;
    EXPECT_FALSE(Showing()) << use;
  }
  EXPECT_TRUE(log.Contains("ticket_earn rv_chapter_end_tickets +2 balance=2 capped=False"));

  OutOfTicketsPanel* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_FALSE(panel->watchAdButton->GetNode().ActiveSelf());
  EXPECT_FALSE(panel->rvCountLabel->GetNode().ActiveSelf());
  EXPECT_TRUE(panel->rvTimerObject->ActiveSelf());
  EXPECT_EQ(panel->rvTimerLabel->Text(), TicketRvDailyCap::FormatRemaining(OutOfTicketsPanel::PLACEMENT_RV));
  // Guards the comparison above, which would also hold if both texts were empty.
  EXPECT_NE(panel->rvTimerLabel->Text(), "");
}

TEST_F(OutOfTicketsPanelTest, AGrantOverTheCapIsNotReportedAsEarned) {
  StartAds();
  // A chapter that costs more than the cap holds.
  SetBalance(CurrencyType::Ticket, 5);
  ASSERT_TRUE(OutOfTicketsPanel::ShowForCost(6));
  frames.StepSeconds(GATE_SETTLE_SECONDS);
  OutOfTicketsPanel* panel = manager->GetActivePanel<OutOfTicketsPanel>();
  ASSERT_TRUE(panel);
  LogCapture log;
  WatchAdFrom(panel->watchAdButton.Get());
  EXPECT_FLOAT_EQ(Currency().Ticket(), 7);
  EXPECT_FALSE(log.Contains("ticket_earn"));
  // The ad still uses up one of the day's turns, although no earning was logged.
  EXPECT_EQ(TicketRvDailyCap::ReadCountReconciled(OutOfTicketsPanel::PLACEMENT_RV), 1);
}

}  // namespace
}  // namespace lorimend::testing
