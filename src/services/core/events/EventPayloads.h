#pragma once
// What the ads, purchase and consent modules report on the event bus. Each payload is a small value, copied when it
// is published, and carries its own name for the bus's log lines.

#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ModuleRecords.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

// The ad network reported paid revenue for an interstitial, a rewarded ad or a banner.
struct AdImpressionEvent {
  static constexpr std::string_view TYPE_NAME = "AdImpressionEvent";
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string networkName;
  double revenueUsd = 0;
  std::string placement;
  std::string creativeId;
};

struct AdShownEvent {
  static constexpr std::string_view TYPE_NAME = "AdShownEvent";
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
};

// A load or show failed, or a load was asked for without an ad unit id.
struct AdFailedEvent {
  static constexpr std::string_view TYPE_NAME = "AdFailedEvent";
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
  std::string errorCode;
  std::string errorMessage;
};

struct AdClickedEvent {
  static constexpr std::string_view TYPE_NAME = "AdClickedEvent";
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
};

// The network granted a rewarded ad's reward.
struct AdRewardedEvent {
  static constexpr std::string_view TYPE_NAME = "AdRewardedEvent";
  std::string adUnitId;
  std::string placement;
  std::string rewardLabel;
  int32_t rewardAmount = 0;
};

struct AdClosedEvent {
  static constexpr std::string_view TYPE_NAME = "AdClosedEvent";
  std::string adUnitId;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
};

// The tracking permission or the data-protection consent changed.
struct ConsentChangedEvent {
  static constexpr std::string_view TYPE_NAME = "ConsentChangedEvent";
  AttStatus att = AttStatus::NotDetermined;
  GdprStatus gdpr = GdprStatus::Unknown;
  std::vector<GdprServiceConsent> serviceConsents;
};

struct IapInitiatedEvent {
  static constexpr std::string_view TYPE_NAME = "IapInitiatedEvent";
  std::string productId;
};

// A purchase was delivered; restored purchases are not reported.
struct IapPurchasedEvent {
  static constexpr std::string_view TYPE_NAME = "IapPurchasedEvent";
  std::string productId;
  std::string transactionId;
  double priceUsd = 0;
  std::string currencyOriginal;
  bool isSubscription = false;
  bool isFreeTrial = false;
  double localPrice = 0;
  std::string localCurrency;
  // The store adapter's own order, passed through untouched for the attribution service's purchase report.
  std::any providerOrder;
};

struct IapFailedEvent {
  static constexpr std::string_view TYPE_NAME = "IapFailedEvent";
  std::string productId;
  std::string reason;
};

// A subscription's expiry moved forward.
struct SubscriptionRenewedEvent {
  static constexpr std::string_view TYPE_NAME = "SubscriptionRenewedEvent";
  std::string productId;
  std::string transactionId;
  double priceUsd = 0;
};

// A subscription's automatic renewal was turned off.
struct SubscriptionCancelledEvent {
  static constexpr std::string_view TYPE_NAME = "SubscriptionCancelledEvent";
  std::string productId;
  UtcDateTime expiryUtc;
};

}  // namespace lorimend::services
