#pragma once
// The authors' settings of the service modules' start-up: which modules and backends run, and the settings of each.
// Shipped as the settings section "bootstrap", which holds the switches and names the sections that hold the other
// settings (the log switches, attribution, ads, the ad network, the consent flow and the product catalog); a name
// left empty, or naming no section, leaves those settings unassigned.

#include "services/ads/AdNetworkConfig.h"
#include "services/ads/AdsConfig.h"
#include "services/attribution/AttributionConfig.h"
#include "services/bootstrap/IapCatalog.h"
#include "services/consent/ConsentFlowConfig.h"
#include "services/core/logging/TarsidoLogConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorimend::services {

struct TarsidoBootstrapConfig {
  static constexpr std::string_view SETTINGS_SECTION = "bootstrap";

  // The settings sections the other settings are read from.
  struct Sections {
    std::string logConfig;
    std::string attributionConfig;
    std::string adsConfig;
    std::string adNetworkConfig;
    std::string consentFlowConfig;
    std::string iapCatalog;

    template <typename Visitor>
    void Fields(Visitor& v) {
      v("logConfig", logConfig);
      v("attributionConfig", attributionConfig);
      v("adsConfig", adsConfig);
      v("adNetworkConfig", adNetworkConfig);
      v("consentFlowConfig", consentFlowConfig);
      v("iapCatalog", iapCatalog);
    }
  };

  // None: the log's built-in defaults hold.
  std::optional<TarsidoLogConfig> logConfig;
  // None: no attribution module.
  std::optional<AttributionConfig> attributionConfig;
  // None: no ads module.
  std::optional<AdsConfig> adsConfig;
  // The ad network adapter's settings; with ads settings but none of these, start-up fails.
  std::optional<AdNetworkConfig> adNetworkConfig;
  bool autoLoadInterstitial = true;
  bool autoLoadRewarded = true;
  // Backends of the analytics fan-out, beside the app-events one, which is always there.
  bool useProductAnalytics = false;
  bool useGameMetricsAnalytics = false;
  // Backends of the progression fan-out.
  bool useProductAnalyticsProgression = false;
  bool useGameMetricsProgression = false;
  // Sources of remote configuration, in priority order.
  bool useCloudRemoteConfig = false;
  bool useMetricsRemoteConfig = false;
  bool useJsonFallback = true;
  // None: the consent flow does not run by itself.
  std::optional<ConsentFlowConfig> consentFlowConfig;
  bool useIap = false;
  // Published to the game whether or not there is a purchase module.
  std::optional<IapCatalog> iapCatalog;

  Sections sections;

  // The shipped settings: the section "bootstrap" and the sections it names; none without that section.
  static std::optional<TarsidoBootstrapConfig> FromSettings();

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("sections", sections);
    v("autoLoadInterstitial", autoLoadInterstitial);
    v("autoLoadRewarded", autoLoadRewarded);
    v("useProductAnalytics", useProductAnalytics);
    v("useGameMetricsAnalytics", useGameMetricsAnalytics);
    v("useProductAnalyticsProgression", useProductAnalyticsProgression);
    v("useGameMetricsProgression", useGameMetricsProgression);
    v("useCloudRemoteConfig", useCloudRemoteConfig);
    v("useMetricsRemoteConfig", useMetricsRemoteConfig);
    v("useJsonFallback", useJsonFallback);
    v("useIap", useIap);
  }
};

}  // namespace lorimend::services
