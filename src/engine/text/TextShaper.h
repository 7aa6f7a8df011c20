#pragma once
// Shapes text with the system's fonts: bidirectional ordering, script itemisation, font fallback, line breaking at
// word boundaries (dictionary words in Thai), ellipsis and shrinking to fit. Default families: Inter for Latin,
// Cyrillic and Greek, Noto Sans (Arabic, Hebrew, Devanagari, Thai) and Noto Sans CJK, Noto Color Emoji for emoji.
// Main thread only.

#include "engine/core/Geometry.h"
#include "engine/text/ShapedText.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/TextStyle.h"

#include <map>
#include <string>

// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): the library's own declaration
typedef struct _PangoContext PangoContext;
// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): the library's own declaration
typedef struct _PangoFontMap PangoFontMap;

namespace lorimend {

class TextShaper {
 public:
  static TextShaper& Get();

  // Shapes for a rectangle of this size (its width wraps and aligns, its height fits and aligns vertically).
  ShapedText Shape(const ParsedText& text, const ShapeStyle& style, Vec2 box);
  // The number of Shape calls so far in this process.
  static int ShapeCount() { return _shapeCount; }

  PangoContext* Context() const { return _context; }

 private:
  TextShaper();
  struct EmMetrics {
    float ascent, descent;
  };
  EmMetrics Metrics(const std::string& family);

  PangoFontMap* _fontMap;
  PangoContext* _context;
  std::map<std::string, EmMetrics> _metrics;
  static inline int _shapeCount = 0;
};

}  // namespace lorimend
