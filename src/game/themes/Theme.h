#pragma once
// A theme authored with the game rather than downloaded: the same overrides as a package's manifest, with typed
// slot keys, modes, colours and pictures.

#include "engine/core/Color.h"
#include "game/themes/ThemeSlotKeys.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Sprite;

struct ThemeTextStyle {
  ThemeTextSlotKey slotKey = ThemeTextSlotKey::StatTitle;
  bool hasColorOverride = false;
  Color color = Color::White();
};

struct ThemeSpriteSlot {
  ThemeSpriteSlotKey slotKey = ThemeSpriteSlotKey::TopPanelBg;
  ThemeSpriteOverrideMode mode = ThemeSpriteOverrideMode::None;
  std::shared_ptr<Sprite> overrideSprite;
  Color tintColor = Color::White();
  std::string note;
};

struct Theme {
  static constexpr std::string_view DEFAULT_THEME_ID = "theme1";

  std::string themeId{DEFAULT_THEME_ID};
  std::vector<ThemeTextStyle> textStyles;
  std::vector<ThemeSpriteSlot> spriteSlots;

  // The theme id trimmed and lower-cased, or the asset's name so when the id is blank.
  std::string ResolvedThemeId(std::string_view assetName) const;
};

}  // namespace lorimend
