#pragma once
// Shows the active theme on images: a SpriteSwap slot puts the package's picture on the image, a ColorTint slot
// tints the image's own picture, and a slot the theme does not name leaves the image as it is. What an image showed
// before any theme touched it (its baseline) is kept for as long as it lives, and RestoreTargets puts it back.
// Package pictures are decoded once for each file and nine-slice border, and kept for the process.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/themes/ThemeManifest.h"

#include <memory>
#include <vector>

namespace lorimend {

class Image;
class Sprite;

class ThemeSpriteApplier {
 public:
  struct Target {
    Ref<Image> image;
    ThemeSpriteSlotKey slotKey = ThemeSpriteSlotKey::TopPanelBg;
    // Restored when no baseline was recorded; serves as the baseline of an image without a sprite.
    std::shared_ptr<Sprite> fallbackSprite;
  };

  // The targets one after another; a swap that reads its picture from disk delays the next by a frame.
  static Task<> ApplyActiveSkinAsync(std::vector<Target> targets);
  // Each image back to its baseline, or to its fallback sprite when it has none.
  static void RestoreTargets(const std::vector<Target>& targets);

  // The slot's picture from the active package, made to match the reference sprite's border, pivot and density
  // (none: no border, centred, 100 pixels a unit). None for an empty path, a path that leaves the package, or a
  // file that is missing or no PNG or JPEG.
  static Task<std::shared_ptr<Sprite>> LoadSpriteAsync(ThemeManifestSpriteSlot slot, std::shared_ptr<Sprite> reference);
};

}  // namespace lorimend
