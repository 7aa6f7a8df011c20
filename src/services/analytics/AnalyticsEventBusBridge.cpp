/*
 * Subscribes one handler per payload type and turns what arrives into analytics calls. Handlers
 * refer to the analytics target directly, not to the bridge, and their subscriptions gather in
 * _subs until Dispose ends them together. Impressions and purchases go to their dedicated calls,
 * renewals are logged as revenue, and the rest become named events.
 */
#include "services/analytics/AnalyticsEventBusBridge.h"

#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"

namespace lorimend::services {
namespace {

constexpr std::string_view APP_EVENTS_BACKEND = "AppEvents";
constexpr std::string_view USD = "USD";

}  // namespace

// Call Dispose before subscribing again: this only appends, so a second set of handlers would
// report each payload twice.
void AnalyticsEventBusBridge::Subscribe() {
  IEventBus& bus = TarsidoSDK::EventBus();
  IAnalyticsModule& analytics = _analytics;
  _subs.push_back(
      bus.Subscribe<AdImpressionEvent>([&analytics](const AdImpressionEvent& e) { analytics.LogAdImpression(e); }));
  _subs.push_back(bus.Subscribe<AdShownEvent>([&analytics](const AdShownEvent& e) {
    analytics.LogEvent(e.format == AdFormat::Rewarded ? "rv_shown" : "int_shown", {{"ad_placement", e.placement}});
  }));
  _subs.push_back(bus.Subscribe<AdClosedEvent>([&analytics](const AdClosedEvent& e) {
    // Only interstitials have a closing event; a rewarded ad that closes is not reported here.
    if (e.format == AdFormat::Interstitial) analytics.LogEvent("int_closed", {{"ad_placement", e.placement}});
  }));
  _subs.push_back(bus.Subscribe<AdFailedEvent>([&analytics](const AdFailedEvent& e) {
    // The placement key differs between events: failed and clicked ads use placement, while shown,
    // closed and rewarded ads use ad_placement.
    analytics.LogEvent("ad_failed", {{"ad_format", NameOf(e.format)},
                                     {"placement", e.placement},
                                     {"error_code", e.errorCode},
                                     {"error_message", e.errorMessage}});
  }));
  _subs.push_back(bus.Subscribe<AdClickedEvent>([&analytics](const AdClickedEvent& e) {
    analytics.LogEvent("ad_click", {{"ad_type", NameOf(e.format)}, {"placement", e.placement}});
  }));
  _subs.push_back(bus.Subscribe<AdRewardedEvent>([&analytics](const AdRewardedEvent& e) {
    analytics.LogEvent(
        "rv_completed",
        {{"ad_placement", e.placement}, {"reward_label", e.rewardLabel}, {"reward_amount", e.rewardAmount}});
  }));
  _subs.push_back(bus.Subscribe<IapInitiatedEvent>(
      [&analytics](const IapInitiatedEvent& e) { analytics.LogEvent("iap_attempt", {{"product_id", e.productId}}); }));
  _subs.push_back(bus.Subscribe<IapPurchasedEvent>([&analytics](const IapPurchasedEvent& e) {
    analytics.LogPurchase(e);
    // A trial stops after LogPurchase, so the custom event with its price fields is built only for
    // purchases that are not trials.
    if (e.isFreeTrial) return;
    analytics.LogEventTo(APP_EVENTS_BACKEND, "fb_iap_custom",
                         {{"product_id", e.productId},
                          {"price_usd", e.priceUsd},
                          {"local_price", e.localPrice},
                          {"currency", USD},
                          {"is_sub", e.isSubscription}});
  }));
  _subs.push_back(bus.Subscribe<IapFailedEvent>([&analytics](const IapFailedEvent& e) {
    analytics.LogEvent("iap_failed", {{"product_id", e.productId}, {"reason", e.reason}});
  }));
  _subs.push_back(bus.Subscribe<SubscriptionRenewedEvent>([&analytics](const SubscriptionRenewedEvent& e) {
    // Backends branch on the source text, so renaming it changes how a renewal is recorded as well
    // as its label.
    analytics.LogRevenue(e.priceUsd, "subscription_renew",
                         {{"product_id", e.productId}, {"transaction_id", e.transactionId}});
  }));
}

void AnalyticsEventBusBridge::Dispose() {
  for (auto& sub : _subs) sub.Dispose();
  _subs.clear();
}

}  // namespace lorimend::services
