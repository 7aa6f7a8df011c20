/*
 * Pins down the purchase module's promises to the game, with a FakeStore in place of a real
 * provider. A test calls the module, then answers as the store through the callbacks the module
 * handed to the provider, and reads two logs: trace for calls that reached the store, and events
 * for what was published on the bus. Preferences live in a temporary file, so a test can tell what
 * is committed from what is only held in memory. The central order is delivery, grant, commit,
 * confirmation, with transaction ids remembered for a day to stop double grants. Clock,
 * preferences and event bus are shared by the process, so the fixture installs them and lets go of
 * the latter two.
 */
#include "services/iap/TarsidoIapModule.h"

#include "engine/core/Format.h"
#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/iap/NonConsumableRegistry.h"
#include "services/iap/NullIapProvider.h"
#include "services/iap/TransactionDedupe.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;
using lorimend::testing::TempFolder;
using Trace = std::vector<std::string>;

// Seconds since the Unix epoch; a fixed start makes the stored time stamps predictable.
constexpr double START_UTC = 1'800'000'000;
constexpr double DAY_SECONDS = 24 * 60 * 60;
// One tick is 100 nanoseconds, so a day is 864,000,000,000 ticks.
constexpr int64_t TICKS_PER_SECOND = 10'000'000;

// A store that records each call and answers subscriptions from what the test sets.
class FakeStore final : public IIapProvider {
 public:
  // Keeps a reference, so the trace has to outlive the store.
  explicit FakeStore(Trace& trace) : _trace(trace) {}

  // Ends without reporting anything: the test decides when the store becomes ready or fails by
  // calling the kept callbacks.
  Task<> InitializeAsync(std::vector<ProductDefinition> catalog, IIapProviderCallbacks& given) override {
    callbacks = &given;
    _trace.push_back(fmt::format("Initialize {}", catalog.size()));
    co_return;
  }
  void Shutdown() override { _trace.emplace_back("Shutdown"); }
  void Purchase(std::string_view productId) override { _trace.push_back(fmt::format("Purchase {}", productId)); }
  void RestorePurchases() override { _trace.emplace_back("Restore"); }
  void ConfirmPendingPurchase(std::string_view transactionId) override {
    _trace.push_back(fmt::format("Confirm {}", transactionId));
  }
  bool IsSubscribed(std::string_view productId) const override { return subscribed.contains(productId); }
  // The result tells whether the subscription is active, not whether an entry was found. For an
  // unknown id the caller gets a default status that carries just the id.
  bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status) const override {
    auto known = statuses.find(productId);
    status = SubscriptionStatus();
    status.productId = productId;
    if (known != statuses.end()) status = known->second;
    return status.isActive;
  }
  std::string GetLocalizedPrice(std::string_view productId) const override { return "4,99 €"; }

  // Null until the module is initialised, so a test has to do that before it can answer as the
  // store.
  IIapProviderCallbacks* callbacks = nullptr;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::set<std::string, std::less<>> subscribed;
  std::map<std::string, SubscriptionStatus, std::less<>> statuses;

 private:
  Trace& _trace;
};

// One product of each kind. The prices are the dollar amounts reported when the store charges in
// something other than dollars.
const std::vector<ProductDefinition> CATALOG{
    {"gems", ProductKind::Consumable, 4.99},
    {"no_ads", ProductKind::NonConsumable, 2.99},
    {"weekly", ProductKind::Subscription, 6.99},
};

