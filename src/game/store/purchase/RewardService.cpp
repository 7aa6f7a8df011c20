/*
 * Turns the grants listed for a product into changes of the player's state. The three queries only
 * read totals or flags from the catalog, while Grant() walks the rows in list order and passes
 * each to the currency or save manager. The catalog is required for that, but either manager may
 * be absent, and then just the rows that need it are skipped.
 */
#include "game/store/purchase/RewardService.h"

#include "engine/core/DependencyResolver.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/RewardCatalog.h"

namespace lorimend {

const RewardCatalog* RewardService::Catalog() { return DependencyResolver::Resolve<RewardCatalog>(); }

int32_t RewardService::Diamonds(std::string_view productId) {
  const RewardCatalog* catalog = Catalog();
  return catalog ? catalog->Amount(productId, RewardKind::Diamond) : 0;
}

int32_t RewardService::Tickets(std::string_view productId) {
  const RewardCatalog* catalog = Catalog();
  return catalog ? catalog->Amount(productId, RewardKind::Ticket) : 0;
}

bool RewardService::RemovesAds(std::string_view productId) {
  const RewardCatalog* catalog = Catalog();
  return catalog && catalog->Has(productId, RewardKind::RemoveAds);
}

void RewardService::Grant(std::string_view productId, bool isRestore) {
  const RewardCatalog* catalog = Catalog();
  if (!catalog) return;
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  auto* currency = DependencyResolver::Resolve<CurrencyManager>();
  // A copy: a currency handler may read the catalog in again while the grants are applied.
  const std::vector<RewardGrant> grants = catalog->Grants(productId);
  for (const RewardGrant& grant : grants) {
    switch (grant.kind) {
      case RewardKind::Ticket:
        // On a restore the row is passed over, so restoring the same purchase repeatedly cannot
        // add tickets.
        if (!isRestore && currency && grant.amount > 0)
          currency->AddCurrency(CurrencyType::Ticket, static_cast<float>(grant.amount));
        break;
      case RewardKind::Diamond:
        if (!isRestore && currency && grant.amount > 0)
          currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(grant.amount));
        break;
      case RewardKind::RemoveAds:
        // Not tied to isRestore and blind to the amount: setting the flag again on a restore
        // leaves it true.
        if (save) save->SetAdRemoved(true);
        break;
    }
  }
}

}  // namespace lorimend
