/*
 * Forwards events and revenue to the app-events service once _isReady is set. Initialisation
 * reaches BecomeReady directly when the service is already up, otherwise from the service's
 * callback; there consent is applied, the app is activated and only then is the flag set.
 * Impressions and purchases are passed to the shared mapping with this module as the target.
 */
#include "services/analytics/AppEventsAnalyticsModule.h"

#include "services/analytics/VendorParameters.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/AnalyticsEventMapping.h"

#include "vendors/AppEvents.h"
#include "vendors/Vendors.h"

#include <algorithm>
#include <array>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = AppEventsAnalyticsModule::NAME;
constexpr std::string_view USD = "USD";
constexpr std::string_view AD_IMPRESSION_SOURCE = "ad_impression";

// Reported to this service by other means, or not wanted there at all.
constexpr std::array<std::string_view, 13> DROPPED_EVENTS{
    "level_start",    "level_end",         "level_end_3", "level_end_5",  "level_end_10", "level_end_15",
    "tutorial_begin", "tutorial_complete", "ad_click",    "rv_completed", "int_shown",    "fb_mobile_start_trial",
    "fb_iap_custom"};

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

Task<> AppEventsAnalyticsModule::InitializeAsync() {
  AppEvents* service = Vendor<AppEvents>::Get();
  if (!service) {
    TarsidoLog::Warn(TAG, "App events service is not part of this build; nothing is sent.");
    // The task still completes normally, but _isReady stays false, so later events and revenue are
    // dropped without another warning.
    co_return;
  }
  if (service->IsInitialized()) {
    BecomeReady();
    co_return;
  }
  // A strong pointer in the callback would keep the module alive for as long as the service holds
  // the callback. If no shared_ptr owns the module, this weak pointer is empty and the callback
  // does nothing.
  std::weak_ptr<AppEventsAnalyticsModule> weak = weak_from_this();
  service->Initialize([weak] {
    auto self = weak.lock();
    if (!self) return;
    self->BecomeReady();
    TarsidoLog::Info(TAG, "App events SDK initialized.");
  });
}

void AppEventsAnalyticsModule::BecomeReady() {
  AppEvents* service = Vendor<AppEvents>::Get();
  if (!service) return;
  // The player's answer is applied before the activation, so that an install that refused collection reports
  // nothing at all.
  _consentBridge.emplace(TAG, _consent, [](AttStatus att, GdprStatus gdpr) {
    // Only the GDPR answer decides; the ATT status is just logged.
    bool collect = AnalyticsConsentBridge::Holds(gdpr);
    if (AppEvents* events = Vendor<AppEvents>::Get()) events->SetAutoLogAppEventsEnabled(collect);
    TarsidoLog::Info(TAG, "ATT={} Gdpr={} -> AutoLogAppEvents={}", NameOf(att), NameOf(gdpr), TrueFalse(collect));
  });
  // Subscribe applies the module's current answer before it returns, so it has to stay above
  // ActivateApp. Without a consent module nothing is applied until a change is published.
  _consentBridge->Subscribe();
  service->ActivateApp();
  _isReady = true;
}

void AppEventsAnalyticsModule::Shutdown() {
  _isReady = false;
  if (_consentBridge) _consentBridge->Dispose();
  _consentBridge.reset();
}

void AppEventsAnalyticsModule::LogEvent(std::string_view name, const ParameterMap& parameters) {
  AppEvents* service = Vendor<AppEvents>::Get();
  if (!_isReady || !service) return;
  // The whole name must match, case included: level_end_5 is dropped, level_end_20 would be sent.
  if (std::ranges::find(DROPPED_EVENTS, name) != DROPPED_EVENTS.end()) return;
  service->LogAppEvent(name, std::nullopt, ToVendorParameters(parameters));
}

void AppEventsAnalyticsModule::LogEventTo(std::string_view moduleName, std::string_view name,
                                          const ParameterMap& parameters) {
  if (moduleName == NAME) LogEvent(name, parameters);
}

void AppEventsAnalyticsModule::LogRevenue(double amountUsd, std::string_view source, const ParameterMap& parameters) {
  AppEvents* service = Vendor<AppEvents>::Get();
  if (!_isReady || !service || source == AD_IMPRESSION_SOURCE) return;
  auto amount = static_cast<float>(amountUsd);
  // A purchase of 4.99 is logged as a purchase in USD; subscription_renew with 4.99 becomes an app
  // event of that name with value 4.99. The drop list is not consulted for revenue.
  if (source == "purchase" || source == "subscribe")
    service->LogPurchase(amount, USD, ToVendorParameters(parameters));
  else
    service->LogAppEvent(source, amount, ToVendorParameters(parameters));
}

void AppEventsAnalyticsModule::LogAdImpression(const AdImpressionEvent& adImpression) {
  AnalyticsEventMapping::LogAdImpression(*this, adImpression);
}

void AppEventsAnalyticsModule::LogPurchase(const IapPurchasedEvent& purchase) {
  AnalyticsEventMapping::LogPurchase(*this, purchase);
}

}  // namespace lorimend::services