class TarsidoIapModuleTest : public ::testing::Test {
 protected:
  TarsidoIapModuleTest() {
    // Runs after all members are built, so the module exists before the clock and the preferences
    // are in place and takes them up only when used.
    Clock::Install(clock);
    OpenStore();
    IEventBus& bus = TarsidoSDK::EventBus();
    // Turns each payload into one line holding the fields that matter to the tests, so that a
    // whole sequence can be compared at once.
    _subscriptions.push_back(bus.Subscribe<IapInitiatedEvent>(
        [this](const IapInitiatedEvent& e) { events.push_back("initiated " + e.productId); }));
    _subscriptions.push_back(bus.Subscribe<IapPurchasedEvent>([this](const IapPurchasedEvent& e) {
      events.push_back(fmt::format("purchased {} {} {} {}", e.productId, e.transactionId, e.priceUsd, e.localCurrency));
    }));
    _subscriptions.push_back(bus.Subscribe<IapFailedEvent>(
        [this](const IapFailedEvent& e) { events.push_back(fmt::format("failed {} {}", e.productId, e.reason)); }));
    _subscriptions.push_back(bus.Subscribe<SubscriptionRenewedEvent>([this](const SubscriptionRenewedEvent& e) {
      events.push_back(fmt::format("renewed {} '{}' {}", e.productId, e.transactionId, e.priceUsd));
    }));
    _subscriptions.push_back(bus.Subscribe<SubscriptionCancelledEvent>([this](const SubscriptionCancelledEvent& e) {
      events.push_back(fmt::format("cancelled {} {}", e.productId, e.expiryUtc.ticks));
    }));
  }
  ~TarsidoIapModuleTest() override {
    // Dropped before the shutdown, as the subscriptions belong to the bus that TarsidoSDK hands
    // out.
    _subscriptions.clear();
    TarsidoSDK::Shutdown();
    ServicePreferences::Use(nullptr);
  }

  void OpenStore() {
    // Clears the shared pointer first, because the object it refers to is destroyed on the next
    // line. Called in the middle of a test, this makes later reads come from the reopened file.
    ServicePreferences::Use(nullptr);
    store.reset();
    store.emplace(folder / "preferences.db");
    ServicePreferences::Use(&*store);
  }

  // What a process that started now would read.
  std::string Committed(std::string_view key) const {
    // A second reader on the same file does not see values that the open store holds but has not
    // written out.
    Preferences reader(folder / "preferences.db");
    return reader.GetString(key);
  }

  // Brings the module to readiness and empties the trace, so that tests compare only the calls
  // they cause themselves.
  void Start() {
    Task<> initialized = module.InitializeCatalogAsync(CATALOG);
    // Works because InitializeCatalogAsync has already called the provider by the time it returns
    // its task; before that the pointer is null.
    fake.callbacks->OnInitialized();
    ASSERT_TRUE(initialized.Succeeded());
    trace.clear();
  }

  // Answers as the store would, with a fixed receipt. The defaults describe a bought product paid
  // for in dollars at the price of gems.
  void Deliver(std::string_view productId, std::string_view transactionId, bool isRestore = false,
               double priceLocal = 4.99, std::string_view currency = "USD") {
    fake.callbacks->OnPurchaseDelivered(productId, transactionId, "receipt", priceLocal, currency, false, false,
                                        isRestore, {});
  }

  // Shared with the installed clock, so a test can move the time that the module sees.
  std::shared_ptr<SteppedClock> clock = std::make_shared<SteppedClock>(START_UTC);
  TempFolder folder;
  std::optional<Preferences> store;
  Trace trace;
  Trace events;
  // The order of these three members matters. The fake needs the trace above it, the reference
  // must be bound while this pointer still holds the object, and the module then takes it over.
  // Afterwards the pointer is empty, and the reference is good for as long as the module keeps its
  // provider.
  std::unique_ptr<FakeStore> ownedFake = std::make_unique<FakeStore>(trace);
  FakeStore& fake = *ownedFake;
  TarsidoIapModule module{std::move(ownedFake)};

 private:
  std::vector<IEventBus::Subscription> _subscriptions;
};

TEST_F(TarsidoIapModuleTest, RefusesAMissingProviderAndAnEmptyCatalog) {
  EXPECT_THROW(TarsidoIapModule(nullptr), std::invalid_argument);
  // A missing provider throws from the constructor, but an empty catalog is reported through the
  // task, whose Result rethrows the error.
  Task<> initialized = module.InitializeCatalogAsync({});
  ASSERT_TRUE(initialized.Failed());
  EXPECT_THROW(initialized.Result(), std::invalid_argument);
  // The provider was not called at all.
  EXPECT_EQ(trace, Trace{});
}

