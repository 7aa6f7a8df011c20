/*
 * Hands three button and product pairs to the base section, which wires the taps and writes the
 * prices, and listens for pack purchases only while enabled.
 */
#include "game/store/shop/StandardPacksPanel.h"

#include "game/store/purchase/IAPManager.h"

namespace lorimend {

std::vector<ShopPackSection::PackButton> StandardPacksPanel::Packs() {
  return {{&starterButton, ID_STARTER}, {&midButton, ID_MID}, {&premiumButton, ID_PREMIUM}};
}

void StandardPacksPanel::OnEnable() {
  ShopPackSection::OnEnable();
  _packPurchased = IAPManager::OnPackPurchased.Connect([this](const std::string&) { RefreshPrices(); });
}

void StandardPacksPanel::OnDisable() { _packPurchased = {}; }

}  // namespace lorimend
