/*
 * Applies the active theme's sprites to a list of images, at the start if asked and again at each
 * theme change while enabled.
 */
#include "game/themes/ThemeBinder.h"

#include "engine/render/Image.h"
#include "game/themes/ThemeService.h"
#include "game/themes/ThemeSpriteApplier.h"

namespace lorimend {

Task<> ThemeBinder::ApplyAsync() {
  std::vector<ThemeSpriteApplier::Target> targets;
  for (const Slot& slot : slots) {
    if (slot.targetImage) targets.push_back({slot.targetImage, slot.slotKey, slot.fallbackSprite});
  }
  co_await ThemeSpriteApplier::ApplyActiveSkinAsync(std::move(targets));
}

void ThemeBinder::ApplyNow() {
  // An apply still running for the earlier theme is stopped, so it cannot finish after the new
  // one.
  _apply.Stop();
  _apply = Run(ApplyAsync());
}

void ThemeBinder::OnEnable() {
  _themeChanged = ThemeService::ActiveThemeChanged().Connect([this] { ApplyNow(); });
}

void ThemeBinder::OnStart() {
  for (Slot& slot : slots) {
    // The image's own sprite is saved before the first apply here can replace it.
    if (!slot.fallbackSprite && slot.targetImage) slot.fallbackSprite = slot.targetImage->GetSprite();
  }
  if (applyOnStart) ApplyNow();
}

void ThemeBinder::OnDisable() {
  _themeChanged.Disconnect();
  _apply.Stop();
}

}  // namespace lorimend
