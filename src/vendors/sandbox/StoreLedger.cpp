/*
 * Holds the orders in a vector, loaded once from JSON and written back whole by Save. Add and Find
 * hand out the stored order itself, so callers edit it in place, and the edit reaches the disk
 * only when they call Save.
 */
#include "vendors/sandbox/StoreLedger.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "vendors/sandbox/SandboxFiles.h"

#include <fmt/format.h>

#include <algorithm>

namespace lorimend {

StoreLedger::StoreLedger(std::filesystem::path file) : _file(std::move(file)) {
  auto text = Files::Read(_file);
  if (!text) return;
  std::string error;
  if (!ReadJson(*text, *this, &error)) {
    // A failed read may have filled some fields already, so both are reset before the file is set
    // aside.
    _orders.clear();
    _nextOrder = 1;
    Files::SetAside(_file, error);
  }
}

LedgerOrder& StoreLedger::Add(LedgerOrder order) {
  // The time keeps the ids of a ledger that was set aside apart from the ones the game still remembers.
  order.transactionId =
      fmt::format("sandbox-order-{}-{}", TicksFromUnixSeconds(Clock::Get().UtcSeconds()), _nextOrder++);
  _orders.push_back(std::move(order));
  // Valid until the next Add, which may move the vector's storage.
  return _orders.back();
}

LedgerOrder* StoreLedger::Find(std::string_view transactionId) {
  auto found = std::ranges::find(_orders, transactionId, &LedgerOrder::transactionId);
  return found == _orders.end() ? nullptr : &*found;
}

bool StoreLedger::Save() const {
  // Fields serves reading and writing alike and so is not const, hence the cast.
  return Files::WriteAtomically(_file, WriteJson(*const_cast<StoreLedger*>(this), true));
}

StoreOrder StoreLedger::ToStoreOrder(const LedgerOrder& order) {
  JsonValue receipt = JsonValue::Object();
  receipt.Set("store", "sandbox");
  receipt.Set("transactionId", std::string_view(order.transactionId));
  receipt.Set("productId", std::string_view(order.productId));
  receipt.Set("purchasedUtc", order.purchasedUtc);
  return StoreOrder{
      .cart = {StoreCartItem{StoreProductDefinition{order.productId, order.type}}},
      .info = StoreOrderInfo{order.transactionId, receipt.Write()},
      .price = order.price,
      .isoCurrencyCode = order.currency,
  };
}

}  // namespace lorimend
