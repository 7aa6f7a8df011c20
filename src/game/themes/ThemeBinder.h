#pragma once
// Binds the images of a part of the scene to sprite slots, as authored: while enabled it shows the active theme on
// them, at start and at every theme change.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/themes/ThemeSlotKeys.h"

#include <memory>
#include <vector>

namespace lorimend {

class Image;
class Sprite;

class ThemeBinder final : public Component {
 public:
  struct Slot {
    ThemeSpriteSlotKey slotKey = ThemeSpriteSlotKey::TopPanelBg;
    Ref<Image> targetImage;
    // The target's sprite at start when none is given.
    std::shared_ptr<Sprite> fallbackSprite;
  };

  bool applyOnStart = true;
  std::vector<Slot> slots;

  // The active theme on every slot that has an image.
  Task<> ApplyAsync();
  void ApplyNow();

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  ScopedConnection _themeChanged;
  // The latest apply; a newer one stops it, so an older theme's pictures never land after a newer theme's.
  TaskHandle _apply;
};

}  // namespace lorimend
