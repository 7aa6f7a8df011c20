/*
 * Supplies the section's buttons with their product ids and keeps the remove-ads row in step with
 * what the player owns. RefreshRemoveAdsRow() works the visibility out afresh each time; start,
 * enable, regained focus and four purchase signals merely trigger it. The signals are held only
 * between OnEnable() and OnDisable().
 */
#include "game/store/shop/DiamondPackPanel.h"

#include "engine/scene/Node.h"
#include "game/store/purchase/IAPManager.h"
#include "game/store/shop/SubscriptionPanel.h"

namespace lorimend {

std::vector<ShopPackSection::PackButton> DiamondPackPanel::Packs() {
  return {{&diamond1Button, ID_DIAMOND1}, {&diamond2Button, ID_DIAMOND2}, {&diamond3Button, ID_DIAMOND3},
          {&diamond4Button, ID_DIAMOND4}, {&diamond5Button, ID_DIAMOND5}, {&removeAdsButton, ID_REMOVE_ADS}};
}

void DiamondPackPanel::OnStart() {
  ShopPackSection::OnStart();
  RefreshRemoveAdsRow();
}

void DiamondPackPanel::OnEnable() {
  ShopPackSection::OnEnable();
  RefreshRemoveAdsRow();
  // The product id in the signal is ignored, because the row's state is read from the manager and
  // not from the event.
  auto refresh = [this](const std::string&) { RefreshRemoveAdsRow(); };
  _packPurchased = IAPManager::OnPackPurchased.Connect(refresh);
  _subscriptionPurchased = IAPManager::OnSubscriptionPurchased.Connect(refresh);
  _subscriptionRenewed = IAPManager::OnSubscriptionRenewed.Connect(refresh);
  _subscriptionRemoved = IAPManager::OnSubscriptionRemoved.Connect(refresh);
}

void DiamondPackPanel::OnDisable() {
  // Assigning an empty connection drops the old one, so no signal reaches the handler, which
  // captures this, while the panel is disabled.
  _packPurchased = {};
  _subscriptionPurchased = {};
  _subscriptionRenewed = {};
  _subscriptionRemoved = {};
}

void DiamondPackPanel::OnFocus(bool focused) {
  if (focused) RefreshRemoveAdsRow();
}

void DiamondPackPanel::RefreshRemoveAdsRow() {
  if (!removeAdsRow) return;
  IAPManager* iap = Iap();
  bool show = !iap || (!iap->IsAdRemoved() && !iap->IsSubscriptionActive(SubscriptionPanel::WEEKLY) &&
                       !iap->IsSubscriptionActive(SubscriptionPanel::WEEKLY_PRO));
  // SetActive is called only on a real change, so repeated refreshes leave the node alone.
  if (removeAdsRow->ActiveSelf() != show) removeAdsRow->SetActive(show);
}

}  // namespace lorimend
