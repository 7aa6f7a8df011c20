#pragma once
// A text material: the text shader it draws with, the shader's keywords that are on, and its colour and number
// properties by id. Its checksum covers its whole state, so two materials with one checksum draw the same look. A
// destroyed material keeps its values but counts as gone: a pool that still lists it makes a new one in its place.
// How a label draws a material is the text shader's: keywords "OUTLINE_ON", "OUTLINE_ON_2", "UNDERLAY_ON" and
// "USE_VERTEX_COLOR", widths, softness and offsets as fractions of the font atlas's padding.

#include "engine/core/Color.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace lorimend {

class Label;

class EffectMaterial {
 public:
  // The distance-field text shader that every font of the game draws with, and what it offers.
  static constexpr std::string_view TEXT_SHADER = "Text/Distance Field";
  static constexpr std::string_view OUTLINE_KEYWORD = "OUTLINE_ON";
  static constexpr std::string_view OUTLINE_2_KEYWORD = "OUTLINE_ON_2";
  static constexpr std::string_view UNDERLAY_KEYWORD = "UNDERLAY_ON";
  static constexpr std::string_view VERTEX_COLOR_KEYWORD = "USE_VERTEX_COLOR";
  static constexpr std::string_view OUTLINE_COLOR = "_OutlineColor";
  static constexpr std::string_view OUTLINE_WIDTH = "_OutlineWidth";
  static constexpr std::string_view OUTLINE_COLOR_2 = "_OutlineColor2";
  static constexpr std::string_view OUTLINE_WIDTH_2 = "_OutlineWidth2";
  static constexpr std::string_view UNDERLAY_COLOR = "_UnderlayColor";
  static constexpr std::string_view UNDERLAY_OFFSET_X = "_UnderlayOffsetX";
  static constexpr std::string_view UNDERLAY_OFFSET_Y = "_UnderlayOffsetY";
  static constexpr std::string_view UNDERLAY_SOFTNESS = "_UnderlaySoftness";

  EffectMaterial(std::string name, std::string shader);

  // The id of a property name; the same name always gives the same id.
  static int PropertyId(std::string_view name);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Shader() const { return _shader; }
  // The identity of the shader: one integer for each shader name.
  int ShaderId() const;

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  void SetFloat(int id, float value);
  // Zero for a property never set.
  float GetFloat(int id) const;
  void SetColor(int id, const Color& color);
  // Opaque black for a property never set.
  Color GetColor(int id) const;

  // Takes the other's shader, keywords and properties; the name stays.
  void CopyPropertiesFrom(const EffectMaterial& other);
  // A new material equal to this one, under that name.
  std::shared_ptr<EffectMaterial> Copy(std::string name) const;
  // Over the shader, the keywords and every property value.
  int32_t Checksum() const;

  bool IsDestroyed() const { return _destroyed; }
  void Destroy() { _destroyed = true; }

  // Draws the material's look on the label: unitsPerFraction turns the material's fractions of the atlas padding
  // into the label's units.
  void ApplyTo(Label& label, float unitsPerFraction) const;

 private:
  std::string _name;
  std::string _shader;
  std::set<std::string, std::less<>> _keywords;
  std::map<int, float> _floats;
  std::map<int, Color> _colors;
  bool _destroyed = false;
};

}  // namespace lorimend
