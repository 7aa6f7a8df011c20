#pragma once
// The product catalog that the game's authors fill in: one row per product with the game's own id and the ids of
// both stores. The purchase module's catalog is made from it, and the game looks its own products up in it.

#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ModuleRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimend::services {

struct IapProductEntry {
  // The game's own id of the product.
  std::string localId;
  std::string iosProductId;
  std::string androidProductId;
  ProductKind kind = ProductKind::Consumable;
  // For the authors; nothing reads it.
  std::string description;
  double defaultPriceUsd = 0;

  // The Android id, or the iOS id when there is no Android id.
  const std::string& StoreProductId() const { return androidProductId.empty() ? iosProductId : androidProductId; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("localId", localId);
    v("iosProductId", iosProductId);
    v("androidProductId", androidProductId);
    v("kind", kind);
    v("description", description);
    v("defaultPriceUsd", defaultPriceUsd);
  }
};

class IapCatalog {
 public:
  IapCatalog() = default;
  explicit IapCatalog(std::vector<IapProductEntry> products) : _products(std::move(products)) {}

  const std::vector<IapProductEntry>& Products() const { return _products; }
  // The first row with this local id, compared exactly, or null.
  const IapProductEntry* Find(std::string_view localId) const;
  // The row's store id; std::invalid_argument when no row has the local id.
  const std::string& GetStoreId(std::string_view localId) const;
  // The purchase module's catalog, in row order, under the store ids. A row without an iOS id is left out on every
  // platform, even one with an Android id; the result may be empty, which the purchase module refuses.
  std::vector<ProductDefinition> ToSdkCatalog() const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("products", _products);
  }

 private:
  std::vector<IapProductEntry> _products;
};

}  // namespace lorimend::services
