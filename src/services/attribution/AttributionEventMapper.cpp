#include "services/attribution/AttributionEventMapper.h"

#include "services/attribution/SdkMilestones.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"
#include "services/core/modules/RevenueReportingGate.h"

#include "vendors/Attribution.h"
#include "vendors/Vendors.h"

#include <any>

namespace lorimend::services {
namespace {

constexpr std::string_view TAG = "UA";
constexpr std::string_view USD = "USD";
constexpr std::string_view AD_PLATFORM = "AdNetwork";
constexpr std::string_view IAP_PURCHASE_EVENT = "iap_purchase";
constexpr const char* CONTENT_ID = "sng_attr_content_id";
constexpr const char* TRANSACTION_ID = "sng_attr_transaction_id";

void ReportPurchase(Attribution& service, const IapPurchasedEvent& e) {
  if (e.isFreeTrial) {
    service.Event("sng_start_trial", {{CONTENT_ID, e.productId}});
    return;
  }
  if (RevenueReportingGate::IsEnabled(RevenueTarget::Attribution)) {
    if (const auto* order = std::any_cast<StoreOrder>(&e.providerOrder)) {
      service.InAppPurchase(IAP_PURCHASE_EVENT, *order,
                            {{CONTENT_ID, e.productId}, {TRANSACTION_ID, e.transactionId}, {"product", e.productId}});
    } else {
      TarsidoLog::Warn(TAG, "The purchase of {} carries no store order; its purchase revenue is not reported.",
                       e.productId);
    }
  }
  if (SdkMilestones::TryMarkFirstPurchase()) service.Event("first_purchase");
}

// The handler runs only while the attribution service is part of the build.
template <typename Payload, typename Report>
IEventBus::Subscription Forward(Report report) {
  return TarsidoSDK::EventBus().Subscribe<Payload>([report](const Payload& e) {
    if (Attribution* service = Vendor<Attribution>::Get()) report(*service, e);
  });
}

}  // namespace

void AttributionEventMapper::Subscribe() {
  Dispose();
  _subs.push_back(Forward<IapPurchasedEvent>(ReportPurchase));
  _subs.push_back(Forward<SubscriptionRenewedEvent>([](Attribution& service, const SubscriptionRenewedEvent& e) {
    if (!RevenueReportingGate::IsEnabled(RevenueTarget::Attribution)) return;
    service.CustomRevenue("sng_subscribe", USD, e.priceUsd,
                          {{CONTENT_ID, e.productId}, {TRANSACTION_ID, e.transactionId}});
  }));
  _subs.push_back(Forward<AdImpressionEvent>([](Attribution& service, const AdImpressionEvent& e) {
    service.AdRevenue({std::string(AD_PLATFORM), std::string(USD), e.revenueUsd, e.networkName, e.adUnitId,
                       NameOf(e.format), e.placement});
  }));
  _subs.push_back(Forward<AdShownEvent>([](Attribution& service, const AdShownEvent& e) {
    service.Event(e.format == AdFormat::Rewarded ? "rv_shown" : "int_shown",
                  {{"ad_unit_id", e.adUnitId}, {"ad_placement", e.placement}});
  }));
  _subs.push_back(Forward<AdClosedEvent>([](Attribution& service, const AdClosedEvent& e) {
    if (e.format == AdFormat::Interstitial)
      service.Event("int_closed", {{"ad_unit_id", e.adUnitId}, {"ad_placement", e.placement}});
  }));
  _subs.push_back(Forward<AdRewardedEvent>([](Attribution& service, const AdRewardedEvent& e) {
    service.Event("rv_completed", {{"ad_unit_id", e.adUnitId},
                                   {"ad_placement", e.placement},
                                   {"reward_label", e.rewardLabel},
                                   {"reward_amount", e.rewardAmount}});
  }));
  _subs.push_back(Forward<IapInitiatedEvent>([](Attribution& service, const IapInitiatedEvent& e) {
    service.Event("sng_checkout_initiated", {{CONTENT_ID, e.productId}});
  }));
}

void AttributionEventMapper::Dispose() {
  for (auto& sub : _subs) sub.Dispose();
  _subs.clear();
}

}  // namespace lorimend::services
