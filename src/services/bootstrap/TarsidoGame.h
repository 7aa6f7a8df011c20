#pragma once
// The game's only door to the service modules. Each operation forwards to the module in the matching registry slot,
// read at the moment of the call; when the slot is empty (the module is switched off, its settings are missing, or
// start-up has not reached it yet) the operation answers with a fixed fallback instead, so the game never tests for
// modules and keeps working without ads, purchases or analytics. A module's own failures pass through unchanged.
//
// A task handed out keeps its module alive until it ends, even when the registry is shut down meanwhile.
// Main thread only.

#include "services/bootstrap/IapCatalog.h"
#include "services/core/modules/IUaModule.h"
#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ModuleRecords.h"
#include "services/core/modules/ParameterMap.h"

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

class TarsidoGame {
 public:
  TarsidoGame() = delete;

  // True once the bootstrap has finished; it never turns false again.
  static bool IsReady();
  // Raised once, when the services become ready; a handler connected later is never called, so test IsReady first.
  // A handler that throws is logged, and the others are still called.
  [[nodiscard]] static ScopedConnection OnReady(const std::function<void()>& handler);
  // The bootstrap's last step; also hands a kept deep-link handler to the attribution module.
  static void NotifyReady();

  class Ads {
   public:
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    // False without an ads module.
    static Task<bool> ShowInterstitialAsync(std::string placement);
    // Whether the reward was granted; false without an ads module.
    static Task<bool> ShowRewardedAsync(std::string placement);
    // The banner keeps the position it was loaded with; this one is not passed on.
    static void ShowBanner(BannerPosition position);
    static void HideBanner();
    static Task<> LoadInterstitialAsync();
    static Task<> LoadRewardedAsync();
    static Task<> LoadBannerAsync(BannerPosition position);
  };

  // Remote configuration; without a module every getter answers its default.
  class Config {
   public:
    // The default also when the module answers none.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static int GetInt(std::string_view key, int defaultValue);
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool HasKey(std::string_view key);
    static Task<bool> FetchAsync();
    // Without a module the handler is dropped.
    [[nodiscard]] static ScopedConnection OnFetched(const std::function<void()>& handler);
  };

  class Consent {
   public:
    static services::AttStatus AttStatus();
    static services::GdprStatus GdprStatus();
    static Task<services::AttStatus> RequestAttAsync(int timeoutSeconds);
    static Task<services::GdprStatus> RequestGdprAsync();
    static Task<services::GdprStatus> RequestUsercentricsAsync();
    static Task<services::GdprStatus> ShowConsentSettingsAsync();
    static Task<> RunConsentFlowAsync();
    static void ShowPrivacyPolicy(std::string_view url);
    // Without a module the handler is dropped.
    [[nodiscard]] static ScopedConnection OnConsentChanged(const std::function<void()>& handler);
  };

  class Iap {
   public:
    // The product catalog of the settings, or null.
    static const IapCatalog* Catalog();
    // The bootstrap's.
    static void SetCatalog(std::optional<IapCatalog> catalog);
    // Whether the purchase module is ready.
    static bool IsReady();
    static Task<> InitializeCatalogAsync(std::vector<ProductDefinition> catalog);
    // Without a module: a failure for the product with the reason "iap-not-initialized".
    static Task<PurchaseResult> PurchaseAsync(std::string productId);
    static Task<bool> RestorePurchasesAsync();
    static bool IsSubscribed(std::string_view productId);
    static bool IsPurchased(std::string_view productId);
    // Without a module: false, and a status of the product with every flag off and no expiry.
    static bool TryGetSubscriptionStatus(std::string_view productId, SubscriptionStatus& status);
    static std::optional<std::string> GetLocalizedPrice(std::string_view productId);
    // Paid deliveries that no purchase awaits, such as an order paid just before the game was killed; those that
    // came before the handler are handed to it at once. Grant each and call MarkGranted with its transaction id.
    // Without a module the handler is dropped.
    [[nodiscard]] static ScopedConnection OnUnclaimedDelivery(
        const std::function<void(const PurchaseResult&)>& handler);
    // Call once the grant of a delivered purchase, awaited or not, is written into the preference store, unflushed:
    // the grant and the record of the transaction id are committed together, and only then is the order confirmed
    // with the store, so a kill at any instant neither loses the order nor grants it twice.
    static void MarkGranted(std::string_view transactionId);
  };

  // Progression reports. Levels also reach analytics and attribution, a level without a name as "level_" and its
  // number in at least three digits; score, world and reason reach only the progression module.
  class GameAnalytics {
   public:
    static void LevelStart(int level, std::string_view world, std::optional<std::string_view> levelName);
    static void LevelComplete(int level, int score, std::string_view world, std::optional<std::string_view> levelName);
    static void LevelFailed(int level, std::string_view failReason, std::string_view world,
                            std::optional<std::string_view> levelName);
    static void ResourceAcquired(std::string_view currency, std::string_view source, double amount,
                                 std::string_view itemType, std::string_view itemId);
    static void ResourceSpent(std::string_view currency, std::string_view sink, double amount,
                              std::string_view itemType, std::string_view itemId);
    static void DesignEvent(std::string_view eventId, double value);
    static void ErrorEvent(ErrorSeverity severity, std::string_view message);
  };

  // Attribution and the player's identity.
  class Ua {
   public:
    // To attribution, then to analytics.
    static void SetUserId(std::string_view userId);
    // To analytics only.
    static void SetUserProperty(std::string_view key, std::string_view value);
    static void LogCustomEvent(std::string_view eventName, const ParameterMap& parameters);
    // Without an attribution module the handler is kept, the latest one only, and handed to the module as soon as
    // one is registered (or by HandOverDeepLinkHandler or NotifyReady); the module holds the links resolved meanwhile.
    static void RegisterDeepLinkHandler(IUaModule::DeepLinkHandler handler);
    // Hands a kept handler to the attribution module now in the registry; without one it stays kept.
    static void HandOverDeepLinkHandler();
    static void UpdateSkanConversionValue(int fineValue, SkanCoarseValue coarseValue, bool lockWindow);
  };

  // Start-up and commerce reports, each sent to every module concerned that is there.
  class Events {
   public:
    static void SessionStart();
    // Once per installation.
    static void FirstOpen();
    static void IapInitiated(std::string_view productId);
    static void RewardedAdComplete(std::string_view placement);
    static void Purchase(std::string_view productId, double revenueUsd, int quantity);
    // A free trial reports no revenue.
    static void Subscribe(std::string_view productId, double revenueUsd, bool isFreeTrial);

   private:
    static void UA(std::string_view name, const ParameterMap& parameters);
    static ParameterMap P(std::string_view key, ParameterValue value);
  };
};

}  // namespace lorimend::services
