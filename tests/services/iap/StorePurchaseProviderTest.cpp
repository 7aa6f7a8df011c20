/*
 * Exercises the adapter between the purchase module and an app store in two ways. The fixture
 * tests drive the whole chain of module, adapter and sandbox store through its on-screen sheet,
 * and launch repeatedly over one data folder to see which orders come back. The plain tests put
 * the adapter alone between a ScriptedStore, which answers inside the call, and RecordedCallbacks,
 * which turns what the adapter reports into lines. An order's path is the same theme throughout:
 * bought, delivered, granted, confirmed, and delivered again at the next launch if the grant did
 * not happen.
 */
#include "services/iap/StorePurchaseProvider.h"

#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/iap/TarsidoIapModule.h"
#include "testing/LogCapture.h"
#include "vendors/SandboxFixture.h"
#include "vendors/sandbox/SandboxStore.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;

// Takes a pointer to a member so that a test can name the one switch it turns on and leave the
// others at their defaults.
StoreSandboxSettings With(bool StoreSandboxSettings::* setting) {
  StoreSandboxSettings settings;
  settings.*setting = true;
  return settings;
}

const std::vector<ProductDefinition> CATALOG{
    {"gems", ProductKind::Consumable, 4.99},
    {"no_ads", ProductKind::NonConsumable, 2.99},
    {"weekly", ProductKind::Subscription, 6.99},
};

// One launch: the sandbox store, the adapter and the purchase module over the test's data folder.
class StorePurchaseProviderTest : public lorimend::testing::SandboxFixture {
 protected:
  void TearDown() override { Quit(); }

  // Ends the launch before it, if there was one, so a test restarts the game by calling this
  // again. A failed ASSERT in here returns from this method only, not from the test that called
  // it.
  void Launch(StoreSandboxSettings settings = {}) {
    Quit();
    // The path is the same at every launch, so what an earlier launch saved is found again.
    preferences.emplace(folder.Path() / "persistent" / "preferences.db");
    ServicePreferences::Use(&*preferences);
    store = std::make_unique<SandboxStore>(settings);
    module = std::make_unique<TarsidoIapModule>(std::make_unique<StorePurchaseProvider>(*store));
    unclaimed.clear();
    // Connected before the catalog is initialised, so that orders delivered while the module
    // starts are recorded too.
    _unclaimedConnection =
        module->OnUnclaimedDelivery([this](const PurchaseResult& delivery) { unclaimed.push_back(delivery); });
    Task<> initialized = module->InitializeCatalogAsync(CATALOG);
    // Gives the store some frames to answer before the end of the task is asserted.
    frames.Step(5);
    ASSERT_TRUE(initialized.Succeeded());
  }
  // Takes the launch down from the listener to the store. It must also work when nothing was
  // launched, since Launch calls it first and TearDown calls it after every test; hence the check
  // on the module.
  void Quit() {
    // Goes first, so that nothing reported during the shutdown lands in the list.
    _unclaimedConnection.Disconnect();
    if (module) module->Shutdown();
    module.reset();
    // The module owns the adapter, and the adapter was built on a reference to this store, so the
    // store may go only after the module.
    store.reset();
    // The shared pointer is cleared before the object it refers to is destroyed.
    ServicePreferences::Use(nullptr);
    preferences.reset();
    TarsidoSDK::Shutdown();
  }

  // Asks for the product and answers the store's sheet with the button, if any.
  Task<PurchaseResult> Buy(const std::string& productId, std::optional<std::string> button = "storeBuyButton") {
    Task<PurchaseResult> bought = module->PurchaseAsync(productId);
    // The sheet needs a moment to appear before a button on it can be tapped.
    frames.Step(2);
    if (button) Tap(*button);
    return bought;
  }

  std::optional<Preferences> preferences;
  std::unique_ptr<SandboxStore> store;
  std::unique_ptr<TarsidoIapModule> module;
  std::vector<PurchaseResult> unclaimed;

 private:
  // Declared after the list and the module, and so destroyed before them.
  ScopedConnection _unclaimedConnection;
};

TEST_F(StorePurchaseProviderTest, ABoughtProductIsDeliveredWithTheStorePriceAndConfirmedOnceGranted) {
  Launch();
  ASSERT_TRUE(module->IsReady());
  EXPECT_EQ(module->GetLocalizedPrice("gems"), "1.99 USD");

  Task<PurchaseResult> bought = Buy("gems");
  ASSERT_TRUE(bought.IsDone());
  const PurchaseResult& result = bought.Result();
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.productId, "gems");
  EXPECT_FALSE(result.transactionId.empty());
  EXPECT_EQ(result.localPrice, 1.99);
  EXPECT_EQ(result.localCurrency, "USD");
  module->MarkGranted(result.transactionId);

  // An order that was not confirmed would turn up in this launch, so an empty list shows that the
  // grant settled it.
  Launch();
  EXPECT_TRUE(unclaimed.empty());
}

