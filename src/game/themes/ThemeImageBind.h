#pragma once
// Binds the image on its own node to one sprite slot while it is enabled.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/themes/ThemeSlotKeys.h"

#include <memory>

namespace lorimend {

class Image;
class Sprite;

class ThemeImageBind final : public Component {
 public:
  ThemeSpriteSlotKey slotKey = ThemeSpriteSlotKey::TopPanelBg;
  // The image's sprite when none is given.
  std::shared_ptr<Sprite> fallbackSprite;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Image> _img;
};

}  // namespace lorimend
