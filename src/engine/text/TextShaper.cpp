/*
 * Lays text out with Pango and copies the outcome into a ShapedText that holds its own font
 * references and so outlives the layout. TextShaper keeps the shared font map, context and
 * metrics, while a short-lived Shaping does the work of one call. An attempt at a size measures
 * the fixed-advance cells if the text has any, makes a layout, splits the text into characters,
 * places glyphs line by line and aligns them last. The order matters: boxes need the measured
 * cells, glyphs need character numbers, and alignment needs the extents of the lines. Shrinking to
 * fit repeats the whole attempt at other sizes.
 */
#include "engine/text/TextShaper.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

namespace lorimend {

FontRef::FontRef(PangoFont* font) : _font(PANGO_FONT(g_object_ref(font))) {}
FontRef::FontRef(const FontRef& other) : _font(PANGO_FONT(g_object_ref(other._font))) {}
// The source is left holding null, which the destructor accepts; it is then fit only to be
// destroyed or assigned to.
FontRef::FontRef(FontRef&& other) noexcept : _font(std::exchange(other._font, nullptr)) {}
// The parameter is already a copy or a moved value, so swapping leaves the old font in it to be
// released on return, and assigning an object to itself does no harm.
FontRef& FontRef::operator=(FontRef other) noexcept {
  std::swap(_font, other._font);
  return *this;
}
FontRef::~FontRef() {
  if (_font) g_object_unref(_font);
}

namespace {

// Emoji find Noto Color Emoji through fallback: named here, it would also take digits and "#", which are emoji too.
constexpr const char* DEFAULT_FAMILIES =
    "Inter, Noto Sans, Noto Sans Arabic, Noto Sans Hebrew, Noto Sans Devanagari, Noto Sans Thai, Noto Sans CJK SC";
// Metrics are read once per family at a size large enough to make their rounding vanish.
constexpr float METRICS_SIZE = 1000;
// Sizes tried while shrinking to fit lie on a grid of this step up from the smallest. A size the program has not
// shaped at before costs the font library a fresh load, a hundred times the shaping itself; on a grid, labels share
// the sizes they try, and a search needs fewer of them than halving down to a hundredth of a unit did.
constexpr float SHRINK_STEP = 0.25f;
// Every font's glyph for what it cannot show.
constexpr PangoGlyph NOTDEF = 0;
// Rounding slack when comparing the text's extent with its rectangle.
constexpr float FIT_TOLERANCE = 0.5f;

// Pango counts in whole 1/1024ths of a unit; rounding to the nearest keeps a negative offset from
// drifting towards zero.
int ToPango(float units) { return static_cast<int>(std::lround(units * PANGO_SCALE)); }
float FromPango(int pango) { return static_cast<float>(pango) / PANGO_SCALE; }

struct LayoutDeleter {
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

struct DescriptionDeleter {
  void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using DescriptionPtr = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

// The defaults follow a chosen family too, so characters it lacks are looked for in them before
// Pango's wider fallback.
std::string Families(const std::string& family) {
  return family.empty() ? DEFAULT_FAMILIES : family + ", " + DEFAULT_FAMILIES;
}

// An empty family gives the first default, and a list "A, B" gives "A".
std::string FirstFamily(const std::string& family) {
  std::string families = Families(family);
  return families.substr(0, families.find(','));
}

// A percentage is of the size the label is being shaped at, not of an enclosing span, so 50%
// inside 50% is still half. A size in units ignores base, and therefore does not shrink when the
// label shrinks to fit.
float SpanSize(const TextSpan& span, float base) { return span.percent ? base * span.value / 100.f : span.value; }

// The size at a byte: that of the last opened size span over it.
float SizeAt(const ParsedText& text, int byte, float base) {
  float size = base;
  for (const TextSpan& span : text.spans) {
    if (span.kind == SpanKind::Size && span.start <= byte && byte < span.end) size = SpanSize(span, base);
  }
  return size;
}

// The last opened colour span over the byte wins, as with sizes; no value means that the label's
// own colour applies.
std::optional<Color> ColorAt(const ParsedText& text, int byte) {
  std::optional<Color> color;
  for (const TextSpan& span : text.spans) {
    if (span.kind == SpanKind::Color && span.start <= byte && byte < span.end) color = span.color;
  }
  return color;
}

// Reads the size back from the font the run was shaped with, so size spans are already counted in.
float RunSize(const PangoGlyphItem& run) {
  DescriptionPtr description(pango_font_describe_with_absolute_size(run.item->analysis.font));
  return FromPango(pango_font_description_get_size(description.get()));
}

// A grapheme under a fixed advance: the glyphs shaping gave it, relative to its pen position, and its own width.
struct MspaceCell {
  // In canvas units straight from the tag, so it stays the same at every size tried while
  // shrinking.
  float advance = 0;  // the fixed advance it gets
  float width = 0;
  std::vector<std::pair<int, ShapedGlyph>> glyphs;  // glyph with its origin relative to the cell
  // One entry for each glyph; until AddBox translates it, a cell glyph's font number points in
  // here and not into ShapedText::fonts.
  std::vector<FontRef> fonts;
  // The first code point carries the cell's box; the bytes from there to end get empty boxes, so a
  // letter with marks advances once.
  int firstCodepointBytes = 0;
  int end = 0;
};
using MspaceCells = std::map<int, MspaceCell>;

// The byte offsets at which graphemes start, and the text's end.
std::vector<int> GraphemeStarts(const std::string& text) {
  int chars = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  // Pango describes the positions between code points, one more than there are code points, so
  // even empty text has one entry.
  std::vector<PangoLogAttr> attrs(chars + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                      chars + 1);
  std::vector<int> starts;
  const char* at = text.data();
  for (int index = 0; index <= chars; ++index) {
    // The end is added whatever its attribute says, so that neighbouring entries bound every
    // grapheme, the last included.
    if (attrs[index].is_cursor_position || index == chars) starts.push_back(static_cast<int>(at - text.data()));
    if (index < chars) at = g_utf8_next_char(at);
  }
  return starts;
}

// One shaping of a text: at one size, or at several while shrinking it to fit.
class Shaping {
 public:
  // Text and style are kept by reference and must outlive the object; TextShaper::Shape makes it,
  // uses it and drops it in one statement.
  Shaping(PangoContext* context, const ParsedText& text, const ShapeStyle& style, Vec2 box, float ascent, float descent)
      : _context(context), _text(text), _style(style), _box(box), _ascent(ascent), _descent(descent) {}

