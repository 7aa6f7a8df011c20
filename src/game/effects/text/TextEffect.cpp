/*
 * Turns the authored settings into material values in two passes: the first converts widths, blur
 * and distance from label units into fractions of the atlas padding, the second writes keywords,
 * colours and numbers. The base class's set-up calls it with a scratch material whose checksum
 * then picks the pooled one. So each effect is written in its off state too, and the outcome does
 * not hang on what the material held before.
 */
#include "game/effects/text/TextEffect.h"

#include "engine/text/Label.h"
#include "game/effects/text/TextFontAsset.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorimend {

namespace {

constexpr float HALF_TURN_DEGREES = 180;

float Fraction(float value) { return std::clamp(value, 0.f, 1.f); }

}  // namespace

void TextEffect::DoSetMaterial(EffectMaterial& mat) {
  Label* label = Text();
  std::shared_ptr<TextFontAsset> font = Font();
  // The set-up only gets here with a label, a font and sizes above zero.
  if (!label || !font || label->FontSize() <= 0 || font->atlasPadding <= 0) return;
  // One label unit as a fraction of the padding. At point size 90, padding 9 and a label size of
  // 45 it is 90 / 45 / 9 = 2/9, so a width of 1.8 becomes 0.4 and widths from 4.5 up are held at
  // 1.
  float scale = font->pointSize / label->FontSize() / static_cast<float>(font->atlasPadding);

  if (outline) {
    _outlineWidthWritten = Fraction(scale * outlineWidth);
    if (outline2) _outlineWidth2Written = Fraction(scale * outlineWidth2);
  } else {
    // Clears the authored flag itself, so switching the first outline on later does not bring the
    // second back.
    outline2 = false;
  }
  if (underlay) {
    _underlaySoftnessWritten = Fraction(scale * shadowBlur);
    float distance = Fraction(scale * shadowDis);
    float radians = shadowAngle * std::numbers::pi_v<float> / HALF_TURN_DEGREES;
    // The minus signs cast the shadow away from the angle: at 90 degrees the cosine is about 0 and
    // the sine 1, so a distance of 0.4 gives offsets of about 0 and -0.4.
    _underlayOffsetXWritten = -std::clamp(distance * std::cos(radians), -1.f, 1.f);
    _underlayOffsetYWritten = -std::clamp(distance * std::sin(radians), -1.f, 1.f);
  }

  if (useVertexColor) {
    mat.EnableKeyword(USE_VERTEX_COLOR);
  } else {
    mat.DisableKeyword(USE_VERTEX_COLOR);
  }
  if (outline) {
    mat.EnableKeyword(OUTLINE_ON);
    mat.SetColor(OUTLINE_COLOR, outlineColor);
    mat.SetFloat(OUTLINE_WIDTH, _outlineWidthWritten);
  } else {
    mat.DisableKeyword(OUTLINE_ON);
    // Fixed values for the off state keep an unused authored colour from making two otherwise
    // equal looks differ.
    mat.SetColor(OUTLINE_COLOR, Color::Black());
    mat.SetFloat(OUTLINE_WIDTH, 0);
  }
  if (outline2) {
    mat.EnableKeyword(OUTLINE_ON_2);
    mat.SetColor(OUTLINE_COLOR_2, outlineColor2);
    mat.SetFloat(OUTLINE_WIDTH_2, _outlineWidth2Written);
  } else {
    mat.DisableKeyword(OUTLINE_ON_2);
    mat.SetColor(OUTLINE_COLOR_2, Color::Black());
    mat.SetFloat(OUTLINE_WIDTH_2, 0);
  }
  if (underlay) {
    mat.EnableKeyword(UNDERLAY_ON);
    mat.SetColor(UNDERLAY_COLOR, underlayColor);
    mat.SetFloat(UNDERLAY_SOFTNESS, _underlaySoftnessWritten);
    mat.SetFloat(UNDERLAY_OFFSET_X, _underlayOffsetXWritten);
    mat.SetFloat(UNDERLAY_OFFSET_Y, _underlayOffsetYWritten);
  } else {
    mat.DisableKeyword(UNDERLAY_ON);
    mat.SetColor(UNDERLAY_COLOR, Color::Black());
    mat.SetFloat(UNDERLAY_SOFTNESS, 0);
    mat.SetFloat(UNDERLAY_OFFSET_X, 0);
    mat.SetFloat(UNDERLAY_OFFSET_Y, 0);
  }
}

}  // namespace lorimend
