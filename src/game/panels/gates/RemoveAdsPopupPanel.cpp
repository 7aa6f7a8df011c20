/*
 * Offers the removal of ads and follows the purchase to its end. The panel listens for completed
 * purchases only while it is enabled, and refreshes the price each time it opens. A tap on buy
 * merely starts the purchase; hiding waits for the purchase signal with the matching id.
 */
#include "game/panels/gates/RemoveAdsPopupPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/UIManager.h"
#include "game/store/purchase/IAPManager.h"

namespace lorimend {

void RemoveAdsPopupPanel::TryShowAfterInterstitial() {
  auto* iap = DependencyResolver::Resolve<IAPManager>();
  // Only a manager that reports ads as removed blocks the offer; a missing manager does not.
  if (iap && iap->IsAdRemoved()) return;
  if (!UIManager::HasInstance()) return;
  UIManager& manager = UIManager::Instance();
  if (manager.IsPanelActive<RemoveAdsPopupPanel>()) return;
  manager.ShowPanel<RemoveAdsPopupPanel>();
}

void RemoveAdsPopupPanel::OnCreate() {
  UIPanel::OnCreate();
  if (buyButton) buyButton->Clicked.Connect(*this, [this] { OnBuyClicked(); });
  if (closeButton) {
    closeButton->Clicked.Connect(*this, [this] {
      ButtonHaptics::Play(HapticCue::Selection, closeButton.Get());
      Hide();
    });
  }
}

void RemoveAdsPopupPanel::OnEnable() {
  _pause.Take();
  _purchaseConnection =
      IAPManager::OnPackPurchased.Connect([this](const std::string& localId) { OnPackPurchased(localId); });
  RefreshPrice();
}

void RemoveAdsPopupPanel::OnDisable() {
  // Dropped with the pause, so a purchase that completes after closing no longer reaches this
  // panel.
  _purchaseConnection = {};
  _pause.Release();
}

void RemoveAdsPopupPanel::RefreshPrice() {
  // Looked up again on each call until a manager is found, then kept. Until then the price comes
  // from the static default.
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  if (!priceText) return;
  std::string price = _iap ? _iap->GetLocalizedPrice(ID_REMOVE_ADS) : IAPManager::DefaultPrice(ID_REMOVE_ADS);
  // Without any price the line goes, rather than stand blank.
  priceText->GetNode().SetActive(!price.empty());
  if (!price.empty()) priceText->SetText(price);
}

void RemoveAdsPopupPanel::OnBuyClicked() {
  ButtonHaptics::Play(HapticCue::Selection, buyButton.Get());
  if (!_iap) _iap = DependencyResolver::Resolve<IAPManager>();
  if (!_iap) {
    Log::Warning("[RemoveAdsPopupPanel] No purchase manager; the offer stays.");
    return;
  }
  // Registered before the purchase starts, so the router already knows the pack and the button's
  // node however soon the purchase completes.
  CurrencyPurchaseFxRouter::RegisterPendingPack(ID_REMOVE_ADS, buyButton ? &buyButton->GetNode() : nullptr);
  _iap->PurchasePack(std::string(ID_REMOVE_ADS));
}

void RemoveAdsPopupPanel::OnPackPurchased(const std::string& localId) {
  // The signal carries the id of whichever pack was bought, so other packs leave the offer open.
  if (localId == ID_REMOVE_ADS && GetNode().ActiveInHierarchy()) Hide();
}

}  // namespace lorimend