  // Without autosize there is a single attempt. With it, the largest size is tried first, then the
  // smallest, and then a binary search runs between them. From 10 to 20 units the grid has 40
  // steps, so at most six more attempts follow instead of forty.
  ShapedText Shape() {
    bool hasMspace = std::any_of(_text.spans.begin(), _text.spans.end(),
                                 [](const TextSpan& span) { return span.kind == SpanKind::Mspace; });
    if (!_style.autoSize) return Build(_style.fontSize, hasMspace);
    // Taking the lower and the higher of the two lets the limits be given in either order.
    float low = std::min(_style.minFontSize, _style.maxFontSize),
          high = std::max(_style.minFontSize, _style.maxFontSize);
    ShapedText best = Build(high, hasMspace);
    if (best.fits) return best;
    ShapedText smallest = Build(low, hasMspace);
    // Nothing smaller is allowed, so the text is returned at the smallest size with fits left
    // false.
    if (!smallest.fits) return smallest;
    best = std::move(smallest);
    // The text fits at grid step `fitting` and not at `failing`, the first step at or above the largest size.
    int fitting = 0;
    // Rounding up keeps the steps tried below the largest size. With limits 10 and 10.1 this is 1,
    // the search does not run, and the smallest size is the answer.
    int failing = static_cast<int>(std::ceil((high - low) / SHRINK_STEP));
    // Throughout, best holds the result for step fitting, so the loop can stop as soon as the two
    // steps are neighbours.
    while (failing - fitting > 1) {
      int middle = (fitting + failing) / 2;
      ShapedText attempt = Build(low + static_cast<float>(middle) * SHRINK_STEP, hasMspace);
      if (attempt.fits) {
        fitting = middle;
        best = std::move(attempt);
      } else {
        failing = middle;
      }
    }
    return best;
  }

