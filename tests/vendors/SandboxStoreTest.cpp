/*
 * Drives a SandboxStore through a real purchase sheet and compares the events it raises with an
 * expected list. Launch builds a store over the ledger on disk and turns its signals into short
 * strings in a trace, which Take hands over and empties. A purchase needs a frame step before its
 * sheet can be tapped, and a bought order stays open until ConfirmPurchase. Calling Launch again
 * within a test plays a restart, so what survives must have come from disk.
 */
#include "SandboxFixture.h"
#include "engine/platform/Reachability.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"
#include "vendors/sandbox/SandboxStore.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* GEMS = "sandbox.gems";
constexpr const char* NO_ADS = "sandbox.noads";
constexpr const char* WEEKLY = "sandbox.weekly";

class SandboxStoreTest : public testing::SandboxFixture {
 protected:
  // A launch: a new store over the ledger on disk, connected, with its products and owned purchases fetched.
  void Launch(StoreSandboxSettings settings = {}) {
    // Drops the old handlers before their store is replaced. The trace and pending orders are
    // kept, so they run on across launches.
    keep.clear();
    store = std::make_unique<SandboxStore>(settings);
    keep.push_back(store->connected.Connect([this] { trace.push_back("connected"); }));
    keep.push_back(store->disconnected.Connect([this](std::string) { trace.push_back("disconnected"); }));
    keep.push_back(store->purchasesFetched.Connect([this](std::vector<StoreOrder> orders) {
      // One entry per order, so a fetch that finds nothing owned leaves no mark and a first launch
      // traces just "connected".
      for (auto& order : orders) trace.push_back("owned " + order.cart[0].product->id);
    }));
    keep.push_back(store->purchasePending.Connect([this](StoreOrder order) {
      trace.push_back("pending " + order.cart[0].product->id);
      pending.push_back(order);
    }));
    keep.push_back(store->purchaseFailed.Connect([this](FailedOrder order) {
      trace.push_back("failed " + std::string(PurchaseFailureReasonName(order.reason)));
    }));
    Task<> connecting = store->Connect();
    frames.Step(2);
    // Holds for an unavailable store too, whose trace reads "disconnected": success means the
    // attempt finished, not that the store is connected.
    EXPECT_TRUE(connecting.Succeeded());
    store->FetchProducts({{GEMS, StoreProductType::Consumable},
                          {NO_ADS, StoreProductType::NonConsumable},
                          {WEEKLY, StoreProductType::Subscription}});
    frames.Step(2);
    store->FetchPurchases();
    frames.Step(2);
  }

  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  std::unique_ptr<SandboxStore> store;
  // Declared after the store, so at teardown the connections are destroyed before it.
  std::vector<ScopedConnection> keep;
  std::vector<std::string> trace;
  std::vector<StoreOrder> pending;
};

TEST_F(SandboxStoreTest, TheSheetBuysOrCancels) {
  Launch();
  EXPECT_EQ(Take(), std::vector<std::string>{"connected"});
  store->Purchase(GEMS);
  frames.Step();
  Tap("storeBuyButton");
  // Without this the second purchase of the same product would fail with ExistingPurchasePending
  // instead of opening a sheet.
  store->ConfirmPurchase(pending.back());
  store->Purchase(GEMS);
  frames.Step();
  Tap("storeCancelButton");
  EXPECT_EQ(Take(), (std::vector<std::string>{"pending sandbox.gems", "failed UserCancelled"}));
  EXPECT_FALSE(store->IsSheetOpen());
  EXPECT_FALSE(Shown("storeBuyButton"));
}

TEST_F(SandboxStoreTest, SettingsOrTheNetworkDeclineDeferOrRefuseThePayment) {
  struct Case {
    StoreSandboxSettings settings;
    std::vector<std::string> expected;
  };
  StoreSandboxSettings declined, deferred, unavailable;
  declined.declinePayments = true;
  deferred.deferPayments = true;
  unavailable.storeUnavailable = true;
  // The order of cases matters because they share one ledger. The deferred order stays undelivered
  // through the unavailable launch and surfaces in the plain launch after the loop.
  for (auto& [settings, expected] : {Case{declined, {"connected", "failed PaymentDeclined"}},
                                     Case{deferred, {"connected", "failed ExistingPurchasePending"}},
                                     Case{unavailable, {"disconnected", "failed PurchasingUnavailable"}}}) {
    Launch(settings);
    store->Purchase(NO_ADS);
    frames.Step();
    if (Shown("storeBuyButton")) Tap("storeBuyButton");
    EXPECT_EQ(Take(), expected);
  }
  // The deferred payment is approved by the next launch.
  Launch();
  EXPECT_EQ(Take(), (std::vector<std::string>{"connected", "pending sandbox.noads"}));

  Reachability::Set(false);
  store->Purchase(GEMS);
  // Back online before the frame runs, so the expected NetworkError shows that reachability is
  // judged inside Purchase, not at the later step.
  Reachability::Set(true);
  frames.Step();
  EXPECT_EQ(Take(), std::vector<std::string>{"failed NetworkError"});
}