TEST_F(TarsidoIapModuleTest, IsReadyOnlyOnceTheStoreSaysSo) {
  LogCapture log;
  Task<> initialized = module.InitializeCatalogAsync(CATALOG);
  EXPECT_TRUE(initialized.IsRunning());
  EXPECT_EQ(trace, Trace{"Initialize 3"});
  fake.callbacks->OnInitializeFailed("store-connect-failed");
  // A failed start also ends the task well, so a caller has to ask IsReady rather than trust the
  // task.
  EXPECT_TRUE(initialized.Succeeded());
  EXPECT_FALSE(module.IsReady());
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] IAP init failed: store-connect-failed"));

  // An earlier failure is not final: a store that reports in later still makes the module ready.
  fake.callbacks->OnInitialized();
  EXPECT_TRUE(module.IsReady());
  module.Shutdown();
  EXPECT_FALSE(module.IsReady());
  EXPECT_EQ(trace.back(), "Shutdown");
}

TEST_F(TarsidoIapModuleTest, NobodyIsLeftWaitingByASecondInitialisationOrAShutdown) {
  Task<> first = module.InitializeCatalogAsync(CATALOG);
  // Initialises again while the first call is still waiting. The single answer below has to end
  // both tasks, or the first caller would wait for good.
  Task<> second = module.InitializeCatalogAsync({CATALOG[0]});
  fake.callbacks->OnInitialized();
  EXPECT_TRUE(first.Succeeded());
  EXPECT_TRUE(second.Succeeded());

  Task<PurchaseResult> purchase = module.PurchaseAsync("gems");
  Task<bool> restore = module.RestorePurchasesAsync();
  // Ends what is still awaited with an answer: the purchase with a reason and its product id, the
  // restore with false.
  module.Shutdown();
  EXPECT_EQ(purchase.Result().failureReason, "shut-down");
  EXPECT_EQ(purchase.Result().productId, "gems");
  EXPECT_FALSE(restore.Result());
}

TEST_F(TarsidoIapModuleTest, WithoutAStoreNothingCanBeBought) {
  LogCapture log;
  TarsidoIapModule withoutStore(std::make_unique<NullIapProvider>());
  // The provider without a store reports its failure during the call, so the task is already over
  // here.
  EXPECT_TRUE(withoutStore.InitializeCatalogAsync(CATALOG).Succeeded());
  EXPECT_FALSE(withoutStore.IsReady());
  EXPECT_TRUE(log.Contains("IAP init failed: no-iap-provider"));

  PurchaseResult result = withoutStore.PurchaseAsync("gems").Result();
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.productId, "gems");
  EXPECT_EQ(result.failureReason, "not-initialized");
  EXPECT_FALSE(withoutStore.RestorePurchasesAsync().Result());
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] PurchaseAsync(gems) called before IAP was ready."));
  // A refusal before readiness publishes nothing, neither an initiated nor a failed event.
  EXPECT_EQ(events, Trace{});
}

