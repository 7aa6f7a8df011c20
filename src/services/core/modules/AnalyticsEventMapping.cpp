/*
 * Translates ad impressions and purchases into generic revenue and event calls on whichever
 * analytics module is passed in, keeping no state of its own.
 */
#include "services/core/modules/AnalyticsEventMapping.h"

namespace lorimend::services {
namespace {

constexpr std::string_view AD_IMPRESSION_SOURCE = "ad_impression";
constexpr std::string_view SUBSCRIPTION_SOURCE = "subscribe";
constexpr std::string_view PURCHASE_SOURCE = "purchase";
constexpr std::string_view TRIAL_START_EVENT = "iap_trial_start";

}  // namespace

// Calls LogRevenue rather than the module's own LogAdImpression, so a module can implement that
// method through this one without recursing.
void AnalyticsEventMapping::LogAdImpression(IAnalyticsModule& module, const AdImpressionEvent& e) {
  module.LogRevenue(e.revenueUsd, AD_IMPRESSION_SOURCE,
                    {{"ad_format", NameOf(e.format)},
                     {"ad_network", e.networkName},
                     {"placement", e.placement},
                     {"creative_id", e.creativeId}});
}

void AnalyticsEventMapping::LogPurchase(IAnalyticsModule& module, const IapPurchasedEvent& e) {
  // Tested before isSubscription, so a subscription's free trial never reaches the revenue call.
  if (e.isFreeTrial) {
    module.LogEvent(TRIAL_START_EVENT, {{"product_id", e.productId}, {"local_currency", e.localCurrency}});
    return;
  }
  // The amount is the dollar price; the local price travels only as a parameter. A subscription at
  // 4.99 becomes revenue of 4.99 from "subscribe".
  module.LogRevenue(e.priceUsd, e.isSubscription ? SUBSCRIPTION_SOURCE : PURCHASE_SOURCE,
                    {{"product_id", e.productId},
                     {"transaction_id", e.transactionId},
                     {"currency_original", e.currencyOriginal},
                     {"local_price", e.localPrice},
                     {"local_currency", e.localCurrency},
                     {"is_subscription", e.isSubscription}});
}

}  // namespace lorimend::services
