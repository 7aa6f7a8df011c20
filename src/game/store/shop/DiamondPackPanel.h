#pragma once
// The shop's diamond section: five diamond packs and the remove-ads pack. The remove-ads row shows only while ads
// still play: not after the pack was bought, nor while a weekly subscription is active.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/store/shop/ShopPackSection.h"

#include <string_view>

namespace lorimend {

class Button;
class Node;

class DiamondPackPanel : public ShopPackSection {
 public:
  static constexpr std::string_view ID_DIAMOND1 = "diamondpack1";
  static constexpr std::string_view ID_DIAMOND2 = "diamondpack2";
  static constexpr std::string_view ID_DIAMOND3 = "diamondpack3";
  static constexpr std::string_view ID_DIAMOND4 = "diamondpack4";
  static constexpr std::string_view ID_DIAMOND5 = "diamondpack5";
  static constexpr std::string_view ID_REMOVE_ADS = "removeads";

  Ref<Button> diamond1Button;
  Ref<Button> diamond2Button;
  Ref<Button> diamond3Button;
  Ref<Button> diamond4Button;
  Ref<Button> diamond5Button;
  Ref<Button> removeAdsButton;
  Ref<Node> removeAdsRow;

  // Shows the row without a purchase manager, else only while ads are neither removed nor covered by a subscription.
  void RefreshRemoveAdsRow();

 protected:
  std::vector<PackButton> Packs() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFocus(bool focused) override;

 private:
  ScopedConnection _packPurchased;
  ScopedConnection _subscriptionPurchased;
  ScopedConnection _subscriptionRenewed;
  ScopedConnection _subscriptionRemoved;
};

}  // namespace lorimend
