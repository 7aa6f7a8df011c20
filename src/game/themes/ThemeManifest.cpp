/*
 * Turns a package's JSON text into a manifest and answers lookups by slot. Slot keys, modes and
 * colours stay as the authored strings after parsing and are interpreted again at each lookup or
 * accessor call, so a bad value shows up there as no match or as a fallback, not as a failed
 * parse. Nothing here keeps state between calls.
 */
#include "game/themes/ThemeManifest.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace lorimend {
namespace {

constexpr size_t RGBA_SHORT_DIGITS = 4;

template <typename Entry, typename Key>
const Entry* FindFirst(const std::vector<Entry>& entries, Key key) {
  for (const Entry& entry : entries) {
    // A key that does not parse is an empty optional, which equals no slot, so the entry is passed
    // over.
    if (entry.TryGetSlotKey() == key) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<Color> ParseThemeColor(std::string_view text) {
  if (text.empty() || text.front() != '#') return std::nullopt;
  std::string_view digits = text.substr(1);
  // The engine's parser takes an optional "#" of its own; a second one here is a typing error.
  if (digits.starts_with('#')) return std::nullopt;
  if (digits.size() != RGBA_SHORT_DIGITS) return Color::Parse(digits);
  // The engine reads the short form without alpha only; each digit doubled gives the long form with it.
  std::string doubled;
  // "#F008" becomes "FF000088" before the engine parses it.
  for (char digit : digits) doubled.append(2, digit);
  return Color::Parse(doubled);
}

std::optional<ThemeTextSlotKey> ThemeManifestTextStyle::TryGetSlotKey() const { return ParseThemeTextSlotKey(slotKey); }

// Does not look at hasColorOverride: a style with the flag off still gives its parsed colour here.
Color ThemeManifestTextStyle::ParsedColor(const Color& fallback) const {
  return ParseThemeColor(color).value_or(fallback);
}

std::optional<ThemeSpriteSlotKey> ThemeManifestSpriteSlot::TryGetSlotKey() const {
  return ParseThemeSpriteSlotKey(slotKey);
}

ThemeSpriteOverrideMode ThemeManifestSpriteSlot::ParsedMode() const {
  return ParseThemeSpriteOverrideMode(mode).value_or(ThemeSpriteOverrideMode::None);
}

Color ThemeManifestSpriteSlot::ParsedColor(const Color& fallback) const {
  return ParseThemeColor(color).value_or(fallback);
}

const ThemeManifestTextStyle* ThemeManifest::FindTextStyle(ThemeTextSlotKey key) const {
  return FindFirst(textStyles, key);
}

const ThemeManifestSpriteSlot* ThemeManifest::FindSpriteSlot(ThemeSpriteSlotKey key) const {
  return FindFirst(spriteSlots, key);
}

std::optional<ThemeManifest> ThemeManifest::Parse(std::string_view text, std::string& error) {
  std::optional<JsonValue> document = JsonValue::Parse(text, &error);
  if (!document) return std::nullopt;
  ThemeManifest manifest;
  if (!document->IsObject()) return manifest;
  std::string problem;
  // A field problem goes to the log and not into error, which is filled only by the JSON parser.
  if (!FromJsonValue(*document, manifest, &problem)) {
    Log::Warning("[ThemeService] manifest field ignored: {}", problem);
  }
  return manifest;
}

}  // namespace lorimend
