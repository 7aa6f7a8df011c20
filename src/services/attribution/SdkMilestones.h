#pragma once
// The two once-per-install milestones, first open and first purchase, kept in the service preference store: an entry
// of 1 means the milestone has happened, anything else (a missing entry too) that it has not.

#include <string_view>

namespace lorimend::services {

class SdkMilestones {
 public:
  static constexpr std::string_view KEY_FIRST_PURCHASE = "tarsido.sdk.milestone.first_purchase";
  static constexpr std::string_view KEY_FIRST_OPEN = "tarsido.sdk.milestone.first_open";

  SdkMilestones() = delete;

  // True exactly once per install: marks the milestone and saves the store at once.
  static bool TryMarkFirstOpen();
  static bool TryMarkFirstPurchase();
  static bool HasFirstOpen();
  static bool HasFirstPurchase();
  // Forgets both milestones and saves the store.
  static void ResetAll();
};

}  // namespace lorimend::services
