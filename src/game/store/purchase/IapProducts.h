#pragma once
// The game's look-ups of what it sells, by its own product id: the row of the authored store catalog held by
// Containers, the store's id, the kind and the default price. Local ids compare exactly. Every answer is neutral
// (none, false, 0, an empty list) for an id without a row and before the catalog's holder is registered.

#include "services/bootstrap/IapCatalog.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class IapProducts {
 public:
  static constexpr std::string_view ID_DIAMOND1 = "diamondpack1";
  static constexpr std::string_view ID_DIAMOND2 = "diamondpack2";
  static constexpr std::string_view ID_DIAMOND3 = "diamondpack3";
  static constexpr std::string_view ID_DIAMOND4 = "diamondpack4";
  static constexpr std::string_view ID_DIAMOND5 = "diamondpack5";
  static constexpr std::string_view ID_TICKET1 = "ticketpack1";
  static constexpr std::string_view ID_TICKET2 = "ticketpack2";
  static constexpr std::string_view ID_TICKET3 = "ticketpack3";
  static constexpr std::string_view ID_TICKET4 = "ticketpack4";
  static constexpr std::string_view ID_TICKET5 = "ticketpack5";
  static constexpr std::string_view ID_TICKET6 = "ticketpack6";
  static constexpr std::string_view ID_STARTER = "starterpack";
  static constexpr std::string_view ID_MID = "midpack";
  static constexpr std::string_view ID_PREMIUM = "premiumpack";
  static constexpr std::string_view ID_REMOVE_ADS = "removeads";
  static constexpr std::string_view ID_WEEKLY_SUB = "vantor.weeklysub";
  static constexpr std::string_view ID_WEEKLY_SUB_PRO = "vantor.weeklysubpro";

  // How long one bought or renewed period of a subscription lasts.
  static constexpr int32_t SUBSCRIPTION_DAYS = 7;

  IapProducts() = delete;

  // The catalog's rows; empty without a catalog.
  static const std::vector<services::IapProductEntry>& All();
  // Null for an empty id, an id without a row, or before the catalog is there.
  static const services::IapProductEntry* Get(std::string_view localId);
  static bool Exists(std::string_view localId) { return Get(localId) != nullptr; }
  // The store's id of the product.
  static std::optional<std::string> StoreId(std::string_view localId);
  // The local id of the first row whose store id is this one; the store names its deliveries by store id.
  static std::optional<std::string> LocalIdOfStoreId(std::string_view storeId);
  // Consumable for an id without a row.
  static services::ProductKind Kind(std::string_view localId);
  static bool IsConsumable(std::string_view localId) { return Kind(localId) == services::ProductKind::Consumable; }
  static bool IsSubscription(std::string_view localId);
  static double DefaultPriceUsd(std::string_view localId);
  // SUBSCRIPTION_DAYS for a subscription, 0 for every other id.
  static int32_t SubDurationDays(std::string_view localId);
  // A subscription pays no currency by the period, and never lifts the ticket timer.
  static int32_t SubGemsPerPeriod(std::string_view) { return 0; }
  static int32_t SubTicketsPerPeriod(std::string_view) { return 0; }
  static bool SubTimerRemoved(std::string_view) { return false; }
  // Local ids in catalog order, empty ids skipped.
  static std::vector<std::string> AllSubscriptionIds();
  static std::vector<std::string> AllNonConsumableIds();

 private:
  static const services::IapCatalog* Catalog();
};

}  // namespace lorimend
