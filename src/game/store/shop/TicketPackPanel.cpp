/*
 * Hands six button and product pairs to the base section, which does the wiring and pricing, and
 * rewrites the prices on each pack purchase signal while the panel is enabled.
 */
#include "game/store/shop/TicketPackPanel.h"

#include "game/store/purchase/IAPManager.h"

namespace lorimend {

std::vector<ShopPackSection::PackButton> TicketPackPanel::Packs() {
  return {{&ticket1Button, ID_TICKET1}, {&ticket2Button, ID_TICKET2}, {&ticket3Button, ID_TICKET3},
          {&ticket4Button, ID_TICKET4}, {&ticket5Button, ID_TICKET5}, {&ticket6Button, ID_TICKET6}};
}

void TicketPackPanel::OnEnable() {
  ShopPackSection::OnEnable();
  _packPurchased = IAPManager::OnPackPurchased.Connect([this](const std::string&) { RefreshPrices(); });
}

void TicketPackPanel::OnDisable() { _packPurchased = {}; }

}  // namespace lorimend
