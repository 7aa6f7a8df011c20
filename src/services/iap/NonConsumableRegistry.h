#pragma once
// The non-consumable products the player owns on this device, kept for good in the preference store as "|" followed
// by each id and a "|", so that every id stands between two separators. Main thread only.

#include <string_view>

namespace lorimend::services {

class NonConsumableRegistry {
 public:
  static constexpr std::string_view PREF_KEY = "tarsido.iap.owned.nc";

  NonConsumableRegistry() = delete;

  static bool IsPurchased(std::string_view productId);
  // Flushes the store at once, as ownership must outlive a kill.
  static void Register(std::string_view productId);
  static void Clear();
};

}  // namespace lorimend::services