TEST_F(TarsidoIapModuleTest, APurchaseEndsWithItsOwnProductOnly) {
  struct Case {
    const char* name;
    std::function<void(IIapProviderCallbacks&)> answer;
    // Empty when the answer must leave the purchase waiting.
    std::optional<PurchaseResult> expected;
  };
  PurchaseResult delivered{true, "gems", "T1", "receipt", 4.99, "USD", 4.99, "USD", false, false, ""};
  // Apart from the two fields set below it keeps its defaults, which stand for a failure.
  PurchaseResult cancelled;
  cancelled.productId = "gems";
  cancelled.failureReason = "UserCancelled";
  // The third row is the special one: a failure for an id outside the catalog still ends the
  // pending purchase, and the result names "gems", the product that was asked for. A failure
  // naming another known product is not taken as the answer.
  for (const auto& [name, answer, expected] : std::initializer_list<Case>{
           {"its delivery",
            [](auto& c) { c.OnPurchaseDelivered("gems", "T1", "receipt", 4.99, "USD", false, false, false, {}); },
            delivered},
           {"its failure", [](auto& c) { c.OnPurchaseFailed("gems", "UserCancelled"); }, cancelled},
           {"a failure of no known product", [](auto& c) { c.OnPurchaseFailed("unknown", "UserCancelled"); },
            cancelled},
           {"another product's delivery",
            [](auto& c) { c.OnPurchaseDelivered("no_ads", "T2", "r", 2.99, "USD", false, false, false, {}); },
            std::nullopt},
           {"another product's restore",
            [](auto& c) { c.OnPurchaseDelivered("no_ads", "T3", "r", 2.99, "USD", false, false, true, {}); },
            std::nullopt},
           {"another product's failure", [](auto& c) { c.OnPurchaseFailed("weekly", "PaymentDeclined"); },
            std::nullopt},
       }) {
    SCOPED_TRACE(name);
    TarsidoIapModule each(std::make_unique<FakeStore>(trace));
    (void)each.InitializeCatalogAsync(CATALOG);
    // The module is itself the receiver of the store's callbacks, so the test can call it
    // directly.
    each.OnInitialized();
    Task<PurchaseResult> purchase = each.PurchaseAsync("gems");
    answer(each);
    if (expected) {
      ASSERT_TRUE(purchase.Succeeded());
      EXPECT_EQ(purchase.Result(), *expected);
    } else {
      EXPECT_TRUE(purchase.IsRunning());
      // Nothing will answer this purchase any more, so the test ends it by hand.
      purchase.Stop();
    }
  }
}

TEST_F(TarsidoIapModuleTest, ASecondPurchaseOrRestoreIsRefusedWhileTheFirstIsPending) {
  Start();
  Task<PurchaseResult> first = module.PurchaseAsync("gems");
  PurchaseResult second = module.PurchaseAsync("no_ads").Result();
  EXPECT_FALSE(second.success);
  EXPECT_EQ(second.productId, "no_ads");
  EXPECT_EQ(second.failureReason, "ExistingPurchasePending");

  // A restore may run beside a purchase; just a second one of the same sort is refused.
  Task<bool> restore = module.RestorePurchasesAsync();
  EXPECT_FALSE(module.RestorePurchasesAsync().Result());
  // The refused calls left no mark: they did not reach the store, and no initiated event was
  // published for "no_ads".
  EXPECT_EQ(trace, (Trace{"Purchase gems", "Restore"}));
  EXPECT_EQ(events, Trace{"initiated gems"});

  fake.callbacks->OnPurchaseFailed("gems", "UserCancelled");
  fake.callbacks->OnRestoreComplete(true);
  EXPECT_EQ(first.Result().failureReason, "UserCancelled");
  EXPECT_TRUE(restore.Result());
  // The answers have freed both slots, so new requests are accepted again.
  Task<PurchaseResult> third = module.PurchaseAsync("no_ads");
  Task<bool> again = module.RestorePurchasesAsync();
  EXPECT_TRUE(third.IsRunning());
  EXPECT_TRUE(again.IsRunning());
  third.Stop();
  again.Stop();
}

TEST_F(TarsidoIapModuleTest, ARestoreBeforeTheStoreIsReadyAnswersFalseAtOnce) {
  EXPECT_FALSE(module.RestorePurchasesAsync().Result());
  EXPECT_EQ(trace, Trace{});
}

