#pragma once
// What the shop's pack sections share: each button buys its own local product id through the purchase manager, and
// each button shows its product's localized price in the first plain label under it.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class IAPManager;

class ShopPackSection : public Component {
 public:
  // The button's haptic cue, then the purchase of localId; without a purchase manager only the cue.
  void Buy(std::string_view localId, const Button* button);
  // Writes each button's price; nothing without a purchase manager.
  void RefreshPrices();

 protected:
  struct PackButton {
    Ref<Button>* button;
    std::string_view localId;
  };
  // The section's buttons with their products, in the order they are shown.
  virtual std::vector<PackButton> Packs() = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;

  // The purchase manager, resolved through the service locator at first need.
  IAPManager* Iap();

 private:
  Ref<IAPManager> _iap;
};

}  // namespace lorimend
