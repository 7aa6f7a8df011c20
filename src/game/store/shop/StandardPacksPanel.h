#pragma once
// The shop's bundle section: the starter, mid and premium packs, their prices written again after every purchase.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/store/shop/ShopPackSection.h"

#include <string_view>

namespace lorimend {

class Button;

class StandardPacksPanel : public ShopPackSection {
 public:
  static constexpr std::string_view ID_STARTER = "starterpack";
  static constexpr std::string_view ID_MID = "midpack";
  static constexpr std::string_view ID_PREMIUM = "premiumpack";

  Ref<Button> starterButton;
  Ref<Button> midButton;
  Ref<Button> premiumButton;

 protected:
  std::vector<PackButton> Packs() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ScopedConnection _packPurchased;
};

}  // namespace lorimend