TEST_F(TarsidoIapModuleTest, DollarsAreReportedOnlyWhenTheStoreChargedDollars) {
  Start();
  struct Case {
    const char* product;
    double priceLocal;
    const char* currency;
    double expectedUsd;
  };
  int order = 0;
  // With 5.49 EUR the dollar amount falls back to the catalog's 4.99, and an empty currency does
  // the same for "weekly". A product outside the catalog has no dollar price to fall back on and
  // gives 0.
  for (auto [product, priceLocal, currency, expectedUsd] : {Case{"gems", 0.99, "USD", 0.99},
                                                            {"gems", 5.49, "EUR", 4.99},
                                                            {"weekly", 0, "", 6.99},
                                                            {"other", 9, "JPY", 0}}) {
    SCOPED_TRACE(currency);
    Task<PurchaseResult> purchase = module.PurchaseAsync(product);
    std::string transactionId = fmt::format("T{}", ++order);
    Deliver(product, transactionId, false, priceLocal, currency);
    // The purchased event is published by the grant, so without this call the last event would
    // still be the initiated one.
    module.MarkGranted(transactionId);
    EXPECT_EQ(purchase.Result().priceUsd, expectedUsd);
    EXPECT_EQ(purchase.Result().localPrice, priceLocal);
    EXPECT_EQ(events.back(), fmt::format("purchased {} T{} {} {}", product, order, expectedUsd, currency));
  }
}

TEST_F(TarsidoIapModuleTest, AnOrderIsConfirmedOnlyOnceItsGrantIsCommitted) {
  Start();
  Task<PurchaseResult> purchase = module.PurchaseAsync("gems");
  Deliver("gems", "T1");
  ASSERT_TRUE(purchase.Result().success);
  // The buyer has a successful result, but the store has not been told: until the grant, the order
  // stays open and can be delivered again.
  EXPECT_EQ(trace, Trace{"Purchase gems"});
  EXPECT_EQ(events, Trace{"initiated gems"});

  // Plays the game putting its reward into the same preferences before it calls MarkGranted.
  store->SetString("GameData", "{\"diamonds\":500}");
  EXPECT_EQ(Committed(TransactionDedupe::PREFS_KEY), "");
  module.MarkGranted("T1");
  EXPECT_EQ(trace, (Trace{"Purchase gems", "Confirm T1"}));
  EXPECT_EQ(events, (Trace{"initiated gems", "purchased gems T1 4.99 USD"}));
  // The grant writes the reward and the transaction id out together. Were the store told before
  // that, a crash in between could lose a paid reward.
  EXPECT_EQ(Committed("GameData"), "{\"diamonds\":500}");
  EXPECT_EQ(Committed(TransactionDedupe::PREFS_KEY), fmt::format("T1={}", TicksFromUnixSeconds(START_UTC)));

  // A second grant of the same id changes nothing, neither a confirmation nor an event.
  module.MarkGranted("T1");
  EXPECT_EQ(trace.size(), 2U);
  EXPECT_EQ(events.size(), 2U);
}

TEST_F(TarsidoIapModuleTest, AnOrderLeftUngrantedIsReportedOnceWhenGrantedAtTheNextLaunch) {
  Start();
  Deliver("gems", "T1");
  EXPECT_EQ(events, Trace{});

  auto owned = std::make_unique<FakeStore>(trace);
  FakeStore& relaunched = *owned;
  // A second module over the same preferences plays the next launch; it knows nothing of the
  // delivery that the first one holds.
  TarsidoIapModule next(std::move(owned));
  (void)next.InitializeCatalogAsync(CATALOG);
  relaunched.callbacks->OnInitialized();
  ScopedConnection listening =
      next.OnUnclaimedDelivery([&](const PurchaseResult& r) { next.MarkGranted(r.transactionId); });
  // The first delivery is granted and reported, and the second is recognised by its id. That gives
  // one event in all, although the order arrived three times.
  for (int delivery = 0; delivery < 2; ++delivery) {
    relaunched.callbacks->OnPurchaseDelivered("gems", "T1", "receipt", 4.99, "USD", false, false, false, {});
  }
  EXPECT_EQ(events, Trace{"purchased gems T1 4.99 USD"});
}

