/*
 * Moves a test clock against the ticket schedule kept in the save, then checks the grants, the
 * next due time and the announcements. The fixture launches the game for a test and hands out that
 * launch's managers. A balance is set up either through the currency manager, which starts and
 * stops the schedule, or straight in the save data, which leaves the due time as written. Results
 * are mostly read back from the store, to show that they were saved and not just held in memory.
 */
#include "game/state/currency/TicketManager.h"

#include "game/state/SaveFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lorimend {
namespace {

constexpr int64_t INTERVAL = 1800;

class TicketManagerTest : public testing::SaveFixture {
 protected:
  // The launch comes before the lookups because it sets up the managers they find. The pointers
  // belong to that launch, so a test that relaunches has to look its manager up again.
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch({.tickets = true});
    tickets = DependencyResolver::Resolve<TicketManager>();
    currency = DependencyResolver::Resolve<CurrencyManager>();
  }

  UserDataManager* save = nullptr;
  TicketManager* tickets = nullptr;
  CurrencyManager* currency = nullptr;
};

TEST_F(TicketManagerTest, TicketsDueDuringAnAbsenceAreGrantedOnReturn) {
  struct Case {
    float balance;
    // How long before the player returns the next ticket fell due.
    int64_t overdue;
    int expectedBalance;
    // Seconds from the return to the next due time; 0 when the cap clears it.
    int64_t expectedNextIn;
  };
  // Tickets due are overdue / 1800 rounded down, plus one, and the cap is 5. 4000 seconds cover
  // the due times 4000, 2200 and 400 seconds ago, so 2 becomes 5 and the schedule clears. 5405
  // seconds give four tickets and leave 1795 to wait. A due time of exactly now counts, and 2.5
  // ends at 3, its fraction dropped.
  const Case cases[] = {
      {2, 4000, 5, 0},
      {1, 100, 2, INTERVAL - 100},
      {0, 0, 1, INTERVAL},
      {0, 3 * INTERVAL + 5, 4, INTERVAL - 5},
      {2.5f, 10, 3, INTERVAL - 10},
      {4, 20 * INTERVAL, 5, 0},
  };
  for (const Case& c : cases) {
    PlayerCurrency& record = save->Data().currency;
    record.ticket = c.balance;
    int64_t away = 7200;
    // Chosen so that the clock skip below lands exactly overdue seconds past it. In the last case
    // it is already past before the player leaves.
    record.nextTicketAtUnix = UserDataManager::NowUnix() + away - c.overdue;
    save->SaveData();

    frames.Clock().SkipUtc(static_cast<double>(away));
    SceneManager::Get().NotifyFocus(true);

    int64_t now = UserDataManager::NowUnix();
    GameData stored = Stored();
    EXPECT_EQ(stored.currency.ticket, c.expectedBalance) << c.balance << " overdue " << c.overdue;
    EXPECT_EQ(stored.currency.nextTicketAtUnix, c.expectedNextIn ? now + c.expectedNextIn : 0)
        << c.balance << " overdue " << c.overdue;
  }
}

TEST_F(TicketManagerTest, ACatchUpIsAnnouncedAndLogged) {
  save->Data().currency.ticket = 2;
  save->Data().currency.nextTicketAtUnix = UserDataManager::NowUnix() - 4000;
  std::vector<float> added;
  ScopedConnection watching =
      CurrencyManager::OnCurrencyAdded.Connect([&](CurrencyType, float amount) { added.push_back(amount); });
  // The signals count catch-ups, not tickets: three tickets give one amount of 3 and one call
  // here.
  int generated = 0;
  ScopedConnection counting = TicketManager::OnTicketGenerated.Connect([&] { ++generated; });
  testing::LogCapture log;

  tickets->Reconcile();

  EXPECT_EQ(added, std::vector<float>{3});
  EXPECT_EQ(generated, 1);
  EXPECT_TRUE(log.Contains("[TicketManager] Reconcile granted 3 ticket(s). Total 5/5. Next in 0s."));
  EXPECT_TRUE(log.Contains("[AnalyticsLocal] ticket_earn time_refill +3 balance=5"));
}

