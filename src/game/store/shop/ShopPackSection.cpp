#include "game/store/shop/ShopPackSection.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/store/purchase/IAPManager.h"

#include <string>

namespace lorimend {

void ShopPackSection::OnCreate() {
  for (const PackButton& pack : Packs()) {
    if (!*pack.button) continue;
    Ref<Button> button = *pack.button;
    std::string_view localId = pack.localId;
    (*pack.button)->Clicked.Connect(*this, [this, button, localId] { Buy(localId, button.Get()); });
  }
}

void ShopPackSection::OnStart() { RefreshPrices(); }

void ShopPackSection::OnEnable() { RefreshPrices(); }

IAPManager* ShopPackSection::Iap() {
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  return _iap.Get();
}

void ShopPackSection::Buy(std::string_view localId, const Button* button) {
  ButtonHaptics::Play(HapticCue::Selection, button);
  IAPManager* iap = Iap();
  // The granted currencies fly from the button into the shop's counters.
  CurrencyPurchaseFxRouter::RegisterPendingPack(localId, button ? &button->GetNode() : nullptr);
  if (iap) iap->PurchasePack(std::string(localId));
}

void ShopPackSection::RefreshPrices() {
  IAPManager* iap = Iap();
  if (!iap) return;
  for (const PackButton& pack : Packs()) {
    if (!*pack.button) continue;
    // The first plain label under the button is its price; a card may hold other labels after it.
    if (auto* label = (*pack.button)->GetNode().FindInChildren<Label>(true)) {
      label->SetText(iap->GetLocalizedPrice(pack.localId));
    }
  }
}

}  // namespace lorimend
