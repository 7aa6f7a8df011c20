#include "services/iap/StorePurchaseProvider.h"

#include "services/core/ServicePreferences.h"
#include "services/core/TarsidoSDK.h"
#include "services/iap/TarsidoIapModule.h"
#include "testing/LogCapture.h"
#include "vendors/SandboxFixture.h"
#include "vendors/sandbox/SandboxStore.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;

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

  void Launch(StoreSandboxSettings settings = {}) {
    Quit();
    preferences.emplace(folder.Path() / "persistent" / "preferences.db");
    ServicePreferences::Use(&*preferences);
    store = std::make_unique<SandboxStore>(settings);
    module = std::make_unique<TarsidoIapModule>(std::make_unique<StorePurchaseProvider>(*store));
    unclaimed.clear();
    _unclaimedConnection =
        module->OnUnclaimedDelivery([this](const PurchaseResult& delivery) { unclaimed.push_back(delivery); });
    Task<> initialized = module->InitializeCatalogAsync(CATALOG);
    frames.Step(5);
    ASSERT_TRUE(initialized.Succeeded());
  }
  void Quit() {
    _unclaimedConnection.Disconnect();
    if (module) module->Shutdown();
    module.reset();
    store.reset();
    ServicePreferences::Use(nullptr);
    preferences.reset();
    TarsidoSDK::Shutdown();
  }

  // Asks for the product and answers the store's sheet with the button, if any.
  Task<PurchaseResult> Buy(const std::string& productId, std::optional<std::string> button = "storeBuyButton") {
    Task<PurchaseResult> bought = module->PurchaseAsync(productId);
    frames.Step(2);
    if (button) Tap(*button);
    return bought;
  }

  std::optional<Preferences> preferences;
  std::unique_ptr<SandboxStore> store;
  std::unique_ptr<TarsidoIapModule> module;
  std::vector<PurchaseResult> unclaimed;

 private:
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

  Launch();
  EXPECT_TRUE(unclaimed.empty());
}

TEST_F(StorePurchaseProviderTest, ARefusedPurchaseFailsWithTheStoresReason) {
  struct Case {
    StoreSandboxSettings settings;
    std::string button;
    std::string reason;
  };
  for (const auto& [settings, button, reason] : {Case{{}, "storeCancelButton", "UserCancelled"},
                                                 Case{With(&StoreSandboxSettings::declinePayments), "storeBuyButton",
                                                      "PaymentDeclined (The card was declined (sandbox setting))"}}) {
    SCOPED_TRACE(reason);
    Launch(settings);
    LogCapture log;
    Task<PurchaseResult> bought = Buy("gems", button);
    ASSERT_TRUE(bought.IsDone());
    EXPECT_FALSE(bought.Result().success);
    EXPECT_EQ(bought.Result().failureReason, reason);
    EXPECT_TRUE(log.Contains("[Tarsido.Store] PurchaseFailed: productId=gems, reason=" + reason));

    Launch();
    EXPECT_TRUE(unclaimed.empty());
  }
}

TEST_F(StorePurchaseProviderTest, AnUnconfirmedOrderIsDeliveredAgainAtTheNextLaunchUntilGranted) {
  Launch();
  Task<PurchaseResult> bought = Buy("gems");
  std::string transactionId = bought.Result().transactionId;

  // The game never granted it: the process ended first.
  Launch();
  ASSERT_EQ(unclaimed.size(), 1U);
  EXPECT_EQ(unclaimed[0].productId, "gems");
  EXPECT_EQ(unclaimed[0].transactionId, transactionId);
  module->MarkGranted(transactionId);

  Launch();
  EXPECT_TRUE(unclaimed.empty());
}

TEST_F(StorePurchaseProviderTest, ADeferredPaymentIsDeliveredAtTheNextLaunch) {
  Launch(With(&StoreSandboxSettings::deferPayments));
  Task<PurchaseResult> bought = Buy("gems");
  frames.Step(5);
  EXPECT_FALSE(bought.IsDone());

  Launch();
  ASSERT_EQ(unclaimed.size(), 1U);
  EXPECT_EQ(unclaimed[0].productId, "gems");
}

TEST_F(StorePurchaseProviderTest, AnUnavailableStoreLeavesTheModuleUnreadyAndPurchasesRefused) {
  LogCapture log;
  Launch(With(&StoreSandboxSettings::storeUnavailable));
  EXPECT_FALSE(module->IsReady());
  EXPECT_TRUE(log.Contains("[Tarsido.Store] Store connect failed — see prior OnStoreDisconnected log."));
  EXPECT_TRUE(log.Contains("[Tarsido.IAP] IAP init failed: store-connect-failed"));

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

  Task<bool> restored = module->RestorePurchasesAsync();
  frames.Step(3);
  EXPECT_TRUE(restored.Result());
  EXPECT_TRUE(module->IsSubscribed("weekly"));

  Launch();
  EXPECT_TRUE(module->IsSubscribed("weekly"));
  EXPECT_TRUE(unclaimed.empty());
}

}  // namespace
}  // namespace lorimend::services