 private:
  ShapedText Build(float size, bool hasMspace) {
    // The glyphs and widths in the cells belong to one font size, so those of the previous attempt
    // must go before this one measures or lays out.
    _cells.clear();
    if (hasMspace) MeasureMspaceCells(size);
    LayoutPtr layout = MakeLayout(size, true);
    return Extract(layout.get(), size);
  }

  // With withCells false the layout is for measuring: the fixed-advance boxes, the width limit and
  // the ellipsis are left out, so graphemes show their natural glyphs and widths on unwrapped
  // lines. Sizes, weights, letter spacing and sprite boxes apply in both cases.
  LayoutPtr MakeLayout(float size, bool withCells) {
    // A paragraph runs the way its first letter reads: an English line in an Arabic label stays left to right, its
    // full stop at its end. The label's direction holds for a paragraph with no letters.
    pango_context_set_base_dir(_context, _style.rightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    LayoutPtr layout(pango_layout_new(_context));
    pango_layout_set_auto_dir(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), _text.plain.data(), static_cast<int>(_text.plain.size()));
    DescriptionPtr description(pango_font_description_new());
    pango_font_description_set_family(description.get(), Families(_style.fontFamily).c_str());
    pango_font_description_set_absolute_size(description.get(), ToPango(size));
    pango_layout_set_font_description(layout.get(), description.get());

    PangoAttrList* attributes = pango_attr_list_new();
    // Ranges are byte offsets into the plain text, as Pango expects, with the end excluded. The
    // list takes ownership of the attribute, so callers must not free it.
    auto insert = [&](PangoAttribute* attribute, int start, int end) {
      attribute->start_index = static_cast<guint>(start);
      attribute->end_index = static_cast<guint>(end);
      pango_attr_list_insert(attributes, attribute);
    };
    if (_style.characterSpacing != 0) {
      insert(pango_attr_letter_spacing_new(ToPango(_style.characterSpacing)), 0, static_cast<int>(_text.plain.size()));
    }
    for (const TextSpan& span : _text.spans) {
      if (span.kind == SpanKind::Bold) insert(pango_attr_weight_new(PANGO_WEIGHT_BOLD), span.start, span.end);
      if (span.kind == SpanKind::Italic) insert(pango_attr_style_new(PANGO_STYLE_ITALIC), span.start, span.end);
      if (span.kind == SpanKind::Size) {
        insert(pango_attr_size_new_absolute(ToPango(SpanSize(span, size))), span.start, span.end);
      }
    }
    // A sprite stands as tall as the line, from the descent to the ascent.
    for (const TextSprite& sprite : _text.sprites) {
      // With an ascent of 1 em, a descent of 0.25 em and size 20, the box is 25 high and starts 20
      // above the baseline; an aspect of 2 makes it 50 wide.
      float spriteSize = SizeAt(_text, sprite.offset, size), height = LineHeightEm() * spriteSize;
      PangoRectangle box{0, -ToPango(_ascent * spriteSize), ToPango(height * sprite.sprite.aspect), ToPango(height)};
      insert(pango_attr_shape_new(&box, &box), sprite.offset,
             sprite.offset + static_cast<int>(OBJECT_REPLACEMENT.size()));
    }
    if (withCells) {
      for (const auto& [start, cell] : _cells) {
        float cellSize = SizeAt(_text, start, size);
        PangoRectangle box{0, -ToPango(_ascent * cellSize), ToPango(cell.advance), ToPango(LineHeightEm() * cellSize)};
        // A shape attribute replaces the text's glyphs with an empty one of the box's size.
        // Extract meets that empty glyph and has AddBox put the measured glyphs back inside it.
        insert(pango_attr_shape_new(&box, &box), start, start + cell.firstCodepointBytes);
        if (start + cell.firstCodepointBytes < cell.end) {
          PangoRectangle none{0, 0, 0, 0};
          insert(pango_attr_shape_new(&none, &none), start + cell.firstCodepointBytes, cell.end);
        }
      }
    }
    pango_layout_set_attributes(layout.get(), attributes);
    // The layout holds its own reference on the list, so this gives up ours.
    pango_attr_list_unref(attributes);

    bool ellipsis = _style.overflow == TextOverflow::Ellipsis;
    // Ellipsis needs a width even without wrapping, as Pango cuts a line only against one. The
    // floor of 1 keeps a negative box width from being taken as no limit at all.
    if ((_style.wrap || ellipsis) && withCells) pango_layout_set_width(layout.get(), ToPango(std::max(_box.x, 1.f)));
    // Lines break between words and not inside them. A word wider than the box sticks out, and
    // Align then reports that the text does not fit, which makes autosize go on shrinking.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    pango_layout_set_line_spacing(layout.get(), _style.lineSpacing);
    if (ellipsis && withCells) {
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
      // A positive height limits the whole text, with the same slack that Align allows; -1 asks
      // for one line per paragraph, each cut on its own.
      pango_layout_set_height(layout.get(), _style.wrap ? ToPango(std::max(_box.y, 1.f) + FIT_TOLERANCE) : -1);
    }
    if (_style.horizontal == HorizontalAlign::Justified) pango_layout_set_justify(layout.get(), TRUE);
    return layout;
  }

