#pragma once
// How a label sets its text: the choices that change the shaping, and the effects drawn around the glyphs.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

#include <string>

namespace lorimend {

// Left and Right name the sides for left-to-right text; a right-to-left label mirrors them, so that one authored
// layout reads naturally in Arabic and Hebrew. Justified lines end on the start side.
enum class HorizontalAlign { Left, Center, Right, Justified };
enum class VerticalAlign { Top, Middle, Bottom };
// What happens to text that does not fit the rectangle: it runs over, or its last line that fits ends in "…".
enum class TextOverflow { Overflow, Ellipsis };

// Everything shaping depends on, in canvas units.
struct ShapeStyle {
  // Empty for the default families, with fallback through the system's fonts either way.
  std::string fontFamily;
  float fontSize = 40;
  // Shrink to fit: the largest size from min to max at which the text fits the rectangle without breaking a word.
  bool autoSize = false;
  float minFontSize = 20;
  float maxFontSize = 40;
  bool wrap = true;
  TextOverflow overflow = TextOverflow::Overflow;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  // A multiple of the font's natural line height.
  float lineSpacing = 1;
  // Added between characters.
  float characterSpacing = 0;
  bool rightToLeft = false;
  friend bool operator==(const ShapeStyle&, const ShapeStyle&) = default;
};

struct TextOutline {
  float width = 0;
  Color color = Color::Black();
  friend bool operator==(const TextOutline&, const TextOutline&) = default;
};

// A soft copy of the text (outline included) drawn under it, offset in canvas units with y up.
struct TextShadow {
  bool enabled = false;
  Vec2 offset{0, -4};
  float softness = 0;
  Color color = Color::Black().WithAlpha(0.5f);
  friend bool operator==(const TextShadow&, const TextShadow&) = default;
};

}  // namespace lorimend