TEST_F(StorePurchaseProviderTest, ARefusedPurchaseFailsWithTheStoresReason) {
  struct Case {
    StoreSandboxSettings settings;
    std::string button;
    std::string reason;
  };
  // The decline row also shows how a detail from the store is appended to the reason in brackets;
  // a cancel has none.
  for (const auto& [settings, button, reason] : {Case{{}, "storeCancelButton", "UserCancelled"},
                                                 Case{With(&StoreSandboxSettings::declinePayments), "storeBuyButton",
                                                      "PaymentDeclined (The card was declined (sandbox setting))"}}) {
    SCOPED_TRACE(reason);
    Launch(settings);
    // Begins after the launch, so the line looked for stems from the purchase.
    LogCapture log;
    Task<PurchaseResult> bought = Buy("gems", button);
    ASSERT_TRUE(bought.IsDone());
    EXPECT_FALSE(bought.Result().success);
    EXPECT_EQ(bought.Result().failureReason, reason);
    EXPECT_TRUE(log.Contains("[Tarsido.Store] PurchaseFailed: productId=gems, reason=" + reason));

    // Started with default settings, so that a charge left over from the refusal could be
    // delivered.
    Launch();
    EXPECT_TRUE(unclaimed.empty());
  }
}

TEST_F(StorePurchaseProviderTest, AnUnconfirmedOrderIsDeliveredAgainAtTheNextLaunchUntilGranted) {
  Launch();
  Task<PurchaseResult> bought = Buy("gems");
  // The purchase has succeeded, but MarkGranted is not called, which leaves the order open with
  // the store.
  std::string transactionId = bought.Result().transactionId;

  // The game never granted it: the process ended first.
  Launch();
  ASSERT_EQ(unclaimed.size(), 1U);
  EXPECT_EQ(unclaimed[0].productId, "gems");
  // The id stays the same over launches, and that lets a grant be matched to an order from an
  // earlier run.
  EXPECT_EQ(unclaimed[0].transactionId, transactionId);
  module->MarkGranted(transactionId);

  Launch();
  EXPECT_TRUE(unclaimed.empty());
}

TEST_F(StorePurchaseProviderTest, ADeferredPaymentEndsThePurchaseAsPendingAndIsDeliveredAtTheNextLaunch) {
  Launch(With(&StoreSandboxSettings::deferPayments));
  // The second product can be bought only because the pending answer has ended the first purchase;
  // the module refuses a purchase while another is awaited.
  for (const char* product : {"gems", "no_ads"}) {
    SCOPED_TRACE(product);
    Task<PurchaseResult> bought = Buy(product);
    ASSERT_TRUE(bought.IsDone());
    EXPECT_FALSE(bought.Result().success);
    EXPECT_EQ(bought.Result().failureReason,
              "ExistingPurchasePending (The payment waits for approval (sandbox setting))");
  }

  // Without the deferral setting the waiting payments now come through, in the order in which they
  // were made, and with nobody awaiting them.
  Launch();
  ASSERT_EQ(unclaimed.size(), 2U);
  EXPECT_EQ(unclaimed[0].productId, "gems");
  EXPECT_EQ(unclaimed[1].productId, "no_ads");
}

TEST_F(StorePurchaseProviderTest, AnUnavailableStoreLeavesTheModuleUnreadyAndPurchasesRefused) {
  LogCapture log;
  // Launch still expects the initialisation task to succeed: a store that cannot be reached shows
  // in IsReady and in the log, not as a failed task.
  Launch(With(&StoreSandboxSettings::storeUnavailable));
  EXPECT_FALSE(module->IsReady());
  EXPECT_TRUE(log.Contains("[Tarsido.Store] Store connect failed — see prior OnStoreDisconnected log."));
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] IAP init failed: store-connect-failed"));

  // No button is given, because the refusal comes before any sheet is shown.
  Task<PurchaseResult> bought = Buy("gems", std::nullopt);
  EXPECT_EQ(bought.Result().failureReason, TarsidoIapModule::NOT_INITIALIZED);
  EXPECT_FALSE(Shown("storeBuyButton"));
}