  // Shapes the text without fixed advances once, to learn each grapheme's own glyphs and width.
  void MeasureMspaceCells(float size) {
    std::vector<int> starts = GraphemeStarts(_text.plain);
    for (const TextSpan& span : _text.spans) {
      if (span.kind != SpanKind::Mspace) continue;
      for (size_t index = 0; index + 1 < starts.size(); ++index) {
        int start = starts[index], end = starts[index + 1];
        // A grapheme belongs to the span in which its first byte lies, so one that straddles the
        // span's end still gets a whole cell.
        if (start < span.start || start >= span.end) continue;
        // Sprites keep their own box and width under a fixed advance.
        if (_text.plain.compare(static_cast<size_t>(start), OBJECT_REPLACEMENT.size(), OBJECT_REPLACEMENT) == 0)
          continue;
        // Where spans overlap, the later one finds the same cell and overwrites its advance.
        MspaceCell& cell = _cells[start];
        cell.advance = span.value;
        cell.end = end;
        const char* first = _text.plain.data() + start;
        cell.firstCodepointBytes = static_cast<int>(g_utf8_next_char(first) - first);
      }
    }
    if (_cells.empty()) return;
    LayoutPtr layout = MakeLayout(size, false);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
      // The end of a line comes as a null run. Here continue still evaluates the loop's condition,
      // so the iterator moves on.
      if (!run) continue;
      PangoRectangle logical;
      pango_layout_iter_get_run_extents(iter, nullptr, &logical);
      int x = logical.x;
      for (int index = 0; index < run->glyphs->num_glyphs; ++index) {
        const PangoGlyphInfo& info = run->glyphs->glyphs[index];
        // Cluster positions count from the start of the run's item; adding its offset makes them
        // bytes of the whole text.
        int byte = run->item->offset + run->glyphs->log_clusters[index];
        // Finds the last cell that starts at or before the byte. With cells [4, 6) and [6, 7),
        // byte 5 first finds the one at 6 and steps back to 4. The range test below turns away
        // bytes that lie before, between or after cells.
        auto owner = _cells.upper_bound(byte);
        if (owner != _cells.begin()) --owner;
        if (owner != _cells.end() && owner->first <= byte && byte < owner->second.end &&
            info.glyph != PANGO_GLYPH_EMPTY && !(info.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
          MspaceCell& cell = owner->second;
          cell.fonts.emplace_back(run->item->analysis.font);
          ShapedGlyph glyph{static_cast<int>(cell.fonts.size()) - 1,
                            info.glyph,
                            {FromPango(x + info.geometry.x_offset), FromPango(info.geometry.y_offset)},
                            0,
                            std::nullopt};
          // The pen position is stored beside the glyph because its origin also includes the
          // shaping offset. Taking the left edge from the pen keeps that offset inside the cell.
          cell.glyphs.emplace_back(x, glyph);
          cell.width += FromPango(info.geometry.width);
        }
        x += info.geometry.width;
      }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    // Each cell's glyphs relative to its left edge, with the cell's own width.
    for (auto& [start, cell] : _cells) {
      if (cell.glyphs.empty()) continue;
      // The smallest pen position is the edge, whatever order the glyphs came in, so right-to-left
      // text works too.
      float left = INFINITY;
      for (auto& [x, glyph] : cell.glyphs) left = std::min(left, FromPango(x));
      for (auto& [x, glyph] : cell.glyphs) glyph.origin.x -= left;
    }
  }

  float LineHeightEm() const { return _ascent + _descent; }

  // Splits the text into characters, grapheme boundaries that no shaping cluster crosses, and answers the
  // character of each byte.
  std::vector<int> FindCharacters(PangoLayout* layout, ShapedText& result) {
    const std::string& text = _text.plain;
    int attrCount = 0;
    const PangoLogAttr* attrs = pango_layout_get_log_attrs_readonly(layout, &attrCount);
    // The attributes number one more than the code points, the last being for the text's end.
    int chars = attrCount - 1;
    std::vector<int> charByte(chars + 1);
    const char* at = text.data();
    for (int index = 0; index <= chars; ++index) {
      charByte[index] = static_cast<int>(at - text.data());
      if (index < chars) at = g_utf8_next_char(at);
    }
    // Holds a code point's index at its first byte; the bytes inside a code point keep 0, so look
    // up only bytes at which one starts.
    std::vector<int> charOfByte(text.size() + 1, 0);
    for (int index = 0; index <= chars; ++index) charOfByte[charByte[index]] = index;

    std::vector<bool> boundary(chars + 1);
    for (int index = 0; index <= chars; ++index) boundary[index] = attrs[index].is_cursor_position;
    // Set by hand so that the first code point opens a character, which the loop filling
    // result.characters relies on when it calls back().
    boundary[0] = boundary[chars] = true;
    for (GSList* lineLink = pango_layout_get_lines_readonly(layout); lineLink; lineLink = lineLink->next) {
      auto* line = static_cast<PangoLayoutLine*>(lineLink->data);
      for (GSList* runLink = line->runs; runLink; runLink = runLink->next) {
        auto* run = static_cast<PangoGlyphItem*>(runLink->data);
        std::vector<int> clusterStarts;
        clusterStarts.reserve(run->glyphs->num_glyphs);
        for (int index = 0; index < run->glyphs->num_glyphs; ++index) {
          clusterStarts.push_back(run->item->offset + run->glyphs->log_clusters[index]);
        }
        // Clusters of a right-to-left run come in falling order, and the binary search needs them
        // rising.
        std::sort(clusterStarts.begin(), clusterStarts.end());
        int first = charOfByte[run->item->offset], last = charOfByte[run->item->offset + run->item->length];
        for (int index = first + 1; index < last; ++index) {
          // A boundary inside a cluster is dropped. If "office" is shaped with one glyph for
          // "ffi", the cluster starts at byte 1, the boundaries at 2 and 3 go, and the word has
          // four characters.
          if (!std::binary_search(clusterStarts.begin(), clusterStarts.end(), charByte[index])) boundary[index] = false;
        }
      }
    }
    std::vector<int> characterOfChar(chars + 1, 0);
    for (int index = 0; index < chars; ++index) {
      if (boundary[index]) {
        ShapedCharacter character;
        character.start = charByte[index];
        character.codepoint = g_utf8_get_char(text.data() + charByte[index]);
        character.white = attrs[index].is_white;
        result.characters.push_back(character);
      }
      // Extends the current character over each further code point, so marks and joined letters
      // end up in its byte range.
      result.characters.back().end = charByte[index + 1];
      characterOfChar[index] = static_cast<int>(result.characters.size()) - 1;
    }
    std::vector<int> characterOfByte(text.size() + 1);
    for (size_t byte = 0; byte <= text.size(); ++byte) characterOfByte[byte] = characterOfChar[charOfByte[byte]];
    return characterOfByte;
  }

  // Reads the horizontal layout from Pango but works out line tops, heights and baselines itself,
  // from the family's metrics and the line spacing. Positions are provisional until Align shifts
  // them.
  ShapedText Extract(PangoLayout* layout, float size) {
    ShapedText result;
    result.fontSize = size;
    std::vector<int> characterOfByte = FindCharacters(layout, result);
    auto characterAt = [&](int byte) { return characterOfByte[byte]; };

    std::unordered_map<PangoFont*, int> fontIndex;
    // Gives each distinct font one number, in the order first met. The reference stored in
    // result.fonts keeps the font alive once the layout is gone.
    auto fontOf = [&](PangoFont* font) {
      auto [found, added] = fontIndex.try_emplace(font, static_cast<int>(result.fonts.size()));
      if (added) result.fonts.emplace_back(font);
      return found->second;
    };

    float top = 0;
    std::vector<Rect> extents;      // a line's content, white space excluded
    std::vector<bool> rightToLeft;  // each line's own direction
    std::vector<bool> placed(result.characters.size(), false);
    int lineIndex = 0;
    for (GSList* lineLink = pango_layout_get_lines_readonly(layout); lineLink; lineLink = lineLink->next, ++lineIndex) {
      auto* line = static_cast<PangoLayoutLine*>(lineLink->data);
      rightToLeft.push_back(line->resolved_dir == PANGO_DIRECTION_RTL);
      // A blank line has no run to take a size from, so it uses the size in force at its start;
      // other lines take their largest run's size.
      float lineSize = line->runs ? 0 : SizeAt(_text, line->start_index, size);
      for (GSList* runLink = line->runs; runLink; runLink = runLink->next) {
        lineSize = std::max(lineSize, RunSize(*static_cast<PangoGlyphItem*>(runLink->data)));
      }
      ShapedLine shapedLine;
      shapedLine.top = top;
      shapedLine.height = _style.lineSpacing * LineHeightEm() * lineSize;
      // Half of the extra spacing goes above the text and half below. With an ascent of 1 em, a
      // descent of 0.25 em, size 20 and spacing 1.2, the line is 30 high and its baseline is at 20
      // + 2.5 = 22.5.
      shapedLine.baseline = top + _ascent * lineSize + (_style.lineSpacing - 1) * LineHeightEm() * lineSize / 2;
      top += shapedLine.height;

      float left = INFINITY, right = -INFINITY;
      // The pen is summed in Pango's integers and converted at use, so rounding does not build up
      // along a line.
      int x = 0;
      for (GSList* runLink = line->runs; runLink; runLink = runLink->next) {
        auto* run = static_cast<PangoGlyphItem*>(runLink->data);
        for (int index = 0; index < run->glyphs->num_glyphs; ++index) {
          const PangoGlyphInfo& info = run->glyphs->glyphs[index];
          int byte = run->item->offset + run->glyphs->log_clusters[index];
          int character = characterAt(byte);
          ShapedCharacter& shaped = result.characters[character];
          float penX = FromPango(x), advance = FromPango(info.geometry.width);
          // The first glyph of a character sets its bounds and later ones widen them, so a
          // character of several glyphs has one rectangle around their advances.
          if (!placed[character]) {
            shaped.bounds = {penX, shapedLine.top, advance, shapedLine.height};
            placed[character] = true;
          } else {
            float minX = std::min(shaped.bounds.x, penX), maxX = std::max(shaped.bounds.Max().x, penX + advance);
            shaped.bounds.x = minX;
            shaped.bounds.width = maxX - minX;
          }
          shaped.line = lineIndex;
          // White space does not stretch the extent, so a trailing space does not pull centred or
          // right-aligned text aside. Spaces between words still count, as they lie between the
          // two edges.
          if (!shaped.white) {
            left = std::min(left, penX);
            right = std::max(right, penX + advance);
          }
          Vec2 origin{FromPango(x + info.geometry.x_offset), shapedLine.baseline + FromPango(info.geometry.y_offset)};
          // Sprites and fixed-advance cells arrive as empty glyphs, and so may characters with
          // nothing to draw; AddBox tells them apart by their byte.
          if (info.glyph == PANGO_GLYPH_EMPTY) {
            AddBox(result, byte, character, origin, advance, RunSize(*run), fontOf);
          } else if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || info.glyph == NOTDEF) {
            // One entry is added per glyph that cannot be shown, so a character that occurs twice
            // is listed twice.
            result.missing.push_back(result.characters[character].codepoint);
          } else {
            result.glyphs.push_back(
                {fontOf(run->item->analysis.font), info.glyph, origin, character, ColorAt(_text, byte)});
          }
          x += info.geometry.width;
        }
      }
      // A line with no visible content still has its infinite starting values here; zero width
      // keeps them out of the alignment sums.
      if (left > right) left = right = 0;
      extents.push_back({left, shapedLine.top, right - left, shapedLine.height});
      shapedLine.firstCharacter = characterAt(line->start_index);
      result.lines.push_back(shapedLine);
    }
    // Counting a cut text as not fitting makes autosize try smaller sizes before it settles for an
    // ellipsis.
    if (pango_layout_is_ellipsized(layout)) result.fits = false;

    // Characters outside every run (line feeds, text cut by the ellipsis) sit at the end of the line before them.
    for (size_t index = 0; index < result.characters.size(); ++index) {
      if (placed[index]) continue;
      // Characters are visited in order, so the one before already has its line, even if it was
      // itself placed by this loop.
      int line = index == 0 ? 0 : result.characters[index - 1].line;
      result.characters[index].line = line;
      if (line < static_cast<int>(extents.size())) {
        const Rect& extent = extents[line];
        // A right-to-left line ends at its left edge.
        float edge = rightToLeft[line] ? extent.x : extent.Max().x;
        result.characters[index].bounds = {edge, extent.y, 0, extent.height};
      }
    }
    for (size_t index = 0; index < result.lines.size(); ++index) {
      int next = index + 1 < result.lines.size() ? result.lines[index + 1].firstCharacter
                                                 : static_cast<int>(result.characters.size());
      result.lines[index].characterCount = next - result.lines[index].firstCharacter;
    }
    Align(result, extents, rightToLeft, top);
    return result;
  }

