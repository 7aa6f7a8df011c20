/*
 * Answers questions about sold products by going from a holder, through its optional catalog, to
 * one row. Catalog() is the one way in and yields null while either is absent; Get() adds the
 * search by local id, and the getters for a single product build on it, so they only have to
 * handle a null row. The reverse look-up and the id lists walk All() instead.
 */
#include "game/store/purchase/IapProducts.h"

#include "engine/core/DependencyResolver.h"
#include "game/content/Containers.h"

namespace lorimend {
namespace {

using services::IapProductEntry;
using services::ProductKind;

// The holder is cached while it lives, and looked up again once it is gone.
Ref<Containers>& CachedHolder() {
  static Ref<Containers> holder;
  return holder;
}

std::vector<std::string> LocalIdsOfKind(const std::vector<IapProductEntry>& rows, ProductKind kind) {
  std::vector<std::string> ids;
  for (const IapProductEntry& row : rows) {
    if (row.kind == kind && !row.localId.empty()) ids.push_back(row.localId);
  }
  return ids;
}

}  // namespace

const services::IapCatalog* IapProducts::Catalog() {
  Ref<Containers>& holder = CachedHolder();
  // An empty result is not final: the next call asks again, so look-ups made before the holder is
  // registered do no lasting harm.
  if (!holder) holder = DependencyResolver::Resolve<Containers>();
  return holder && holder->iapCatalog ? &*holder->iapCatalog : nullptr;
}

const std::vector<IapProductEntry>& IapProducts::All() {
  // The function returns a reference, so the empty list has to outlive the call.
  static const std::vector<IapProductEntry> none;
  const services::IapCatalog* catalog = Catalog();
  return catalog ? catalog->Products() : none;
}

const IapProductEntry* IapProducts::Get(std::string_view localId) {
  if (localId.empty()) return nullptr;
  const services::IapCatalog* catalog = Catalog();
  return catalog ? catalog->Find(localId) : nullptr;
}

std::optional<std::string> IapProducts::StoreId(std::string_view localId) {
  const IapProductEntry* row = Get(localId);
  if (!row) return std::nullopt;
  return row->StoreProductId();
}

std::optional<std::string> IapProducts::LocalIdOfStoreId(std::string_view storeId) {
  if (storeId.empty()) return std::nullopt;
  for (const IapProductEntry& row : All()) {
    // A row without a local id is passed over rather than ending the search, so a later row with
    // the same store id can still answer.
    if (row.StoreProductId() == storeId && !row.localId.empty()) return row.localId;
  }
  return std::nullopt;
}

ProductKind IapProducts::Kind(std::string_view localId) {
  const IapProductEntry* row = Get(localId);
  // An unknown id therefore also counts as consumable in IsConsumable(); Exists() tells the two
  // apart.
  return row ? row->kind : ProductKind::Consumable;
}

bool IapProducts::IsSubscription(std::string_view localId) {
  const IapProductEntry* row = Get(localId);
  return row && row->kind == ProductKind::Subscription;
}

double IapProducts::DefaultPriceUsd(std::string_view localId) {
  const IapProductEntry* row = Get(localId);
  return row ? row->defaultPriceUsd : 0;
}

int32_t IapProducts::SubDurationDays(std::string_view localId) {
  return IsSubscription(localId) ? SUBSCRIPTION_DAYS : 0;
}

std::vector<std::string> IapProducts::AllSubscriptionIds() { return LocalIdsOfKind(All(), ProductKind::Subscription); }

std::vector<std::string> IapProducts::AllNonConsumableIds() {
  return LocalIdsOfKind(All(), ProductKind::NonConsumable);
}

}  // namespace lorimend
