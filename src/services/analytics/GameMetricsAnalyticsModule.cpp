/*
 * Reports revenue to the game-metrics service as business events. Initialisation starts the
 * service, applies consent, subscribes the impression-revenue bridge if there is one, and then
 * sets _isReady, which LogRevenue and SetUserProperty check. LogRevenue chooses its path by the
 * source text; impressions and purchases are first passed to the shared mapping with this module
 * as the target.
 */
#include "services/analytics/GameMetricsAnalyticsModule.h"

#include "services/analytics/ImpressionRevenueRegistry.h"
#include "services/analytics/VendorParameters.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/AnalyticsEventMapping.h"
#include "services/core/modules/RevenueReportingGate.h"

#include "engine/core/Format.h"
#include "vendors/GameMetrics.h"
#include "vendors/Vendors.h"

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = GameMetricsAnalyticsModule::NAME;
constexpr std::string_view USD = "USD";
constexpr std::string_view AD_IMPRESSION_SOURCE = "ad_impression";
constexpr double CENTS_PER_DOLLAR = 100;
constexpr int REVENUE_DECIMALS = 2;

// What was bought: the product, else the ad format, else a generic item.
std::string ItemId(const ParameterMap& parameters) {
  // The first key present decides, even when its text is empty: an empty product_id gives item and
  // ad_format is not tried.
  if (const ParameterValue* product = parameters.Find("product_id")) {
    std::string text = TextOf(*product);
    return text.empty() ? "item" : text;
  }
  if (const ParameterValue* format = parameters.Find("ad_format")) {
    std::string text = TextOf(*format);
    return text.empty() ? "ad" : text;
  }
  return "item";
}

}  // namespace

Task<> GameMetricsAnalyticsModule::InitializeAsync() {
  GameMetrics* service = Vendor<GameMetrics>::Get();
  if (!service) {
    TarsidoLog::Warn(TAG, "Game metrics service is not part of this build; nothing is sent.");
    co_return;
  }
  // No callback is awaited, unlike in the app-events backend: the service counts as started once
  // this returns.
  service->Initialize();
  _consentBridge.emplace(TAG, _consent, [](AttStatus, GdprStatus gdpr) {
    bool submit = AnalyticsConsentBridge::Holds(gdpr);
    if (GameMetrics* metrics = Vendor<GameMetrics>::Get()) metrics->SetEnabledEventSubmission(submit);
    TarsidoLog::Info(TAG, "SetEnabledEventSubmission({}) (Gdpr={})", submit ? "True" : "False", NameOf(gdpr));
  });
  // With a consent module, its current answer is applied here, before the impression bridge is
  // subscribed on the next line.
  _consentBridge->Subscribe();
  if (auto bridge = ImpressionRevenueRegistry::AdNetwork()) bridge->SubscribeMaxImpressions();
  _isReady = true;
}

void GameMetricsAnalyticsModule::Shutdown() {
  _isReady = false;
  if (_consentBridge) _consentBridge->Dispose();
  _consentBridge.reset();
}

void GameMetricsAnalyticsModule::LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) {
  GameMetrics* service = Vendor<GameMetrics>::Get();
  if (!_isReady || !service) return;
  bool impression = source == AD_IMPRESSION_SOURCE;
  if (!impression && !RevenueReportingGate::IsEnabled(RevenueTarget::GameMetrics)) {
    TarsidoLog::Info(TAG, "Revenue reporting disabled (QA): {} ${}", source, FixedText(amountUsd, REVENUE_DECIMALS));
    return;
  }
  // The bridge already covers this impression; sending it here as well would count it twice.
  if (impression && ImpressionRevenueRegistry::AdNetwork()) return;
  // An empty source changes only the item type; the last argument below still receives it empty.
  std::string_view itemType = source.empty() ? std::string_view("unknown") : source;
  // Rounding matters because dollar amounts are binary fractions: 19.99 * 100 comes out just under
  // 1999, and cutting it off would send 1998 cents.
  service->AddBusinessEvent(USD, SaturatingInt(RoundHalfEven(amountUsd * CENTS_PER_DOLLAR)), itemType,
                            ItemId(parameters), source);
}

void GameMetricsAnalyticsModule::LogAdImpression(const AdImpressionEvent& adImpression) {
  AnalyticsEventMapping::LogAdImpression(*this, adImpression);
}

void GameMetricsAnalyticsModule::LogPurchase(const IapPurchasedEvent& purchase) {
  AnalyticsEventMapping::LogPurchase(*this, purchase);
}

void GameMetricsAnalyticsModule::SetUserProperty(std::string_view, std::string_view value) {
  GameMetrics* service = Vendor<GameMetrics>::Get();
  // Keys are not told apart, so two different properties set in turn both go to this one
  // dimension.
  if (_isReady && service) service->SetCustomDimension01(value);
}

}  // namespace lorimend::services