  // Fills the room an empty glyph stands for: a sprite if one starts at this byte, else the glyphs
  // of the cell that starts there, else nothing. The later code points of a cell have no entry of
  // their own, so its glyphs are added once.
  template <typename FontOf>
  void AddBox(ShapedText& result, int byte, int character, Vec2 origin, float advance, float runSize, FontOf& fontOf) {
    auto sprite = std::find_if(_text.sprites.begin(), _text.sprites.end(),
                               [&](const TextSprite& candidate) { return candidate.offset == byte; });
    if (sprite != _text.sprites.end()) {
      float height = LineHeightEm() * runSize;
      result.sprites.push_back({{origin.x, origin.y - _ascent * runSize, advance, height}, sprite->sprite, character});
      return;
    }
    auto cell = _cells.find(byte);
    if (cell == _cells.end()) return;
    // Centres the glyphs in the fixed advance: a width of 12 in an advance of 20 leaves 4 on each
    // side. A grapheme of 14 in an advance of 10 gets -2 and overhangs both sides equally.
    float inset = (cell->second.advance - cell->second.width) / 2;
    for (const auto& [x, glyph] : cell->second.glyphs) {
      ShapedGlyph placedGlyph = glyph;
      // Translates the cell's own font number into one of the result's.
      placedGlyph.font = fontOf(cell->second.fonts[glyph.font].Get());
      placedGlyph.origin = {origin.x + inset + glyph.origin.x, origin.y + glyph.origin.y};
      placedGlyph.character = character;
      placedGlyph.color = ColorAt(_text, byte);
      result.glyphs.push_back(placedGlyph);
    }
  }

