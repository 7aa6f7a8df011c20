/*
 * Runs currency operations on a launched game and checks three results together: the signals sent,
 * the balance in memory and the balance in the stored save. SetUp turns each of the four signals
 * into a line of text in one shared list, so a test can compare which signals came, with which
 * amounts and in which order. The later tests cover how fractions are booked and reported, and
 * what a throwing handler does to the save.
 */
#include "game/state/currency/CurrencyManager.h"

#include "game/state/SaveFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

class CurrencyManagerTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Launch();
    currency = DependencyResolver::Resolve<CurrencyManager>();
    ASSERT_TRUE(currency);
    events.push_back(CurrencyManager::OnCurrencyChanged.Connect([this](CurrencyType type, float from, float to) {
      // The type is written as its number, so a ticket line starts with 0 after the verb, as in
      // "changed 0 5→7.5".
      heard.push_back(fmt::format("changed {} {}→{}", static_cast<int>(type), from, to));
    }));
    events.push_back(CurrencyManager::OnCurrencyAdded.Connect([this](CurrencyType type, float amount) {
      heard.push_back(fmt::format("added {} {}", static_cast<int>(type), amount));
    }));
    events.push_back(CurrencyManager::OnCurrencySpent.Connect([this](CurrencyType type, float amount) {
      heard.push_back(fmt::format("spent {} {}", static_cast<int>(type), amount));
    }));
    events.push_back(CurrencyManager::OnInsufficientFunds.Connect([this](CurrencyType type, float amount) {
      heard.push_back(fmt::format("short {} {}", static_cast<int>(type), amount));
    }));
  }

  CurrencyManager* currency = nullptr;
  std::vector<std::string> heard;
  // Must stay below heard: members are destroyed in reverse order, so the handlers are
  // disconnected before the list they write to is gone.
  std::vector<ScopedConnection> events;
};

TEST_F(CurrencyManagerTest, EachOperationAnnouncesAndSavesOnlyWhatItChanged) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture and get the manager as
    // their argument.
    void (*operate)(CurrencyManager&);
    float ticketsAfter;
    std::vector<std::string> heard;
  };
  // Every case starts from the starter balances: 5 tickets, 10 diamonds.
  const Case cases[] = {
      {"spend the whole balance",
       [](CurrencyManager& c) { EXPECT_TRUE(c.SpendCurrency(CurrencyType::Ticket, 5)); },
       0,
       {"spent 0 5", "changed 0 5→0"}},
      {"spend more than held",
       [](CurrencyManager& c) { EXPECT_FALSE(c.SpendCurrency(CurrencyType::Ticket, 6)); },
       5,
       {"short 0 6"}},
      {"spend nothing", [](CurrencyManager& c) { EXPECT_FALSE(c.SpendCurrency(CurrencyType::Ticket, 0)); }, 5, {}},
      {"add",
       [](CurrencyManager& c) { c.AddCurrency(CurrencyType::Ticket, 2.5f); },
       7.5f,
       {"added 0 2.5", "changed 0 5→7.5"}},
      {"add a negative amount", [](CurrencyManager& c) { c.AddCurrency(CurrencyType::Ticket, -1); }, 5, {}},
      {"set", [](CurrencyManager& c) { c.SetCurrency(CurrencyType::Ticket, 0); }, 0, {"changed 0 5→0"}},
      {"set a negative balance", [](CurrencyManager& c) { c.SetCurrency(CurrencyType::Ticket, -3); }, 5, {}},
  };
  for (const Case& c : cases) {
    currency->SetCurrency(CurrencyType::Ticket, 5);
    // Cleared after the reset, because SetCurrency announces changes too: following the case that
    // spends everything, the reset itself goes from 0 to 5.
    heard.clear();
    c.operate(*currency);
    // Order counts here: the spent or added line has to come before the changed line.
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(currency->Ticket(), c.ticketsAfter) << c.name;
    EXPECT_EQ(Stored().currency.ticket, c.ticketsAfter) << c.name;
  }
}

TEST_F(CurrencyManagerTest, SpentDiamondsAreBookedInTheLiveStoryByTheWhole) {
  // Holding exactly the amount asked for is enough.
  EXPECT_TRUE(currency->HasEnough(CurrencyType::Diamond, 10));
  EXPECT_FALSE(currency->HasEnough(CurrencyType::Diamond, 10.5f));
  EXPECT_TRUE(currency->SpendCurrency(CurrencyType::Diamond, 2.75f));
  EXPECT_TRUE(currency->SpendCurrency(CurrencyType::Diamond, 3));
  // 2.75 + 3 = 5.75 diamonds leave the balance, 10 - 5.75 = 4.25, but the story books 5. The
  // fraction is dropped; rounding would give 6.
  EXPECT_EQ(Stored().progress.gemSpentTotal, 5);
  EXPECT_EQ(Stored().currency.diamond, 4.25f);
}

TEST_F(CurrencyManagerTest, ATicketSpendIsReportedInWholeTickets) {
  testing::LogCapture log;
  currency->SetCurrency(CurrencyType::Ticket, 2.5f);
  EXPECT_TRUE(currency->SpendCurrency(CurrencyType::Ticket, 1));
  // The balance goes from 2.5 to 1.5, and both sides are cut to whole tickets for the report.
  EXPECT_TRUE(log.Contains("[AnalyticsLocal] ticket_spend chapter_entry 2->1"));
}

TEST_F(CurrencyManagerTest, AFailingHandlerStopsTheOperationBeforeItSaves) {
  ScopedConnection failing = CurrencyManager::OnCurrencyChanged.Connect(
      [](CurrencyType, float, float) { throw std::runtime_error("display gone"); });
  // The exception passes out through AddCurrency before the save, so storage still has the starter
  // 10 and not 15. Moving the save ahead of the signals would break this.
  EXPECT_THROW(currency->AddCurrency(CurrencyType::Diamond, 5), std::runtime_error);
  EXPECT_EQ(Stored().currency.diamond, 10);
}

}  // namespace
}  // namespace lorimend
