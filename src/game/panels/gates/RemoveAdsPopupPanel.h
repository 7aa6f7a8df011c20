#pragma once
// The remove-ads offer shown right after a chapter-end interstitial advertisement, unless ads are already removed.
// Buying goes through the purchase manager; the panel closes when the purchase completes and stays on a failure.
// It holds a game pause while open.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"
#include "game/store/purchase/IapProducts.h"

#include <string_view>

namespace lorimend {

class Button;
class IAPManager;
class Label;

class RemoveAdsPopupPanel : public UIPanel {
 public:
  static constexpr std::string_view ID_REMOVE_ADS = IapProducts::ID_REMOVE_ADS;

  Ref<Button> buyButton;
  Ref<Label> priceText;
  Ref<Button> closeButton;

  // Shows the offer unless ads are removed, no panel manager exists or the offer is already showing.
  static void TryShowAfterInterstitial();

  void OnBuyClicked();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshPrice();
  void OnPackPurchased(const std::string& localId);

  Ref<IAPManager> _iap;
  ScopedConnection _purchaseConnection;
  GamePause::Hold _pause;
};

}  // namespace lorimend