  // Left and right are the start and the end of each line, in the line's own direction.
  void Align(ShapedText& result, const std::vector<Rect>& extents, const std::vector<bool>& rightToLeft, float height) {
    float width = 0;
    std::vector<float> shifts;
    for (size_t index = 0; index < extents.size(); ++index) {
      const Rect& extent = extents[index];
      width = std::max(width, extent.width);
      HorizontalAlign lineAlign = _style.horizontal;
      if (rightToLeft[index] && lineAlign == HorizontalAlign::Left)
        lineAlign = HorizontalAlign::Right;
      else if (rightToLeft[index] && lineAlign == HorizontalAlign::Right)
        lineAlign = HorizontalAlign::Left;
      // Pango has already stretched the lines it justifies, so what remains is to set each line
      // against its starting side.
      if (lineAlign == HorizontalAlign::Justified)
        lineAlign = rightToLeft[index] ? HorizontalAlign::Right : HorizontalAlign::Left;
      // Moves the visible content to the left edge before the rest is added. For a content at x 5,
      // 60 wide, centred in a box of 100, the shift is -5 + 20 = 15 and the content runs from 20
      // to 80.
      float shift = -extent.x;
      if (lineAlign == HorizontalAlign::Center) shift += (_box.x - extent.width) / 2;
      if (lineAlign == HorizontalAlign::Right) shift += _box.x - extent.width;
      shifts.push_back(shift);
    }
    float down = 0;
    // Goes negative when the text is taller than the box, so it then sticks out equally above and
    // below: a height of 140 in a box of 100 gives -20.
    if (_style.vertical == VerticalAlign::Middle) down = (_box.y - height) / 2;
    if (_style.vertical == VerticalAlign::Bottom) down = _box.y - height;
    auto shiftOf = [&](int line) { return line < static_cast<int>(shifts.size()) ? shifts[line] : 0.f; };
    for (ShapedGlyph& glyph : result.glyphs) {
      glyph.origin += Vec2(shiftOf(result.characters[glyph.character].line), down);
    }
    for (ShapedSprite& sprite : result.sprites) {
      sprite.rect.x += shiftOf(result.characters[sprite.character].line);
      sprite.rect.y += down;
    }
    for (ShapedCharacter& character : result.characters) {
      character.bounds.x += shiftOf(character.line);
      character.bounds.y += down;
    }
    for (ShapedLine& line : result.lines) {
      line.top += down;
      line.baseline += down;
    }
    result.size = {width, height};
    // These tests only ever clear the flag, so a text already marked as cut by the ellipsis stays
    // marked.
    if (height > _box.y + FIT_TOLERANCE) result.fits = false;
    if (width > _box.x + FIT_TOLERANCE) result.fits = false;
  }

