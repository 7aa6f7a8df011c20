#pragma once
// The label's markup: <b>, <i>, <color=#RRGGBB[AA]>, <size=N> or <size=N%>, <mspace=N> and <sprite name="x">, each
// closed by its </name> (sprites need none). Anything else, and any tag that does not parse, stays in the text as
// written. Invalid UTF-8 is replaced by U+FFFD before the markup is read.

#include "engine/core/Color.h"
#include "engine/text/InlineSprites.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class SpanKind { Bold, Italic, Color, Size, Mspace };

// A styled byte range [start, end) of the plain text.
struct TextSpan {
  SpanKind kind;
  int start;
  int end;
  Color color;      // Color
  float value = 0;  // Size (units, or percent of the label's size), Mspace (units)
  bool percent = false;
};

// One inline sprite, standing in the plain text as U+FFFC at this byte offset.
struct TextSprite {
  int offset;
  InlineSprite sprite;
};

struct ParsedText {
  std::string plain;
  // In the order their tags opened, so a later span of a kind wins over an earlier one it overlaps.
  std::vector<TextSpan> spans;
  std::vector<TextSprite> sprites;
  bool hadInvalidUtf8 = false;
};

ParsedText ParseMarkup(std::string_view text);

// The bytes U+FFFC takes in UTF-8: where a sprite stands in the plain text.
inline constexpr std::string_view OBJECT_REPLACEMENT = "\xEF\xBF\xBC";

}  // namespace lorimend