TEST_F(TicketManagerTest, TheScheduleStartsBelowTheCapAndStopsAtIt) {
  ASSERT_EQ(tickets->Tickets(), 5);
  EXPECT_EQ(tickets->SecondsToNextTicket(), 0);
  int64_t start = UserDataManager::NowUnix();

  currency->SpendCurrency(CurrencyType::Ticket, 1);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, start + INTERVAL);
  // Part of the wait passes before the second spend, so a restarted schedule would show as start +
  // 2400 instead of start + 1800.
  frames.Clock().SkipUtc(600);
  currency->SpendCurrency(CurrencyType::Ticket, 1);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, start + INTERVAL) << "a running schedule is kept";
  EXPECT_EQ(tickets->SecondsToNextTicket(), INTERVAL - 600);

  currency->AddCurrency(CurrencyType::Ticket, 10);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, 0);
  EXPECT_EQ(tickets->Tickets(), 5) << "a purchase above the cap reads as the cap";
  EXPECT_EQ(Stored().currency.ticket, 13) << "and is not taken away";
}

TEST_F(TicketManagerTest, TheRunningCheckGrantsATicketWhenItFallsDue) {
  currency->SpendCurrency(CurrencyType::Ticket, 1);
  frames.StepSeconds(5);
  EXPECT_EQ(tickets->Tickets(), 4);
  frames.Clock().SkipUtc(INTERVAL);
  // The skip moves the time; these frames give the running check its turn to notice it.
  frames.StepSeconds(1.5);
  EXPECT_EQ(tickets->Tickets(), 5);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, 0);
}

TEST_F(TicketManagerTest, BelowTheCapWithoutADueTimeTheWholeIntervalShowsUntilAReturnSchedulesIt) {
  // Written directly, because a spend through the currency manager would set a due time itself.
  save->Data().currency.ticket = 3;
  save->Data().currency.nextTicketAtUnix = 0;

  EXPECT_EQ(tickets->SecondsToNextTicket(), INTERVAL);
  frames.StepSeconds(3);
  EXPECT_EQ(save->Data().currency.nextTicketAtUnix, 0) << "the running check waits for a due time";

  SceneManager::Get().NotifyPause(false);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, UserDataManager::NowUnix() + INTERVAL);
}

TEST_F(TicketManagerTest, AFailingAnnouncementIsLoggedAndTheRefillStaysSaved) {
  save->Data().currency.ticket = 2;
  save->Data().currency.nextTicketAtUnix = UserDataManager::NowUnix() - 100;
  // The listener throws during the announcement. The third ticket and its due time 1700 seconds
  // ahead must be stored all the same, and the generated signal must still follow.
  ScopedConnection failing = CurrencyManager::OnCurrencyChanged.Connect(
      [](CurrencyType, float, float) { throw std::runtime_error("display gone"); });
  int generated = 0;
  ScopedConnection counting = TicketManager::OnTicketGenerated.Connect([&] { ++generated; });
  testing::LogCapture log;

  tickets->Reconcile();

  EXPECT_TRUE(log.Contains("[TicketManager] BroadcastChange failed: display gone"));
  EXPECT_EQ(Stored().currency.ticket, 3);
  EXPECT_EQ(Stored().currency.nextTicketAtUnix, UserDataManager::NowUnix() - 100 + INTERVAL);
  EXPECT_EQ(generated, 1);
}

TEST_F(TicketManagerTest, TheConfiguredCapAndIntervalAreAtLeastOne) {
  CommonRemoteConfig config;
  config.ticketMax = 0;
  config.ticketIntervalSeconds = -5;
  Relaunch({.containers = true, .tickets = true, .config = config});
  TicketManager* relaunched = DependencyResolver::Resolve<TicketManager>();
  EXPECT_EQ(relaunched->Max(), 1);
  EXPECT_EQ(relaunched->IntervalSeconds(), 1);
}

}  // namespace
}  // namespace lorimend
