#include "services/analytics/ProductAnalyticsModule.h"

#include "services/analytics/ProductAnalyticsDependencies.h"
#include "services/analytics/VendorParameters.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/AnalyticsEventMapping.h"
#include "services/core/modules/RevenueReportingGate.h"

#include "engine/core/Format.h"
#include "vendors/ProductAnalytics.h"
#include "vendors/Vendors.h"

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = ProductAnalyticsModule::NAME;
constexpr std::string_view USD = "USD";
constexpr std::string_view AD_IMPRESSION_SOURCE = "ad_impression";
constexpr std::string_view AD_PLATFORM = "AdNetwork";
constexpr int REVENUE_DECIMALS = 2;

std::string_view Renamed(std::string_view name) {
  if (name == "rv_shown") return "tarsido_rv_shown";
  if (name == "int_shown") return "tarsido_int_shown";
  return name;
}

std::string TextAt(const ParameterMap& parameters, std::string_view key) {
  const ParameterValue* value = parameters.Find(key);
  return value ? TextOf(*value) : std::string();
}

}  // namespace

Task<> ProductAnalyticsModule::InitializeAsync() {
  if (!co_await ProductAnalyticsDependenciesAvailable(TAG)) co_return;
  Vendor<ProductAnalytics>::Get()->SetAnalyticsCollectionEnabled(true);
  _consentBridge.emplace(TAG, _consent, [](AttStatus, GdprStatus gdpr) {
    bool granted = AnalyticsConsentBridge::Holds(gdpr);
    ConsentStatus status = granted ? ConsentStatus::Granted : ConsentStatus::Denied;
    if (ProductAnalytics* analytics = Vendor<ProductAnalytics>::Get()) {
      analytics->SetConsent({{ConsentType::AnalyticsStorage, status},
                             {ConsentType::AdStorage, status},
                             {ConsentType::AdUserData, status},
                             {ConsentType::AdPersonalization, status}});
    }
    TarsidoLog::Info(TAG, "SetConsent(all={}) (Gdpr={})", granted ? "Granted" : "Denied", NameOf(gdpr));
  });
  _consentBridge->Subscribe();
  _isReady = true;
}

void ProductAnalyticsModule::Shutdown() {
  _isReady = false;
  if (_consentBridge) _consentBridge->Dispose();
  _consentBridge.reset();
}

void ProductAnalyticsModule::LogEvent(std::string_view name, const ParameterMap& parameters) {
  ProductAnalytics* service = Vendor<ProductAnalytics>::Get();
  if (!_isReady || !service) return;
  if (parameters.Empty())
    service->LogEvent(Renamed(name));
  else
    service->LogEvent(Renamed(name), ToAnalyticsParameters(parameters));
}

void ProductAnalyticsModule::LogEventTo(std::string_view moduleName, std::string_view name,
                                        const ParameterMap& parameters) {
  if (moduleName == NAME) LogEvent(name, parameters);
}

void ProductAnalyticsModule::LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) {
  if (source == AD_IMPRESSION_SOURCE) {
    ProductAnalytics* service = Vendor<ProductAnalytics>::Get();
    if (!_isReady || !service) return;
    service->LogEvent("ad_impression", {{"ad_platform", std::string(AD_PLATFORM)},
                                        {"ad_source", TextAt(parameters, "ad_network")},
                                        {"ad_format", TextAt(parameters, "ad_format")},
                                        {"value", amountUsd},
                                        {"currency", std::string(USD)},
                                        {"placement", TextAt(parameters, "placement")},
                                        {"creative_id", TextAt(parameters, "creative_id")}});
    return;
  }
  if (!RevenueReportingGate::IsEnabled(RevenueTarget::ProductAnalytics)) {
    TarsidoLog::Info(TAG, "Revenue reporting disabled (QA): {} ${}", source, FixedText(amountUsd, REVENUE_DECIMALS));
    return;
  }
  ParameterMap revenue = parameters;
  revenue.Set("value", amountUsd);
  revenue.Set("currency", USD);
  revenue.Set("revenue_source", source);
  LogEvent("revenue", revenue);
}

void ProductAnalyticsModule::LogAdImpression(const AdImpressionEvent& adImpression) {
  AnalyticsEventMapping::LogAdImpression(*this, adImpression);
}

void ProductAnalyticsModule::LogPurchase(const IapPurchasedEvent& purchase) {
  AnalyticsEventMapping::LogPurchase(*this, purchase);
}

void ProductAnalyticsModule::SetUserProperty(std::string_view key, std::string_view value) {
  ProductAnalytics* service = Vendor<ProductAnalytics>::Get();
  if (_isReady && service) service->SetUserProperty(key, value);
}

void ProductAnalyticsModule::SetUserId(std::string_view userId) {
  ProductAnalytics* service = Vendor<ProductAnalytics>::Get();
  if (_isReady && service) service->SetUserId(userId);
}

}  // namespace lorimend::services
