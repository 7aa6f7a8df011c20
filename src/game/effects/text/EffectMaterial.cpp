/*
 * Holds a text look as a shader name, a set of keywords and two maps of properties, and can copy
 * it, hash it or put it on a label. Property names are turned into integer ids by one table shared
 * by all materials, so an id means the same property in each of them. Applying reads the keywords
 * first and takes the properties of a part only when its keyword is on.
 */
#include "game/effects/text/EffectMaterial.h"

#include "engine/text/Label.h"

#include <bit>
#include <functional>
#include <string>
#include <unordered_map>

namespace lorimend {

namespace {

// Folds a value into a running hash (the boost mix).
void Mix(size_t& seed, size_t value) {
  constexpr size_t GOLDEN = 0x9e3779b97f4a7c15ULL;
  constexpr int LEFT = 6;
  constexpr int RIGHT = 2;
  seed ^= value + GOLDEN + (seed << LEFT) + (seed >> RIGHT);
}

// Negative zero equals zero but has its sign bit set, so hashing its raw bits would give equal
// values different checksums.
size_t FloatBits(float value) {
  // Both zeros are one value.
  return value == 0 ? 0 : std::bit_cast<uint32_t>(value);
}

}  // namespace

EffectMaterial::EffectMaterial(std::string name, std::string shader)
    : _name(std::move(name)), _shader(std::move(shader)) {}

int EffectMaterial::PropertyId(std::string_view name) {
  static std::unordered_map<std::string, int> ids;
  // Ids count up from 1 in the order names are first asked for, and a known name keeps its id.
  // They can differ between runs, so neither they nor a checksum built from them should be stored.
  auto [at, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
  return at->second;
}

int EffectMaterial::ShaderId() const { return static_cast<int>(std::hash<std::string>{}(_shader)); }

void EffectMaterial::EnableKeyword(std::string_view keyword) { _keywords.emplace(keyword); }

void EffectMaterial::DisableKeyword(std::string_view keyword) {
  // The set's transparent comparator lets find take the view without building a string, and
  // erasing by iterator keeps it that way.
  if (auto found = _keywords.find(keyword); found != _keywords.end()) _keywords.erase(found);
}

bool EffectMaterial::IsKeywordEnabled(std::string_view keyword) const { return _keywords.contains(keyword); }

void EffectMaterial::SetFloat(int id, float value) { _floats[id] = value; }

float EffectMaterial::GetFloat(int id) const {
  auto found = _floats.find(id);
  return found == _floats.end() ? 0 : found->second;
}

void EffectMaterial::SetColor(int id, const Color& color) { _colors[id] = color; }

Color EffectMaterial::GetColor(int id) const {
  auto found = _colors.find(id);
  return found == _colors.end() ? Color::Black() : found->second;
}

void EffectMaterial::CopyPropertiesFrom(const EffectMaterial& other) {
  _shader = other._shader;
  _keywords = other._keywords;
  _floats = other._floats;
  _colors = other._colors;
}

// The destroyed mark isn't copied, so a copy of a destroyed material starts out alive.
std::shared_ptr<EffectMaterial> EffectMaterial::Copy(std::string name) const {
  auto copy = std::make_shared<EffectMaterial>(std::move(name), _shader);
  copy->CopyPropertiesFrom(*this);
  return copy;
}

// The set and the maps iterate in sorted order, so the order in which keywords and properties were
// set doesn't matter. A property set to zero does change the result compared with one never set,
// though GetFloat returns 0 for both.
int32_t EffectMaterial::Checksum() const {
  size_t seed = std::hash<std::string>{}(_shader);
  for (const std::string& keyword : _keywords) Mix(seed, std::hash<std::string>{}(keyword));
  for (auto [id, value] : _floats) {
    Mix(seed, static_cast<size_t>(id));
    Mix(seed, FloatBits(value));
  }
  for (const auto& [id, color] : _colors) {
    Mix(seed, static_cast<size_t>(id));
    for (float channel : {color.r, color.g, color.b, color.a}) Mix(seed, FloatBits(channel));
  }
  constexpr int HALF = 32;
  // Folds the upper half into the lower, so that the bits cut off by the narrowing still count.
  // The shift needs a size_t wider than 32 bits.
  return static_cast<int32_t>(static_cast<uint32_t>(seed ^ (seed >> HALF)));
}

void EffectMaterial::ApplyTo(Label& label, float unitsPerFraction) const {
  // Stays at its default when the keyword is off and is still set on the label below, which
  // replaces an outline left by an earlier material. With the keyword on, a width of 0.2 at 10
  // units per fraction gives 2 units.
  TextOutline outline;
  if (IsKeywordEnabled(OUTLINE_KEYWORD)) {
    outline = {GetFloat(PropertyId(OUTLINE_WIDTH)) * unitsPerFraction, GetColor(PropertyId(OUTLINE_COLOR))};
  }
  TextOutline ring;
  if (IsKeywordEnabled(OUTLINE_2_KEYWORD)) {
    ring = {GetFloat(PropertyId(OUTLINE_WIDTH_2)) * unitsPerFraction, GetColor(PropertyId(OUTLINE_COLOR_2))};
  }
  // Starts from the label's own shadow: with the underlay off only the enabled flag changes, and
  // the label keeps its colour, softness and offset.
  TextShadow shadow = label.Shadow();
  shadow.enabled = IsKeywordEnabled(UNDERLAY_KEYWORD);
  if (shadow.enabled) {
    shadow.color = GetColor(PropertyId(UNDERLAY_COLOR));
    shadow.softness = GetFloat(PropertyId(UNDERLAY_SOFTNESS)) * unitsPerFraction;
    shadow.offset = {GetFloat(PropertyId(UNDERLAY_OFFSET_X)) * unitsPerFraction,
                     GetFloat(PropertyId(UNDERLAY_OFFSET_Y)) * unitsPerFraction};
  }
  label.SetOutline(outline);
  label.SetSecondOutline(ring);
  label.SetShadow(shadow);
  label.SetEffectsTakeColor(IsKeywordEnabled(VERTEX_COLOR_KEYWORD));
}

}  // namespace lorimend