TEST_F(SandboxStoreTest, AnUnconfirmedOrderIsDeliveredAgainAtTheNextLaunchUntilConfirmed) {
  Launch();
  store->Purchase(GEMS);
  frames.Step();
  Tap("storeBuyButton");
  ASSERT_EQ(pending.size(), 1u);
  std::string transaction = pending[0].info->transactionId;
  Take();

  Launch();
  ASSERT_EQ(Take(), (std::vector<std::string>{"connected", "pending sandbox.gems"}));
  // The same transaction id marks this as the old order delivered again, not a new one.
  EXPECT_EQ(pending.back().info->transactionId, transaction);
  store->Purchase(GEMS);
  frames.Step();
  EXPECT_EQ(Take(), std::vector<std::string>{"failed ExistingPurchasePending"});
  store->ConfirmPurchase(pending.back());

  Launch();
  EXPECT_EQ(Take(), std::vector<std::string>{"connected"});
}

TEST_F(SandboxStoreTest, OwnershipAndSubscriptionsOutliveTheSave) {
  Launch();
  for (const char* product : {NO_ADS, WEEKLY}) {
    store->Purchase(product);
    frames.Step();
    Tap("storeBuyButton");
    store->ConfirmPurchase(pending.back());
  }
  // Deletes the saved preferences but leaves the ledger, so ownership has to come from the ledger
  // alone.
  std::filesystem::remove(folder.Path() / "persistent" / "preferences.db");
  Take();

  Launch();
  EXPECT_EQ(Take(), (std::vector<std::string>{"connected", "owned sandbox.noads", "owned sandbox.weekly"}));
  store->Purchase(NO_ADS);
  frames.Step();
  EXPECT_EQ(Take(), std::vector<std::string>{"failed AlreadyOwned"});
  auto weekly = store->SubscriptionInfo(WEEKLY);
  ASSERT_TRUE(weekly);
  EXPECT_EQ(weekly->subscribed, StoreAnswer::Yes);
  EXPECT_FALSE(store->SubscriptionInfo(NO_ADS));

  // A week later the subscription has run out and is no longer owned.
  frames.Clock().SkipUtc(8 * 86400.0);
  // Eight days is 691,200 seconds, past the seven-day period. The answer changes before any new
  // fetch, so it follows the clock.
  EXPECT_EQ(store->SubscriptionInfo(WEEKLY)->subscribed, StoreAnswer::No);
  store->FetchPurchases();
  frames.Step(2);
  EXPECT_EQ(Take(), std::vector<std::string>{"owned sandbox.noads"});
}

TEST_F(SandboxStoreTest, AStoreThatGoesTakesItsSheetAlong) {
  Launch();
  store->Purchase(GEMS);
  frames.Step();
  ASSERT_TRUE(Shown("storeBuyButton"));
  store.reset();
  frames.Step();
  EXPECT_FALSE(Shown("storeBuyButton"));
}

TEST_F(SandboxStoreTest, AnUnreadableLedgerIsSetAsideWithAnErrorAndNewOrdersKeepNewIds) {
  Launch();
  store->Purchase(GEMS);
  frames.Step();
  Tap("storeBuyButton");
  store->ConfirmPurchase(pending.back());
  // Overwritten after the confirmation, so the next launch finds text it cannot parse.
  testing::WriteFile(SandboxFile(StoreLedger::FILE_NAME), "{ not json");
  testing::LogCapture log;
  Launch();
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(SandboxFile("store_ledger.json.unreadable")));

  store->Purchase(GEMS);
  frames.Step();
  Tap("storeBuyButton");
  // Index 0 is from before the ledger was lost and index 1 from after, so numbering that restarted
  // with an empty ledger would repeat an id.
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_NE(pending[1].info->transactionId, pending[0].info->transactionId);
  // Nothing was taken earlier, so this covers both launches. The second "connected" has no
  // redelivery after it.
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"connected", "pending sandbox.gems", "connected", "pending sandbox.gems"}));
}

}  // namespace
}  // namespace lorimend
