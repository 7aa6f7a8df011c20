/*
 * Runs start-up as a chain of coroutines: OnCreate starts InitializeAsync, which passes the
 * settings to Start and logs whatever that throws. Start registers the consent module, waits for
 * the consent flow or its time limit, registers what the Build functions make, and only then has
 * the registry initialise. Some Build functions fetch the consent module back from the registry,
 * so it must be registered before they are called. The static _instance decides which bootstrap
 * owns the registry and may shut it down.
 */
#include "services/bootstrap/TarsidoBootstrap.h"

#include "services/ads/AdNetworkAdProvider.h"
#include "services/ads/NullAdProvider.h"
#include "services/ads/TarsidoAdsModule.h"
#include "services/analytics/AppEventsAnalyticsModule.h"
#include "services/analytics/CompositeAnalyticsModule.h"
#include "services/analytics/CompositeGameAnalyticsModule.h"
#include "services/analytics/GameMetricsAnalyticsModule.h"
#include "services/analytics/GameMetricsProgressionModule.h"
#include "services/analytics/ProductAnalyticsModule.h"
#include "services/analytics/ProductAnalyticsProgressionModule.h"
#include "services/attribution/AttributionModule.h"
#include "services/attribution/SdkMilestones.h"
#include "services/bootstrap/PlayerStatsTracker.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/consent/TarsidoConsentModule.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/iap/NullIapProvider.h"
#include "services/iap/StorePurchaseProvider.h"
#include "services/iap/TarsidoIapModule.h"
#include "services/remoteconfig/CloudRemoteConfigModule.h"
#include "services/remoteconfig/CompositeRemoteConfigModule.h"
#include "services/remoteconfig/JsonFileRemoteConfigModule.h"
#include "services/remoteconfig/MetricsRemoteConfigModule.h"

#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "vendors/AdNetwork.h"
#include "vendors/AppStore.h"
#include "vendors/GameMetrics.h"
#include "vendors/RemoteConfigService.h"
#include "vendors/Vendors.h"

#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

