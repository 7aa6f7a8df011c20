#pragma once
// The game's one entry point for money: buys packs and subscriptions through TarsidoGame::Iap, applies what they give
// through RewardService, records owned products and subscription periods in the save, restores earlier purchases,
// tells the player the outcome in the message pop-up and announces it through static events. It registers itself
// with DependencyResolver when created; callers look it up there.
//
// One purchase or restore runs at a time; one started meanwhile is refused as still pending. A purchase grants the
// product the store's answer names, and a paid order that no purchase awaits (the game was closed after paying) is
// granted when it arrives, once. Subscriptions run SUBSCRIPTION_DAYS a period and follow the store's own status at
// start and whenever the game comes back to the front. Main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "services/core/modules/ModuleRecords.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lorimend {

class AudioManager;
class CurrencyManager;
class LocalizationManager;
class UserDataManager;

class IAPManager final : public Component {
 public:
  // Each carries the local product id, OnPurchaseError the error message.
  // After a pack's grants are applied, bought or restored.
  static inline Signal<const std::string&> OnPackPurchased;
  // After a new subscription period is recorded.
  static inline Signal<const std::string&> OnSubscriptionPurchased;
  // When the store reports a subscription's period running past the saved one by more than RENEWAL_MARGIN_SECONDS.
  static inline Signal<const std::string&> OnSubscriptionRenewed;
  // When a subscription active at the previous benefits refresh is no longer active.
  static inline Signal<const std::string&> OnSubscriptionRemoved;
  // With every logged error of a flow.
  static inline Signal<const std::string&> OnPurchaseError;

  static constexpr std::string_view CATALOG_MISSING = "IAP catalog not available from Containers";
  static constexpr std::string_view PURCHASE_FAILED = "purchase failed";
  // The reason of a flow refused because another is under way, as the purchase module words it.
  static constexpr std::string_view FLOW_PENDING = "ExistingPurchasePending";
  // How often, a second apart, a restore looks for ad removal to arrive.
  static constexpr int RESTORE_POLLS = 4;
  static constexpr double RESTORE_POLL_SECONDS = 1;
  // How far the store's expiry must pass the saved one to count as a renewal: the store dates a new period from its
  // own clock, a little after the game's.
  static constexpr int64_t RENEWAL_MARGIN_SECONDS = 24LL * 60 * 60;

  // The settings section of the two pages' addresses.
  static constexpr std::string_view PAGES_SECTION = "purchase_pages";

  // ---- Settings of the build: the store's subscription-management page and the policy page.
  std::string subscriptionStorePageUrl;
  std::string privacyPolicyUrl;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("subscriptionStorePageUrl", subscriptionStorePageUrl);
    v("privacyPolicyUrl", privacyPolicyUrl);
  }

  // Each flow starts at once and ends on its own.
  void PurchasePack(std::string localId);
  void PurchaseSubscription(std::string localId);
  void RestorePurchases();
  // The restore button's name for the same flow.
  void RestorePurchasesiOS() { RestorePurchases(); }
  // Whether a purchase or restore is under way.
  bool IsBusy() const { return _flowRunning; }

  // False until the save manager has been resolved once before the first frame.
  bool IsAdRemoved();
  bool IsSubscriptionActive(std::string_view localId);
  bool IsSubscriptionAutoRenewing(std::string_view localId);
  // When the saved period ends, a moment in UTC that a display turns into the device's local time; none without a
  // catalog row, save manager or record, or for an expiry of 0 or below.
  std::optional<std::chrono::sys_seconds> GetSubscriptionExpiry(std::string_view localId);
  bool IsTimerRemovedBySubscription() const { return false; }
  // Recomputes which subscriptions are active, raises OnSubscriptionRemoved for those that ended, and sets ad
  // removal by subscription.
  void RefreshSubscriptionBenefits();
  // Brings each subscription's saved period in line with the store's reliable status, then refreshes the benefits.
  void SyncSubscriptionsWithStore();

  // The store's price text, else the catalog's default price as "$0.00"; empty for a product without a row.
  std::string GetLocalizedPrice(std::string_view localId);
  // The catalog's default price as "$0.00"; empty for a product without a row.
  static std::string DefaultPrice(std::string_view localId);
  void OpenSubscriptionStorePage();
  void OpenPrivacyPolicyPage();
  // The policy page serves as the terms too.
  void OpenTermsOfUse();

  // Whether a store failure reason means the product is already owned: "duplicate", "alreadyowned", or "already"
  // and "own" as words of their own, in any letter case.
  static bool IsAlreadyOwned(std::string_view reason);
  // The key of the pop-up text for a failure reason; none for an empty reason.
  static std::optional<std::string_view> FailureMessageKey(std::string_view reason);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void ResolveDependencies();
  // Once the service modules run: deliveries nobody awaits are granted, and subscriptions follow the store.
  void ServicesReady();
  bool ValidateReady();
  bool TryBeginFlow();
  Task<> PackFlow(std::string localId);
  Task<> SubscriptionFlow(std::string localId);
  Task<> RestoreFlow();
  // The local id the result names, else the one asked for.
  static std::string PurchasedLocalId(const services::PurchaseResult& result, const std::string& asked);
  void GrantDelivery(const services::PurchaseResult& delivery);
  // Applies a paid order and then lets the purchase module confirm it.
  void GrantPaid(const std::string& localId, const std::string& transactionId);
  void ProcessPackPurchase(const std::string& localId, bool isRestore);
  void ApplyPackEffects(const std::string& localId, bool isRestore);
  void ProcessSubscriptionPurchase(const std::string& localId, bool isRestore);
  void RestoreOwnedProducts();
  void HandleRestoreFinished(bool success);
  void HandlePurchaseFailed(std::string_view reason);
  void RaiseError(std::string_view message);
  void ShowPopup(std::string_view description);
  void ShowSuccessPopup(std::string_view productName);
  void ShowSubscriptionPopup(std::string_view subscriptionName);
  void ShowFailurePopup(std::string_view reason);
  std::string GetFriendlyFailureMessage(std::string_view reason);
  std::string GetPackDisplayName(std::string_view localId);
  std::string GetSubscriptionDisplayName(std::string_view localId);
  std::string Loc(std::string_view key);
  std::string LocFormat(std::string_view key, std::string_view argument);

  Ref<UserDataManager> _userDataManager;
  Ref<CurrencyManager> _currencyManager;
  Ref<AudioManager> _audioManager;
  Ref<LocalizationManager> _loc;
  bool _resolved = false;
  bool _flowRunning = false;
  // Local ids active at the previous benefits refresh; never saved.
  std::set<std::string, std::less<>> _previouslyActiveSubs;
};

}  // namespace lorimend