TEST_F(StorePurchaseProviderTest, AnOwnedSubscriptionCountsOnceTheOwnedPurchasesAreFetched) {
  Launch();
  Task<PurchaseResult> bought = Buy("weekly");
  ASSERT_TRUE(bought.Result().success);
  EXPECT_TRUE(bought.Result().isSubscription);
  module->MarkGranted(bought.Result().transactionId);

  // The store's own facts already say so; the owned purchases say so only once fetched again.
  EXPECT_FALSE(module->IsSubscribed("weekly"));
  SubscriptionStatus status;
  EXPECT_TRUE(module->TryGetSubscriptionStatus("weekly", status));
  EXPECT_TRUE(status.reliable);
  EXPECT_TRUE(status.isAutoRenewing);

  // Fetches the owned purchases again, which is what turns the answer of IsSubscribed.
  Task<bool> restored = module->RestorePurchasesAsync();
  frames.Step(3);
  EXPECT_TRUE(restored.Result());
  EXPECT_TRUE(module->IsSubscribed("weekly"));

  // A start fetches the owned purchases by itself, so no restore is needed here.
  Launch();
  EXPECT_TRUE(module->IsSubscribed("weekly"));
  EXPECT_TRUE(unclaimed.empty());
}

// A store that answers each call at once with what the test set, for the failures the sandbox cannot give.
class ScriptedStore final : public AppStore {
 public:
  Task<> Connect() override {
    // Thrown inside a coroutine, the error is kept in the task and reaches whoever awaits it.
    if (connectError) throw std::runtime_error(*connectError);
    if (reachable) {
      connected.Emit();
    } else {
      // The task ends normally in this case as well; only the signal tells that there is no
      // connection.
      disconnected.Emit("no billing service");
    }
    co_return;
  }
  // The signal fires before this returns, so the caller must be listening before it asks. Whatever
  // the catalog says, each product is priced at 2.99 USD.
  void FetchProducts(std::vector<StoreProductDefinition> definitions) override {
    if (productsFailure) {
      productsFetchFailed.Emit(*productsFailure);
      return;
    }
    std::vector<StoreProduct> products;
    for (StoreProductDefinition& definition : definitions) {
      products.push_back(StoreProduct{std::move(definition), 2.99, "USD", "$2.99"});
    }
    productsFetched.Emit(products);
  }
  void FetchPurchases() override {
    if (purchasesFailure) {
      purchasesFetchFailed.Emit(*purchasesFailure);
      return;
    }
    purchasesFetched.Emit(owned);
  }
  // Purchases and confirmations go nowhere, since the tests with this store cover the start and
  // the restore alone.
  void Purchase(std::string_view) override {}
  void ConfirmPurchase(const StoreOrder&) override {}
  // With no facts from the store, a subscription can count only through the owned purchases that
  // were fetched.
  std::optional<StoreSubscriptionInfo> SubscriptionInfo(std::string_view) const override { return std::nullopt; }

  std::optional<std::string> connectError;
  bool reachable = true;
  std::optional<StoreFetchFailure> productsFailure;
  std::optional<StoreFetchFailure> purchasesFailure;
  std::vector<StoreOrder> owned;
};

// Writes down every callback as one line.
class RecordedCallbacks final : public IIapProviderCallbacks {
 public:
  void OnInitialized() override { lines.emplace_back("initialized"); }
  void OnInitializeFailed(std::string_view reason) override { lines.push_back(fmt::format("init failed {}", reason)); }
  // The two unnamed flags and the payload are left out of the line. A restored delivery ends in "
  // restore", so a comparison of lines tells it from a bought one.
  void OnPurchaseDelivered(std::string_view productId, std::string_view transactionId, std::string_view receipt,
                           double priceLocal, std::string_view currencyLocal, bool, bool, bool isRestore,
                           const std::any&) override {
    lines.push_back(fmt::format("delivered {} {} '{}' {} {}{}", productId, transactionId, receipt, priceLocal,
                                currencyLocal, isRestore ? " restore" : ""));
  }
  void OnPurchaseFailed(std::string_view productId, std::string_view reason) override {
    lines.push_back(fmt::format("failed {} {}", productId, reason));
  }
  void OnRestoreComplete(bool success) override { lines.push_back(fmt::format("restore {}", success)); }

  std::vector<std::string> lines;
};