namespace lorimend::services {
namespace {

// The flow's place in the WhenAny call of RunConsentFlow, whose result is the index of the task
// that ended first; the two must change together.
constexpr size_t CONSENT_FLOW = 0;

std::string_view NameOf(CmpKind kind) { return kind == CmpKind::SystemDialog ? "SystemDialog" : "ConsentPlatform"; }

// Counted in game time, so a paused game does not run out of time for the player's answer.
Task<> GameTimeLimit(double seconds) { co_await Seconds(seconds); }

// The consent flow belongs to the process rather than to the bootstrap: it is never stopped, and a player's late
// answer still counts. Never destroyed, like the vendor clients it waits on, so that a flow still waiting for the
// player when the process ends stays held to the end.
Task<>& ProcessConsentFlow() {
  static auto* flow = new Task<>();
  return *flow;
}

}  // namespace

void TarsidoBootstrap::OnCreate() {
  // A second bootstrap returns before it claims _instance, so its own OnDestroy finds another
  // owner there and does not shut the registry down. Its whole node goes, along with anything else
  // placed on it.
  if (_instance && _instance.Get() != this) {
    GetNode().Destroy();
    return;
  }
  _instance = *this;
  SceneManager::Get().KeepAcrossScenes(GetNode());
  // Not awaited: start-up runs on by itself and handles its own failures; it ends with this component.
  static_cast<void>(Run(InitializeAsync()));
}

void TarsidoBootstrap::OnDestroy() {
  if (_instance.Get() != this) return;
  TarsidoSDK::Shutdown();
  // Cleared so that a bootstrap created later can claim the place and start the services again.
  _instance = nullptr;
}

Task<> TarsidoBootstrap::InitializeAsync() {
  if (!_config) {
    TarsidoLog::Error(TAG,
                      "TarsidoBootstrapConfig not assigned. Assign via Tarsido > Create Config > Bootstrap Config.");
    co_return;
  }
  try {
    // An exception from any step skips all the steps after it, NotifyReady included. Modules
    // registered up to that point stay registered until OnDestroy shuts the registry down.
    co_await Start(*_config);
  } catch (...) {
    TarsidoLog::Error(TAG, "Initialization failed: {}", DescribeError(std::current_exception()));
  }
}

// The settings are taken by value because a coroutine keeps its value parameters in its own frame,
// where they outlast every suspension; a reference would depend on the caller's object.
Task<> TarsidoBootstrap::Start(TarsidoBootstrapConfig config) {
  TarsidoLog::Configure(config.logConfig);
  // Attached before any module is registered, so that ad and purchase payloads published during
  // start-up are counted as well.
  PlayerStatsTracker::Subscribe();

  auto consent = std::make_shared<TarsidoConsentModule>(config.consentFlowConfig);
  TarsidoSDK::Register(consent);
  // Initialised by hand, ahead of the registry's own pass, because the consent flow below runs on
  // this module before the others are even built.
  co_await consent->InitializeAsync();
  if (config.consentFlowConfig) {
    co_await RunConsentFlow(consent, *config.consentFlowConfig);
    if (_quitting) co_return;
  } else {
    TarsidoLog::Warn(TAG,
                     "TarsidoBootstrapConfig.ConsentFlowConfig is not assigned — the consent flow will NOT run "
                     "automatically and no popup will show. Assign one (Tarsido > Create Config > Consent Flow Config) "
                     "to enable it, or call TarsidoGame.Consent.RunConsentFlowAsync() manually.");
  }

  if (config.attributionConfig) {
    TarsidoSDK::Register(std::make_shared<AttributionModule>(*config.attributionConfig, consent));
  } else {
    TarsidoLog::Warn(TAG, "AttributionConfig not assigned — UA module skipped. Attribution will not work.");
  }
  TarsidoSDK::Register(BuildSdkAnalytics(config));
  // Null means that no backend is switched on; nothing is registered then, and start-up goes on
  // without the module. The remote configuration below follows the same rule.
  if (auto progression = BuildGameAnalytics(config)) TarsidoSDK::Register(std::move(progression));
  if (auto remoteConfig = BuildRemoteConfig(config)) TarsidoSDK::Register(std::move(remoteConfig));
  if (config.adsConfig) {
    TarsidoSDK::Register(std::make_shared<TarsidoAdsModule>(*config.adsConfig, BuildAdProvider(config)));
  } else {
    TarsidoLog::Warn(TAG, "AdsConfig not assigned — Ads module skipped.");
  }
  if (config.useIap) TarsidoSDK::Register(std::make_shared<TarsidoIapModule>(BuildIapProvider()));

  // Comes after the last Register call, so that this one pass covers all the modules chosen above.
  // The events and loads below need it finished.
  co_await TarsidoSDK::InitializeAsync();

  TarsidoGame::Events::SessionStart();
  // The mark is saved before the event is sent, so later launches send SessionStart alone.
  if (SdkMilestones::TryMarkFirstOpen()) TarsidoGame::Events::FirstOpen();
  if (TarsidoSDK::Ads()) {
    // Started but not awaited, so a slow or failing ad load does not hold back NotifyReady.
    if (config.autoLoadInterstitial) static_cast<void>(Run(TarsidoGame::Ads::LoadInterstitialAsync()));
    if (config.autoLoadRewarded) static_cast<void>(Run(TarsidoGame::Ads::LoadRewardedAsync()));
  }
  TarsidoGame::Iap::SetCatalog(config.iapCatalog);
  if (TarsidoSDK::Iap() && config.iapCatalog) {
    // Awaited, unlike the ad loads: the game hears that the services are ready only after this
    // call has finished, and an exception from it means NotifyReady is not reached.
    co_await TarsidoGame::Iap::InitializeCatalogAsync(config.iapCatalog->ToSdkCatalog());
  }
  TarsidoGame::NotifyReady();
}

Task<> TarsidoBootstrap::RunConsentFlow(std::shared_ptr<TarsidoConsentModule> consent, ConsentFlowConfig flowConfig) {
  if (flowConfig.verboseLogging) {
    TarsidoLog::Info(TAG,
                     "ConsentFlowConfig assigned (Cmp={}) — running RunConsentFlowAsync() before other modules "
                     "initialize.",
                     NameOf(flowConfig.cmp));
  }
  // Neither is stopped when the other ends first.
  Task<> flow = ProcessConsentFlow() = consent->RunConsentFlowAsync();
  // The limit runs under this component and stops with it, while the flow is held by the process.
  // With a limit of 20 seconds and an answer after 25, start-up goes on at 20 with the consent
  // state of that moment, and the flow still takes the answer at 25.
  Task<> limit = Run(GameTimeLimit(flowConfig.maxFlowTimeoutSeconds));
  size_t first = co_await WhenAny(flow, limit);
  // A limit that ends without running out was stopped with this bootstrap, which is going away.
  if (first != CONSENT_FLOW && !limit.Succeeded()) co_return;
  if (first != CONSENT_FLOW) {
    TarsidoLog::Warn(TAG, "Consent flow exceeded {}s — proceeding with current consent state.",
                     flowConfig.maxFlowTimeoutSeconds);
  } else if (flow.Failed()) {
    // The flow's error is read for the log and not rethrown, so a failed flow does not end
    // start-up; the other modules are still built, with the statuses logged here.
    TarsidoLog::Error(TAG, "Consent flow threw — proceeding with current consent state ({}/{}). Exception: {}",
                      services::NameOf(consent->AttStatus()), services::NameOf(consent->GdprStatus()),
                      DescribeError(flow.Core()->Error()));
  }
}

std::shared_ptr<IAnalyticsModule> TarsidoBootstrap::BuildSdkAnalytics(const TarsidoBootstrapConfig& config) {
  std::shared_ptr<IConsentModule> consent = TarsidoSDK::Consent();
  // The app-events backend is there whatever the settings say, so this list is never empty and the
  // function, unlike the two below, never returns null.
  std::vector<std::shared_ptr<IAnalyticsModule>> backends{std::make_shared<AppEventsAnalyticsModule>(consent)};
  if (config.useProductAnalytics) backends.push_back(std::make_shared<ProductAnalyticsModule>(consent));
  if (config.useGameMetricsAnalytics) backends.push_back(std::make_shared<GameMetricsAnalyticsModule>(consent));
  return std::make_shared<CompositeAnalyticsModule>(std::move(backends));
}

std::shared_ptr<IGameAnalyticsModule> TarsidoBootstrap::BuildGameAnalytics(const TarsidoBootstrapConfig& config) {
  std::vector<std::shared_ptr<IGameAnalyticsModule>> backends;
  if (config.useProductAnalyticsProgression) backends.push_back(std::make_shared<ProductAnalyticsProgressionModule>());
  if (config.useGameMetricsProgression) backends.push_back(std::make_shared<GameMetricsProgressionModule>());
  if (backends.empty()) return nullptr;
  return std::make_shared<CompositeGameAnalyticsModule>(std::move(backends));
}

std::shared_ptr<IRemoteConfigModule> TarsidoBootstrap::BuildRemoteConfig(const TarsidoBootstrapConfig& config) {
  // Sources are added in a fixed order: cloud, metrics, then the JSON file. One that is switched
  // on but absent from the build costs only itself: with cloud absent and the JSON fallback on,
  // the composite holds just the file source. If no source is left, the result is null.
  std::vector<std::shared_ptr<IRemoteConfigModule>> providers;
  if (config.useCloudRemoteConfig) {
    if (RemoteConfigService* service = Vendor<RemoteConfigService>::Get()) {
      providers.push_back(std::make_shared<CloudRemoteConfigModule>(*service));
    } else {
      TarsidoLog::Warn(TAG, "The remote-configuration service is not part of this build — its source is skipped.");
    }
  }
  if (config.useMetricsRemoteConfig) {
    if (GameMetrics* service = Vendor<GameMetrics>::Get()) {
      providers.push_back(std::make_shared<MetricsRemoteConfigModule>(*service));
    } else {
      TarsidoLog::Warn(TAG, "The game-metrics service is not part of this build — its remote configs are skipped.");
    }
  }
  if (config.useJsonFallback) {
    providers.push_back(
        std::make_shared<JsonFileRemoteConfigModule>(std::string(JsonFileRemoteConfigModule::DEFAULT_FILE)));
  }
  if (providers.empty()) return nullptr;
  return std::make_shared<CompositeRemoteConfigModule>(std::move(providers));
}

std::unique_ptr<IAdProvider> TarsidoBootstrap::BuildAdProvider(const TarsidoBootstrapConfig& config) {
  // Reached only when the ads settings are assigned. Ads without network settings count as a
  // configuration error: the exception leaves Start before the registry initialises, so the whole
  // start-up ends, not just the ads.
  if (!config.adNetworkConfig) throw std::invalid_argument("config: AdNetworkConfig is not assigned.");
  AdNetwork* network = Vendor<AdNetwork>::Get();
  // A build without the ad network still gets an ads module, backed by the null provider, so
  // TarsidoSDK::Ads() does not depend on the vendor being present.
  if (!network) return std::make_unique<NullAdProvider>();
  return std::make_unique<AdNetworkAdProvider>(*config.adNetworkConfig, TarsidoSDK::Consent(), *network);
}

std::unique_ptr<IIapProvider> TarsidoBootstrap::BuildIapProvider() {
  AppStore* store = Vendor<AppStore>::Get();
  // Same fallback as for ads: useIap alone decides whether the purchase module is registered, and
  // the store's presence decides which provider it gets.
  if (!store) return std::make_unique<NullIapProvider>();
  return std::make_unique<StorePurchaseProvider>(*store);
}

}  // namespace lorimend::services