TEST_F(TarsidoIapModuleTest, ADeliveryAlreadyGrantedEndsThePurchaseAwaitingIt) {
  Start();
  ScopedConnection listening =
      module.OnUnclaimedDelivery([&](const PurchaseResult& r) { module.MarkGranted(r.transactionId); });
  Deliver("gems", "T1");
  // Now somebody awaits "gems", and the store answers with an order that was granted before.
  Task<PurchaseResult> purchase = module.PurchaseAsync("gems");
  Deliver("gems", "T1");
  ASSERT_TRUE(purchase.Succeeded());
  EXPECT_FALSE(purchase.Result().success);
  EXPECT_EQ(purchase.Result().failureReason, "DuplicateTransaction");
  // The duplicate is confirmed once more, since the store goes on delivering an order until it is
  // confirmed.
  EXPECT_EQ(trace, (Trace{"Confirm T1", "Purchase gems", "Confirm T1"}));

  // Shows that the duplicate freed the slot; a purchase still pending would make this end at once
  // with a refusal.
  Task<PurchaseResult> next = module.PurchaseAsync("gems");
  EXPECT_TRUE(next.IsRunning());
  next.Stop();
}

TEST_F(TarsidoIapModuleTest, AnOrderThatNobodyAwaitsIsHeldForTheGame) {
  Start();
  Deliver("gems", "T1");
  // The same id twice while nobody listens is held as one order, so the listener below gets one
  // result.
  Deliver("gems", "T1");
  EXPECT_EQ(events, Trace{});
  EXPECT_EQ(trace, Trace{});

  std::vector<PurchaseResult> handed;
  // What was held is handed over while the listener is being connected, so the listener has to be
  // ready for calls at that moment.
  ScopedConnection listening = module.OnUnclaimedDelivery([&](const PurchaseResult& r) { handed.push_back(r); });
  ASSERT_EQ(handed.size(), 1U);
  EXPECT_EQ(handed[0].productId, "gems");
  EXPECT_EQ(handed[0].transactionId, "T1");
  EXPECT_TRUE(handed[0].success);

  Deliver("gems", "T2");
  ASSERT_EQ(handed.size(), 2U);
  module.MarkGranted("T1");
  module.MarkGranted("T2");
  EXPECT_EQ(trace, (Trace{"Confirm T1", "Confirm T2"}));
  // Both orders are granted, so a listener that joins later receives nothing.
  ScopedConnection late = module.OnUnclaimedDelivery([&](const PurchaseResult& r) { handed.push_back(r); });
  EXPECT_EQ(handed.size(), 2U);
}

TEST_F(TarsidoIapModuleTest, AGrantedTransactionIsGrantedAgainOnlyAfterADay) {
  Start();
  std::vector<PurchaseResult> handed;
  ScopedConnection listening = module.OnUnclaimedDelivery([&](const PurchaseResult& r) {
    handed.push_back(r);
    module.MarkGranted(r.transactionId);
  });
  LogCapture log;
  Deliver("gems", "T1");
  // One second short of a day the id still counts as granted, so the delivery is suppressed.
  clock->SkipUtc(DAY_SECONDS - 1);
  Deliver("gems", "T1");
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] Duplicate transactionId T1 suppressed."));
  // Now a day and one second after the grant. The suppressed delivery did not renew the time
  // stamp, otherwise this one would be suppressed too.
  clock->SkipUtc(2);
  Deliver("gems", "T1");
  // An empty id cannot identify an order, so it is not remembered and both deliveries reach the
  // game.
  Deliver("gems", "");
  Deliver("gems", "");

  EXPECT_EQ(handed.size(), 4U);
  // Orders without an id are committed and confirmed like any other.
  EXPECT_EQ(trace, (Trace{"Confirm T1", "Confirm T1", "Confirm T1", "Confirm ", "Confirm "}));
  // One event for each of the four grants, though there were five confirmations: the suppressed
  // delivery is confirmed without being reported.
  EXPECT_EQ(events.size(), 4U);
}

