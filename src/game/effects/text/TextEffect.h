#pragma once
// Gives the label beside it an outline, a second outline outside the first and a soft drop shadow (the underlay),
// written into a pooled material derived from the label's font material. Widths, distance and blur are in the
// label's units; the shadow is cast away from shadowAngle (90 degrees casts it straight down).

#include "engine/core/Color.h"
#include "game/effects/text/EffectMaterial.h"
#include "game/effects/text/TextEffectBase.h"

#include <string_view>

namespace lorimend {

class TextEffect final : public TextEffectBase {
 public:
  static constexpr std::string_view OUTLINE_ON = EffectMaterial::OUTLINE_KEYWORD;
  static inline const int OUTLINE_COLOR = EffectMaterial::PropertyId(EffectMaterial::OUTLINE_COLOR);
  static inline const int OUTLINE_WIDTH = EffectMaterial::PropertyId(EffectMaterial::OUTLINE_WIDTH);
  static constexpr std::string_view OUTLINE_ON_2 = EffectMaterial::OUTLINE_2_KEYWORD;
  static inline const int OUTLINE_COLOR_2 = EffectMaterial::PropertyId(EffectMaterial::OUTLINE_COLOR_2);
  static inline const int OUTLINE_WIDTH_2 = EffectMaterial::PropertyId(EffectMaterial::OUTLINE_WIDTH_2);
  static constexpr std::string_view UNDERLAY_ON = EffectMaterial::UNDERLAY_KEYWORD;
  static inline const int UNDERLAY_COLOR = EffectMaterial::PropertyId(EffectMaterial::UNDERLAY_COLOR);
  static inline const int UNDERLAY_OFFSET_X = EffectMaterial::PropertyId(EffectMaterial::UNDERLAY_OFFSET_X);
  static inline const int UNDERLAY_OFFSET_Y = EffectMaterial::PropertyId(EffectMaterial::UNDERLAY_OFFSET_Y);
  static inline const int UNDERLAY_SOFTNESS = EffectMaterial::PropertyId(EffectMaterial::UNDERLAY_SOFTNESS);
  static constexpr std::string_view USE_VERTEX_COLOR = EffectMaterial::VERTEX_COLOR_KEYWORD;
  static constexpr float DEFAULT_SHADOW_ANGLE = 90;

  // ---- Authored
  bool useVertexColor = false;
  bool outline = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;
  // Only with the first outline; set without it, it is switched off.
  bool outline2 = false;
  Color outlineColor2 = Color::Black();
  float outlineWidth2 = 0;
  bool underlay = false;
  Color underlayColor = Color::Black();
  float shadowAngle = DEFAULT_SHADOW_ANGLE;
  float shadowDis = 0;
  float shadowBlur = 0;

  // ---- As last written to the material, as fractions of the font atlas's padding.
  float OutlineWidthWritten() const { return _outlineWidthWritten; }
  float OutlineWidth2Written() const { return _outlineWidth2Written; }
  float UnderlayOffsetXWritten() const { return _underlayOffsetXWritten; }
  float UnderlayOffsetYWritten() const { return _underlayOffsetYWritten; }
  float UnderlaySoftnessWritten() const { return _underlaySoftnessWritten; }

 protected:
  void DoSetMaterial(EffectMaterial& mat) override;

 private:
  float _outlineWidthWritten = 0;
  float _outlineWidth2Written = 0;
  float _underlayOffsetXWritten = 0;
  float _underlayOffsetYWritten = 0;
  float _underlaySoftnessWritten = 0;
};

}  // namespace lorimend
