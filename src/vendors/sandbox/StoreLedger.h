#pragma once
// The sandbox store's own record of every order, in a file of its own in the persistent folder, so that what the
// player owns, their subscriptions and the orders not yet confirmed outlive a kill and a wiped save. Written whole to
// a side file and renamed into place, so a kill leaves the old record or the new one.

#include "vendors/AppStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lorimend {

enum class OrderState { Pending, Deferred, Confirmed };

struct LedgerOrder {
  std::string transactionId;
  std::string productId;
  StoreProductType type = StoreProductType::Consumable;
  OrderState state = OrderState::Pending;
  int64_t purchasedUtc = 0;
  // Subscriptions only: Unix seconds.
  int64_t expiresUtc = 0;
  double price = 0;
  std::string currency;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("transactionId", transactionId);
    v("productId", productId);
    v("type", type);
    v("state", state);
    v("purchasedUtc", purchasedUtc);
    v("expiresUtc", expiresUtc);
    v("price", price);
    v("currency", currency);
  }
};

class StoreLedger {
 public:
  static constexpr const char* FILE_NAME = "store_ledger.json";

  // A missing file is an empty ledger; an unreadable one is logged and set aside.
  explicit StoreLedger(std::filesystem::path file);

  const std::vector<LedgerOrder>& Orders() const { return _orders; }
  std::vector<LedgerOrder>& Orders() { return _orders; }
  LedgerOrder& Add(LedgerOrder order);
  LedgerOrder* Find(std::string_view transactionId);
  // False, with a logged error, when the file cannot be written.
  bool Save() const;

  static StoreOrder ToStoreOrder(const LedgerOrder& order);

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("nextOrder", _nextOrder);
    v("orders", _orders);
  }

 private:
  std::filesystem::path _file;
  int64_t _nextOrder = 1;
  std::vector<LedgerOrder> _orders;
};

}  // namespace lorimend