TEST_F(TarsidoIapModuleTest, RemembersTheIdsOfTheLastDayFromTheStoreAndDropsWhatDoesNotRead) {
  int64_t now = TicksFromUnixSeconds(START_UTC);
  int64_t day = static_cast<int64_t>(DAY_SECONDS) * TICKS_PER_SECOND;
  // Each entry tries one case. T1 is exactly a day old and still counts, T2 is one tick older and
  // is dropped, T3 has no number, T4 has a second equals sign, and T5 is plain. The doubled and
  // outer separators make empty entries, which are skipped.
  store->SetString(TransactionDedupe::PREFS_KEY,
                   fmt::format("|T1={}||T2={}|T3=soon|T4={}={}|T5={}|", now - day, now - day - 1, now, now, now));
  Start();
  Trace handed;
  ScopedConnection listening = module.OnUnclaimedDelivery([&](const PurchaseResult& r) {
    handed.push_back(r.transactionId);
    module.MarkGranted(r.transactionId);
  });
  for (const char* id : {"T1", "T2", "T3", "T4", "T5"}) Deliver("gems", id);

  // T1 and T5 were remembered and so suppressed. The others are granted anew and get the current
  // time, while T1 keeps its old stamp; the entries come out in the order of their ids, not of the
  // grants.
  EXPECT_EQ(handed, (Trace{"T2", "T3", "T4"}));
  EXPECT_EQ(store->GetString(TransactionDedupe::PREFS_KEY),
            fmt::format("T1={}|T2={}|T3={}|T4={}|T5={}", now - day, now, now, now, now));
}

TEST_F(TarsidoIapModuleTest, TheRememberedIdsAreKeptAsEntriesJoinedBySeparators) {
  Start();
  ScopedConnection listening =
      module.OnUnclaimedDelivery([&](const PurchaseResult& r) { module.MarkGranted(r.transactionId); });
  Deliver("gems", "T1");
  // One second later, so the second stamp is larger by 10,000,000 ticks.
  clock->Advance(1);
  Deliver("gems", "T2");
  int64_t first = TicksFromUnixSeconds(START_UTC);
  EXPECT_EQ(store->GetString(TransactionDedupe::PREFS_KEY),
            fmt::format("T1={}|T2={}", first, first + TICKS_PER_SECOND));
}

TEST_F(TarsidoIapModuleTest, RestoredPurchasesRegisterOwnershipWithoutBeingReportedAsBought) {
  Start();
  Task<PurchaseResult> purchase = module.PurchaseAsync("no_ads");
  // A restore of the awaited product answers the purchase as well.
  Deliver("no_ads", "T1", true);
  ASSERT_TRUE(purchase.Result().success);
  EXPECT_EQ(events, Trace{"initiated no_ads"});
  // Confirmed without a call to MarkGranted: for a restored product the module records the
  // ownership and settles the order itself.
  EXPECT_EQ(trace, (Trace{"Purchase no_ads", "Confirm T1"}));
  EXPECT_EQ(Committed(NonConsumableRegistry::PREF_KEY), "|no_ads|");
  EXPECT_EQ(Committed(TransactionDedupe::PREFS_KEY), fmt::format("T1={}", TicksFromUnixSeconds(START_UTC)));
}

TEST_F(TarsidoIapModuleTest, OwnershipFollowsEachKindOfProduct) {
  Start();
  // A lone separator is a registry without entries and must not make anything count as owned.
  store->SetString(NonConsumableRegistry::PREF_KEY, "|");
  fake.subscribed.insert("weekly");
  Deliver("gems", "T1");
  EXPECT_FALSE(module.IsPurchased("no_ads"));
  Deliver("no_ads", "T2");
  // Delivered a second time as a restore, yet the registry below holds the product once.
  Deliver("no_ads", "T3", true);
  // The answers below come from the reopened file, so ownership must have been written out by now.
  OpenStore();

  struct Case {
    const char* product;
    bool purchased;
  };
  // "no" is the beginning of "no_ads". The separators around each entry keep it from matching as a
  // part of the longer id.
  for (auto [product, purchased] :
       {Case{"gems", false}, {"no_ads", true}, {"weekly", true}, {"monthly", false}, {"no", false}}) {
    EXPECT_EQ(module.IsPurchased(product), purchased) << product;
  }
  EXPECT_EQ(store->GetString(NonConsumableRegistry::PREF_KEY), "|no_ads|");
  // A subscription is asked from the store each time and not remembered, so it ends as soon as the
  // store says so.
  fake.subscribed.clear();
  EXPECT_FALSE(module.IsPurchased("weekly"));
}

