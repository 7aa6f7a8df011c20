/*
 * Keeps one font object per family name in a map that lasts as long as the program, so labels of
 * the same family share its sizes and material.
 */
#include "game/effects/text/TextFontAsset.h"

#include "engine/text/Label.h"

#include <map>

namespace lorimend {

std::shared_ptr<TextFontAsset> TextFontAsset::ForFamily(std::string_view family) {
  // The transparent comparator lets find take the string_view without building a string.
  static std::map<std::string, std::shared_ptr<TextFontAsset>, std::less<>> fonts;
  auto found = fonts.find(family);
  if (found != fonts.end()) return found->second;
  auto font = std::make_shared<TextFontAsset>();
  std::string name = family.empty() ? "Default" : std::string(family);
  font->material = std::make_shared<EffectMaterial>(name + " Material", std::string(EffectMaterial::TEXT_SHADER));
  // Stored under the name as asked for: an empty family keeps the empty key, although its material
  // is named "Default Material".
  fonts.emplace(std::string(family), font);
  return font;
}

std::shared_ptr<TextFontAsset> TextFontAsset::For(const Label& label) {
  return ForFamily(label.FontOverride().value_or(label.FontFamily()));
}

}  // namespace lorimend