// Builds an order with a single item in its cart. Passing no info makes an order without
// transaction id and receipt.
StoreOrder Owned(std::string productId, StoreProductType type, std::optional<StoreOrderInfo> info) {
  return StoreOrder{{StoreCartItem{StoreProductDefinition{std::move(productId), type}}}, std::move(info), 0, ""};
}

TEST(StorePurchaseProvider, ARestoreHandsOverOwnedNonConsumablesOnlyAndCountsSubscriptions) {
  ScriptedStore store;
  // Two of the six are handed over. The consumable and the subscription are not restored as
  // deliveries, "retired" is missing from the catalog, and the last order has an empty cart.
  store.owned = {
      Owned("gems", StoreProductType::Consumable, StoreOrderInfo{"T-1", "r1"}),
      Owned("no_ads", StoreProductType::NonConsumable, StoreOrderInfo{"T-2", "r2"}),
      Owned("theme", StoreProductType::NonConsumable, std::nullopt),
      Owned("weekly", StoreProductType::Subscription, StoreOrderInfo{"T-4", "r4"}),
      Owned("retired", StoreProductType::NonConsumable, StoreOrderInfo{"T-5", "r5"}),
      StoreOrder{{}, StoreOrderInfo{"T-6", "r6"}, 0, ""},
  };
  StorePurchaseProvider provider(store);
  RecordedCallbacks callbacks;
  std::vector<ProductDefinition> catalog = CATALOG;
  // Put into the catalog so that the order without info is not skipped like "retired".
  catalog.push_back({"theme", ProductKind::NonConsumable, 0.99});
  Task<> initialized = provider.InitializeAsync(catalog, callbacks);
  ASSERT_TRUE(initialized.Succeeded());
  // With no order info the product id serves as the transaction id and the receipt is empty, which
  // gives "theme theme ''".
  std::vector<std::string> handedOver{"delivered no_ads T-2 'r2' 2.99 USD restore",
                                      "delivered theme theme '' 2.99 USD restore"};
  std::vector<std::string> expected = handedOver;
  // The owned products come before the ready signal, so ownership is already known when the game
  // hears that the store is ready.
  expected.emplace_back("initialized");
  EXPECT_EQ(callbacks.lines, expected);
  EXPECT_TRUE(provider.IsSubscribed("weekly"));

  callbacks.lines.clear();
  // Hands over the same products a second time; the adapter does not hold back what it delivered
  // at the start.
  provider.RestorePurchases();
  expected = handedOver;
  expected.emplace_back("restore true");
  EXPECT_EQ(callbacks.lines, expected);
}

TEST(StorePurchaseProvider, AStartThatFailsReportsWhyAndEnds) {
  struct Case {
    const char* name;
    std::function<void(ScriptedStore&)> setUp;
    std::string reported;
    std::string line;
  };
  // The reason differs by step: a connect error passes on the exception's text, a products failure
  // the name of its cause ("NetworkError"), and a purchases failure the store's message ("busy").
  // The list type is spelled out because bare braces give the loop nothing to deduce it from.
  for (const auto& [name, setUp, reported, line] : std::initializer_list<Case>{
           {"connect error", [](ScriptedStore& s) { s.connectError = "socket closed"; }, "init failed socket closed",
            "[Tarsido.Store] Connect failed: socket closed"},
           {"not connected", [](ScriptedStore& s) { s.reachable = false; }, "init failed store-connect-failed",
            "[Tarsido.Store] Store connect failed — see prior OnStoreDisconnected log."},
           {"products",
            [](ScriptedStore& s) { s.productsFailure = {StoreFetchFailureReason::NetworkError, "offline"}; },
            "init failed NetworkError", "[Tarsido.Store] FetchProducts failed: NetworkError"},
           {"purchases",
            [](ScriptedStore& s) { s.purchasesFailure = {StoreFetchFailureReason::StoreUnavailable, "busy"}; },
            "init failed busy", "[Tarsido.Store] FetchPurchases failed: StoreUnavailable — busy"},
       }) {
    SCOPED_TRACE(name);
    ScriptedStore store;
    setUp(store);
    StorePurchaseProvider provider(store);
    RecordedCallbacks callbacks;
    LogCapture log;
    Task<> initialized = provider.InitializeAsync(CATALOG, callbacks);
    // The failure travels through the callback, while the task itself ends well.
    EXPECT_TRUE(initialized.Succeeded());
    // Comparing the whole list also shows that no "initialized" follows the failure.
    EXPECT_EQ(callbacks.lines, std::vector<std::string>{reported});
    EXPECT_TRUE(log.Contains(line));
  }
}

}  // namespace
}  // namespace lorimend::services
