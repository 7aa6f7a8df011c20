/*
 * Gives the purchase and fetch failure reasons fixed names through one switch each. The returned
 * views point at string literals, so they stay valid for the whole run and can be kept without
 * copying.
 */
#include "vendors/AppStore.h"

namespace lorimend {

std::string_view PurchaseFailureReasonName(PurchaseFailureReason reason) {
  switch (reason) {
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::NetworkError:
      return "NetworkError";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::AlreadyOwned:
      return "AlreadyOwned";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    // Leaves the switch for the final return, which also answers a value outside the enumerators.
    // With no default, compilers can warn when a new reason lacks its case.
    case PurchaseFailureReason::Unknown:
      break;
  }
  return "Unknown";
}

std::string_view StoreFetchFailureReasonName(StoreFetchFailureReason reason) {
  switch (reason) {
    case StoreFetchFailureReason::StoreUnavailable:
      return "StoreUnavailable";
    case StoreFetchFailureReason::NetworkError:
      return "NetworkError";
    case StoreFetchFailureReason::Unknown:
      break;
  }
  return "Unknown";
}

}  // namespace lorimend
