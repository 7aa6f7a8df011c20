#pragma once
// The result of shaping a label's text once: glyphs placed on their lines, inline sprite boxes, and the characters
// that a reveal or an effect addresses. A character is a cluster: a grapheme, or several graphemes that shaping
// joined into one glyph (a ligature), so a conjunct, an emoji sequence or a letter with its marks is one. Positions
// are in canvas units in layout space: from the top left of the label's rectangle, y pointing down.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/text/InlineSprites.h"

#include <cstdint>
#include <optional>
#include <vector>

// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): the library's own declaration
typedef struct _PangoFont PangoFont;

namespace lorimend {

// Holds a reference on a shaped font, so that glyphs can be drawn from it later.
class FontRef {
 public:
  explicit FontRef(PangoFont* font);
  FontRef(const FontRef& other);
  FontRef(FontRef&& other) noexcept;
  FontRef& operator=(FontRef other) noexcept;
  ~FontRef();
  PangoFont* Get() const { return _font; }

 private:
  PangoFont* _font;
};

struct ShapedGlyph {
  int font;        // into ShapedText::fonts
  uint32_t glyph;  // the font's glyph index
  Vec2 origin;     // the pen position on the baseline
  int character;
  std::optional<Color> color;  // from markup; the label's colour otherwise
};

struct ShapedSprite {
  Rect rect;
  InlineSprite sprite;
  int character;
};

struct ShapedCharacter {
  int start = 0, end = 0;  // bytes of the plain text
  uint32_t codepoint = 0;  // its first
  int line = 0;
  Rect bounds;         // advance by line box; zero width for characters that take no room
  bool white = false;  // white space: a line can end in it without it counting for alignment
};

struct ShapedLine {
  float top = 0, height = 0, baseline = 0;
  int firstCharacter = 0, characterCount = 0;
};

struct ShapedText {
  std::vector<FontRef> fonts;
  std::vector<ShapedGlyph> glyphs;
  std::vector<ShapedSprite> sprites;
  std::vector<ShapedCharacter> characters;
  std::vector<ShapedLine> lines;
  Vec2 size{0, 0};                // of the text's lines, trailing white space excluded
  float fontSize = 0;             // the size it was shaped at, after any shrinking to fit
  bool fits = true;               // within the rectangle, no word broken
  std::vector<uint32_t> missing;  // characters no font could show
};

}  // namespace lorimend
