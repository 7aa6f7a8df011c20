#pragma once
// The records that cross the module interfaces: products and purchases as the purchase module and the store see
// them, subscription states, resolved deep links and per-service consent. Each is made by one module and read by
// others.

#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ParameterMap.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace lorimend::services {

// A UTC date-time in 100-nanosecond ticks since 0001-01-01 00:00 UTC, the engine's count of time; the default, 0, is
// the smallest date-time and stands for none.
struct UtcDateTime {
  int64_t ticks = 0;
  friend auto operator<=>(const UtcDateTime&, const UtcDateTime&) = default;
};

// One product as the purchase module and the store adapter see it.
struct ProductDefinition {
  std::string productId;
  ProductKind kind = ProductKind::Consumable;
  // Used when the store reports no price.
  double defaultPriceUsd = 0;
  friend bool operator==(const ProductDefinition&, const ProductDefinition&) = default;
};

// The outcome of one purchase.
struct PurchaseResult {
  bool success = false;
  std::string productId;
  std::string transactionId;
  std::string receipt;
  double priceUsd = 0;
  // Currency code of the store price.
  std::string currencyOriginal;
  double localPrice = 0;
  std::string localCurrency;
  bool isSubscription = false;
  bool isFreeTrial = false;
  // A short reason when the purchase did not go through, such as "iap-not-initialized".
  std::string failureReason;
  friend bool operator==(const PurchaseResult&, const PurchaseResult&) = default;
};

struct SubscriptionStatus {
  std::string productId;
  bool isActive = false;
  // False when the store only said whether the product is subscribed; the other fields are then defaults.
  bool reliable = false;
  UtcDateTime expiryUtc;
  bool isAutoRenewing = false;
  bool isCancelled = false;
  bool isFreeTrial = false;
  friend bool operator==(const SubscriptionStatus&, const SubscriptionStatus&) = default;
};

// A link resolved by the attribution module.
struct DeepLinkData {
  std::string url;
  // The link's "utm_campaign" and "utm_source" parameters, when they are text.
  std::optional<std::string> campaign;
  std::optional<std::string> mediaSource;
  // Delivered by the attribution service after install rather than on opening.
  bool isDeferred = false;
  // The free text carried through the link, as received.
  std::string passthrough;
  // The link's decoded parameters, with those carried in the passthrough text merged in.
  ParameterMap raw;
  friend bool operator==(const DeepLinkData&, const DeepLinkData&) = default;
};

// Whether the player allowed one data-processing service, by the consent platform's id of it.
struct GdprServiceConsent {
  std::string templateId;
  bool granted = false;
  friend bool operator==(const GdprServiceConsent&, const GdprServiceConsent&) = default;
};

}  // namespace lorimend::services
