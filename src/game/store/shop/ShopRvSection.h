#pragma once
// The shop's rewarded card: diamonds for watching a rewarded video. The card shows the configured amount; a tap plays
// the video when one is ready and grants the diamonds only when the reward was earned.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace lorimend {

class Button;
class CurrencyManager;
class Label;
class Node;
class ConfigContainer;

// One rewarded card of the section.
struct RvCard {
  Ref<Button> button;
  Ref<Label> amountLabel;
  // Where earned icons start; the button's rectangle when unset.
  Ref<Node> fxSource;
};

class ShopRvSection : public Component {
 public:
  static constexpr std::string_view PLACEMENT_GEM_RV = "rv_shop_gems";

  RvCard gemCard;

  // The card's tap; nothing at all when no video is ready.
  void OnGemCardClicked();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void ResolveServices();
  Task<> WatchForDiamonds();

  Ref<CurrencyManager> _currency;
  const ConfigContainer* _cfg = nullptr;
};

}  // namespace lorimend
