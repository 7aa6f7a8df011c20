/*
 * Scans the rows in order for lookups by local id, and builds the purchase module's definitions
 * from the same rows.
 */
#include "services/bootstrap/IapCatalog.h"

#include <algorithm>
#include <stdexcept>

namespace lorimend::services {

const IapProductEntry* IapCatalog::Find(std::string_view localId) const {
  auto found = std::ranges::find(_products, localId, &IapProductEntry::localId);
  // Points into this catalog's own vector, so it dangles once the catalog is destroyed or assigned
  // over.
  return found == _products.end() ? nullptr : &*found;
}

const std::string& IapCatalog::GetStoreId(std::string_view localId) const {
  const IapProductEntry* entry = Find(localId);
  if (!entry) throw std::invalid_argument("IapCatalog: no product with LocalId '" + std::string(localId) + "'.");
  return entry->StoreProductId();
}

std::vector<ProductDefinition> IapCatalog::ToSdkCatalog() const {
  std::vector<ProductDefinition> catalog;
  for (const IapProductEntry& entry : _products) {
    if (entry.iosProductId.empty()) continue;
    // A row with iOS id "a" and Android id "b" goes in under "b"; with no Android id it goes in
    // under "a".
    catalog.push_back(ProductDefinition{entry.StoreProductId(), entry.kind, entry.defaultPriceUsd});
  }
  return catalog;
}

}  // namespace lorimend::services
