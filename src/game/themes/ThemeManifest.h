#pragma once
// The manifest at the root of a theme package ("manifest.json"): which text slots take which colour, and which
// sprite slots show an image of the package or a tint. Slot keys and modes are authored as names, matched ignoring
// case; what does not parse is skipped (a slot key) or counts as None (a mode), so a package made for a later game
// never breaks an older one.

#include "engine/core/Color.h"
#include "game/themes/ThemeSlotKeys.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

// "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA), opaque without alpha; none for anything else.
std::optional<Color> ParseThemeColor(std::string_view text);

struct ThemeManifestTextStyle {
  std::string slotKey;
  // Without it the style changes nothing.
  bool hasColorOverride = false;
  std::string color = "#FFFFFF";

  std::optional<ThemeTextSlotKey> TryGetSlotKey() const;
  Color ParsedColor(const Color& fallback) const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("slotKey", slotKey);
    v("hasColorOverride", hasColorOverride);
    v("color", color);
  }
};

struct ThemeManifestSpriteSlot {
  std::string slotKey;
  std::string mode = "None";
  // The image's path inside the package; "\" and "/" both separate folders.
  std::string spritePath;
  // Changes when the image does; only part of the sprite cache's key.
  std::string spriteHash;
  // The tint of ColorTint.
  std::string color = "#FFFFFF";

  std::optional<ThemeSpriteSlotKey> TryGetSlotKey() const;
  ThemeSpriteOverrideMode ParsedMode() const;
  Color ParsedColor(const Color& fallback) const;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("slotKey", slotKey);
    v("mode", mode);
    v("spritePath", spritePath);
    v("spriteHash", spriteHash);
    v("color", color);
  }
};

struct ThemeManifest {
  static constexpr int CURRENT_SCHEMA_VERSION = 1;

  int schemaVersion = CURRENT_SCHEMA_VERSION;
  std::string themeId;
  std::string revision;
  std::vector<ThemeManifestTextStyle> textStyles;
  std::vector<ThemeManifestSpriteSlot> spriteSlots;

  // The first style or slot whose key parses to the one asked for; later entries for the same slot never count.
  const ThemeManifestTextStyle* FindTextStyle(ThemeTextSlotKey key) const;
  const ThemeManifestSpriteSlot* FindSpriteSlot(ThemeSpriteSlotKey key) const;

  // A manifest's text: none, with the parser's error, for text that is not JSON. Text whose root is no object is a
  // default manifest; fields of the wrong type keep their defaults, and the first such problem is logged.
  static std::optional<ThemeManifest> Parse(std::string_view text, std::string& error);

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("schemaVersion", schemaVersion);
    v("themeId", themeId);
    v("revision", revision);
    v("textStyles", textStyles);
    v("spriteSlots", spriteSlots);
  }
};

}  // namespace lorimend