  PangoContext* _context;
  const ParsedText& _text;
  const ShapeStyle& _style;
  Vec2 _box;
  // Fractions of the font size, from the first family alone, so a fallback font does not change
  // the height of a line.
  float _ascent, _descent;
  // Keyed by the byte at which the grapheme starts; sorted order is what lets MeasureMspaceCells
  // find the cell around a byte.
  MspaceCells _cells;
};

}  // namespace

// Shared by all callers, so that loaded fonts and metrics are reused. Calls must not overlap on
// two threads: a shaping sets the base direction on the one context, and Metrics fills its map
// without a lock.
TextShaper& TextShaper::Get() {
  static TextShaper shaper;
  return shaper;
}

TextShaper::TextShaper() : _fontMap(pango_cairo_font_map_new()), _context(pango_font_map_create_context(_fontMap)) {
  // Unhinted metrics keep every position proportional to the size, so a layout does not depend on the pixels it
  // is later drawn at.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(_context, options);
  cairo_font_options_destroy(options);
  // Lets glyphs fall between whole units; rounded positions would break the proportion between
  // sizes just as hinted metrics would.
  pango_context_set_round_glyph_positions(_context, FALSE);
}

// Answers ascent and descent per unit of font size: an ascent of 950 measured at 1000 becomes
// 0.95. The cache goes by the first family, so lists that begin with the same name share an entry.
TextShaper::EmMetrics TextShaper::Metrics(const std::string& family) {
  std::string first = FirstFamily(family);
  if (auto found = _metrics.find(first); found != _metrics.end()) return found->second;
  DescriptionPtr description(pango_font_description_new());
  pango_font_description_set_family(description.get(), first.c_str());
  pango_font_description_set_absolute_size(description.get(), ToPango(METRICS_SIZE));
  PangoFontMetrics* metrics = pango_context_get_metrics(_context, description.get(), nullptr);
  EmMetrics em{FromPango(pango_font_metrics_get_ascent(metrics)) / METRICS_SIZE,
               FromPango(pango_font_metrics_get_descent(metrics)) / METRICS_SIZE};
  pango_font_metrics_unref(metrics);
  return _metrics[first] = em;
}

// The box limits wrapping and decides whether the text fits, and alignment is worked out against
// it, so a result holds for that box alone.
ShapedText TextShaper::Shape(const ParsedText& text, const ShapeStyle& style, Vec2 box) {
  ++_shapeCount;
  EmMetrics em = Metrics(style.fontFamily);
  return Shaping(_context, text, style, box, em.ascent, em.descent).Shape();
}

}  // namespace lorimend