TEST_F(TarsidoIapModuleTest, ARestoreReportsSubscriptionChangesSinceTheLastReliableState) {
  constexpr int64_t WEEK = 7 * 24 * 60 * 60 * TICKS_PER_SECOND;
  struct Case {
    const char* name;
    SubscriptionStatus before;
    SubscriptionStatus after;
    Trace expected;
  };
  // The baseline for most rows: active, reliable and renewing, with an expiry one week in, which
  // is 6,048,000,000,000 ticks.
  SubscriptionStatus renewing{"weekly", true, true, {WEEK}, true, false, false};
  // A later expiry reads as a renewal, and a renewal switched off as a cancellation; both can come
  // from one restore. Nothing is published without an earlier expiry to compare with, for a
  // subscription no longer active, or for a state marked unreliable. A renewal found this way has
  // no transaction, hence the empty id and the price 0.
  for (const auto& [name, before, after, expected] : std::initializer_list<Case>{
           {"renewed", renewing, {"weekly", true, true, {2 * WEEK}, true, false, false}, {"renewed weekly '' 0"}},
           {"cancelled",
            renewing,
            {"weekly", true, true, {WEEK}, false, true, false},
            {"cancelled weekly " + std::to_string(WEEK)}},
           {"both",
            renewing,
            {"weekly", true, true, {2 * WEEK}, false, true, false},
            {"renewed weekly '' 0", "cancelled weekly " + std::to_string(2 * WEEK)}},
           {"no earlier expiry", {"weekly", true, true, {}, false, false, false}, renewing, {}},
           {"expired", renewing, {"weekly", false, true, {2 * WEEK}, false, false, false}, {}},
           {"unreliable", renewing, {"weekly", true, false, {2 * WEEK}, false, false, false}, {}},
           {"unchanged", renewing, renewing, {}},
       }) {
    SCOPED_TRACE(name);
    events.clear();
    auto owned = std::make_unique<FakeStore>(trace);
    FakeStore& each = *owned;
    // A new module for each row, so that no baseline is carried over from the row before. Its
    // events still reach the fixture's list, because the bus is shared.
    TarsidoIapModule subscriptions(std::move(owned));
    // Set before the module becomes ready, so that this is the state later changes are measured
    // against.
    each.statuses["weekly"] = before;
    (void)subscriptions.InitializeCatalogAsync(CATALOG);
    subscriptions.OnInitialized();
    each.statuses["weekly"] = after;
    Task<bool> restored = subscriptions.RestorePurchasesAsync();
    subscriptions.OnRestoreComplete(true);
    EXPECT_TRUE(restored.Result());
    EXPECT_EQ(events, expected);

    // The pair of the last reliable state stays the baseline.
    events.clear();
    each.statuses["weekly"] = renewing;
    (void)subscriptions.RestorePurchasesAsync();
    // This restore is reported as failed, and no row may publish anything for it, including those
    // whose expiry has gone back from two weeks to one.
    subscriptions.OnRestoreComplete(false);
    EXPECT_EQ(events, Trace{});
  }
}

TEST_F(TarsidoIapModuleTest, AFailedStepOfADeliveryIsLoggedAndStopsTheRest) {
  Start();
  Task<PurchaseResult> purchase = module.PurchaseAsync("no_ads");
  LogCapture log;
  // Takes the preferences away in mid-run, so that the delivery fails at the first step that needs
  // them.
  ServicePreferences::Use(nullptr);
  Deliver("no_ads", "T1");
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] the service modules were given no preference store"));
  // The error stays inside the callback and does not reach the store that made the call. The steps
  // after it are left out, so there is no result, no event and no confirmation for this delivery.
  EXPECT_TRUE(purchase.IsRunning());
  EXPECT_EQ(events, Trace{"initiated no_ads"});
  // With the delivery broken off, the test has to end the waiting purchase itself.
  purchase.Stop();
}

}  // namespace
}  // namespace lorimend::services
