/*
 * Turns marked-up text into textured triangles in three cached stages: shaping, quads and
 * vertices. Setters mark the earliest stage their change touches, and the work waits until Draw or
 * a query needs it. Each stage marks the next when it runs: Shaped dirties the quads, and
 * EnsureQuads dirties the vertices. Draw settles the raster scale, finds the glyphs, uploads the
 * atlas and then builds vertices, in that order. Shaped positions run down from the rect's top
 * left, while node space runs up, so y is flipped on the way out.
 */
#include "engine/text/Label.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/TextShaper.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

// World scales are compared after rounding to this fraction, so that float noise does not rasterise again.
constexpr float SCALE_STEP = 1.f / 1024;
// Pen shifts are compared after rounding to this fraction of a pixel, for the same reason.
constexpr float PEN_SHIFT_STEP = 1.f / 64;
// How far a world scale may drift from the raster scale and still draw pixel for pixel.
constexpr float PIXEL_EXACT_TOLERANCE = 1e-3f;
// Room a box is given when asked for its natural size.
constexpr float UNBOUNDED = 1e7f;

// The list is shared between calls and grows on demand, so a span holds until a later call asks
// for more quads. Quad 1 adds 4, 5, 6, 4, 6, 7: two triangles sharing the diagonal from its first
// corner to its third.
std::span<const int> QuadIndices(size_t quads) {
  static std::vector<int> indices;
  static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
  for (size_t quad = indices.size() / 6; quad < quads; ++quad) {
    for (int corner : QUAD) indices.push_back(static_cast<int>(quad) * 4 + corner);
  }
  return std::span<const int>(indices).first(quads * 6);
}

bool Positive(float value) { return std::isfinite(value) && value > 0; }

}  // namespace

Label::Label() : _ownEffects(*this) {}

Label::~Label() = default;

void Label::SetText(std::string_view text) {
  if (text == _text) return;
  _text = text;
  _parsed = ParseMarkup(_text);
  if (_parsed.hadInvalidUtf8) {
    Log::Warning("[Label] {}: the text is not valid UTF-8; its bad bytes show as U+FFFD", GetNode().Path());
  }
  // Effects are combined by character index, and the new text gives those indices to other
  // characters.
  _ownEffects.Reset();
  for (auto& effects : _effects) effects->Reset();
  ContentChanged();
}

// Drops the shaping and both cached preferred sizes. The quads and vertices need no mark here,
// because Shaped marks them when it shapes again.
void Label::StyleChanged() {
  _shapeDirty = true;
  _preferredWidth.reset();
  _preferredHeight.reset();
  SetDirty();
}

// For changes that can alter the preferred size, so layout is told as well. A new rect goes
// through StyleChanged alone, as the content is still the same.
void Label::ContentChanged() {
  StyleChanged();
  ILayoutElement::Changed(GetNode());
}

// The lightest change: shaping stays as it is and the vertices are rebuilt from the quads. A
// caller that needs other glyph bitmaps sets _quadsDirty first.
void Label::CharactersChanged() {
  _verticesDirty = true;
  SetDirty();
}

void Label::SetStyle(const ShapeStyle& style) {
  if (style == _style) return;
  // The automatic size limits are checked even while automatic sizing is off. Character spacing
  // may be zero or negative, so it just has to be finite.
  if (!Positive(style.fontSize) || !Positive(style.minFontSize) || !Positive(style.maxFontSize) ||
      !Positive(style.lineSpacing) || !std::isfinite(style.characterSpacing)) {
    Log::Error("[Label] {}: sizes and line spacing must be positive numbers; the style is unchanged", GetNode().Path());
    return;
  }
  _style = style;
  ContentChanged();
}

void Label::SetFontFamily(std::string family) {
  ChangeStyle([&](ShapeStyle& style) { style.fontFamily = std::move(family); });
}

// Kept apart from _style, so that clearing the override brings back the style's own family.
void Label::SetFontOverride(std::optional<std::string> family) {
  if (family == _fontOverride) return;
  _fontOverride = std::move(family);
  ContentChanged();
}

void Label::SetFontSize(float size) {
  ChangeStyle([&](ShapeStyle& style) { style.fontSize = size; });
}

void Label::SetAutoSize(bool enabled, float minSize, float maxSize) {
  // Equal limits are accepted, and the order is checked just when enabling.
  if (enabled && minSize > maxSize) {
    Log::Error("[Label] {}: the smallest size {} is above the largest {}", GetNode().Path(), minSize, maxSize);
    return;
  }
  ChangeStyle([&](ShapeStyle& style) {
    style.autoSize = enabled;
    style.minFontSize = minSize;
    style.maxFontSize = maxSize;
  });
}

void Label::SetWrap(bool wrap) {
  ChangeStyle([&](ShapeStyle& style) { style.wrap = wrap; });
}

void Label::SetOverflow(TextOverflow overflow) {
  ChangeStyle([&](ShapeStyle& style) { style.overflow = overflow; });
}

void Label::SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
  ChangeStyle([&](ShapeStyle& style) {
    style.horizontal = horizontal;
    style.vertical = vertical;
  });
}

void Label::SetLineSpacing(float spacing) {
  ChangeStyle([&](ShapeStyle& style) { style.lineSpacing = spacing; });
}

void Label::SetCharacterSpacing(float spacing) {
  ChangeStyle([&](ShapeStyle& style) { style.characterSpacing = spacing; });
}

void Label::SetRightToLeft(bool rightToLeft) {
  ChangeStyle([&](ShapeStyle& style) { style.rightToLeft = rightToLeft; });
}

void Label::SetOutline(const TextOutline& outline) {
  if (outline == _outline) return;
  if (!std::isfinite(outline.width) || outline.width < 0) {
    Log::Error("[Label] {}: outline width {} is not a number of units", GetNode().Path(), outline.width);
    return;
  }
  // The width is part of the rasterised bitmap, so a new one needs other glyphs; a new colour
  // needs vertices alone. The comparison has to come before the assignment, while the old width is
  // still there.
  if (outline.width != _outline.width) _quadsDirty = true;
  _outline = outline;
  CharactersChanged();
}

void Label::SetSecondOutline(const TextOutline& outline) {
  if (outline == _secondOutline) return;
  if (!std::isfinite(outline.width) || outline.width < 0) {
    Log::Error("[Label] {}: second outline width {} is not a number of units", GetNode().Path(), outline.width);
    return;
  }
  if (outline.width != _secondOutline.width) _quadsDirty = true;
  _secondOutline = outline;
  CharactersChanged();
}

void Label::SetEffectsTakeColor(bool take) {
  if (take == _effectsTakeColor) return;
  _effectsTakeColor = take;
  CharactersChanged();
}

void Label::SetShadow(const TextShadow& shadow) {
  if (shadow == _shadow) return;
  if (!std::isfinite(shadow.softness) || shadow.softness < 0 || !std::isfinite(shadow.offset.x) ||
      !std::isfinite(shadow.offset.y)) {
    Log::Error("[Label] {}: shadow softness and offset must be numbers, the softness not negative", GetNode().Path());
    return;
  }
  // The offset is missing here because BuildVertices adds it to the quad's position; the blurred
  // bitmap stays the same.
  if (shadow.enabled != _shadow.enabled || shadow.softness != _shadow.softness) _quadsDirty = true;
  _shadow = shadow;
  CharactersChanged();
}

ShapeStyle Label::EffectiveStyle() const {
  ShapeStyle style = _style;
  if (_fontOverride) style.fontFamily = *_fontOverride;
  return style;
}

// Measures the text at its set font size in a practically endless box, with wrapping, automatic
// sizing and overflow handling out of the way, so the current rect has no influence on the answer.
float Label::PreferredWidth() {
  if (!_preferredWidth) {
    ShapeStyle style = EffectiveStyle();
    style.wrap = false;
    style.autoSize = false;
    style.overflow = TextOverflow::Overflow;
    _preferredWidth = TextShaper::Get().Shape(_parsed, style, {UNBOUNDED, UNBOUNDED}).size.x;
  }
  return *_preferredWidth;
}

float Label::PreferredHeight(float width) {
  // One width is remembered at a time, so asking for 100, 200 and 100 again shapes three times.
  // Wrapping stays as the style has it, since it is what makes the height depend on the width.
  if (!_preferredHeight || _preferredHeight->first != width) {
    ShapeStyle style = EffectiveStyle();
    style.autoSize = false;
    style.overflow = TextOverflow::Overflow;
    _preferredHeight = {width, TextShaper::Get().Shape(_parsed, style, {width, UNBOUNDED}).size.y};
  }
  return _preferredHeight->second;
}

// Shapes again if needed and returns the cached result. References into it last until the next
// shaping replaces it.
const ShapedText& Label::Shaped() {
  if (!_shapeDirty) return _shaped;
  Vec2 box = GetNode().LocalRect().Size();
  _shaped = TextShaper::Get().Shape(_parsed, EffectiveStyle(), box);
  // OnRectChanged compares against this box to tell whether a resize matters.
  _shapedBox = box;
  _shapeDirty = false;
  _quadsDirty = true;
  _verticesDirty = true;
  // A character counts as drawn when a glyph or sprite points at it and it is not marked white.
  // The white check comes last, because such a character may have a glyph too.
  _drawn.assign(_shaped.characters.size(), false);
  for (const ShapedGlyph& glyph : _shaped.glyphs) _drawn[glyph.character] = true;
  for (const ShapedSprite& sprite : _shaped.sprites) _drawn[sprite.character] = true;
  for (size_t index = 0; index < _drawn.size(); ++index) {
    if (_shaped.characters[index].white) _drawn[index] = false;
  }
  if (!_shaped.missing.empty()) {
    std::string codes;
    // Codes are padded to four digits: 0x41 reads U+0041, and 0x1F600 reads U+1F600.
    for (uint32_t code : _shaped.missing) codes += fmt::format(" U+{:04X}", code);
    Log::Warning("[Label] {}: no font shows{}", GetNode().Path(), codes);
  }
  return _shaped;
}

int Label::CharacterCount() { return static_cast<int>(Shaped().characters.size()); }

const ShapedCharacter& Label::Character(int index) {
  const ShapedText& shaped = Shaped();
  // Static, so that the reference returned for a bad index stays valid.
  static const ShapedCharacter NONE;
  if (index < 0 || index >= static_cast<int>(shaped.characters.size())) {
    Log::Error("[Label] {}: no character {}; the text has {}", GetNode().Path(), index, shaped.characters.size());
    return NONE;
  }
  return shaped.characters[index];
}

// Flips the bounds into node space. In a rect with y 0 and height 100, bounds at y 10 with height
// 20 get y 100 - 10 - 20 = 70, their lower edge.
Rect Label::CharacterBounds(int index) {
  Rect bounds = Character(index).bounds;
  Rect rect = GetNode().LocalRect();
  return {rect.x + bounds.x, rect.y + rect.height - bounds.y - bounds.height, bounds.width, bounds.height};
}

std::vector<CharacterQuad> Label::CharacterQuads(int index) {
  // Reuses the scale of the last drawing, so that a query does not rasterise glyphs at a second
  // size. Before the first drawing there is none, and the world scale stands in.
  EnsureQuads(_rasterScale > 0 ? _rasterScale : WorldScale());
  Rect rect = GetNode().LocalRect();
  std::vector<CharacterQuad> result;
  for (const Quad& quad : _quads) {
    // Outlines and shadows are left out. One character can give several quads, or none.
    if (quad.character != index || quad.layer != GlyphLayer::Fill) continue;
    Vec2 origin{rect.x + quad.origin.x, rect.y + rect.height - quad.origin.y};
    Vec2 min, max;
    // A negative page marks a sprite, whose origin is its lower left corner and whose box is
    // already in node units.
    if (quad.page < 0) {
      min = origin;
      max = origin + quad.box.Size();
    } else {
      // Glyph boxes are in raster pixels and are divided back into units: at scale 2, a box 4
      // pixels right of the pen and 20 wide starts 2 units right and is 10 wide.
      min = {origin.x + quad.box.x / _rasterScale, origin.y - (quad.box.y + quad.box.height) / _rasterScale};
      max = {min.x + quad.box.width / _rasterScale, origin.y - quad.box.y / _rasterScale};
    }
    const Texture* texture = quad.page < 0 ? quad.sprite : GlyphAtlas::Get().PageTexture(quad.page);
    result.push_back({{min, {min.x, max.y}, max, {max.x, min.y}}, quad.uv, texture});
  }
  return result;
}

bool Label::IsCharacterVisible(int index) {
  // Called for its side effect: it brings _drawn up to date. Colour and opacity play no part in
  // the answer.
  Shaped();
  return index >= 0 && index < static_cast<int>(_drawn.size()) && index < _maxVisible && _drawn[index];
}

int Label::LineCount() { return static_cast<int>(Shaped().lines.size()); }

float Label::ShapedFontSize() { return Shaped().fontSize; }

bool Label::Fits() { return Shaped().fits; }

const std::vector<uint32_t>& Label::MissingCharacters() { return Shaped().missing; }

// Hidden characters keep their place in the shaping and their quads, so revealing a text step by
// step rebuilds vertices without moving its lines. A negative count hides everything.
void Label::SetMaxVisibleCharacters(int count) {
  count = std::max(count, 0);
  if (count == _maxVisible) return;
  _maxVisible = count;
  CharactersChanged();
}

// The label owns the effects, each in its own allocation, so the reference survives later
// additions and ends with RemoveEffects.
CharacterEffects& Label::AddEffects() {
  _effects.push_back(std::make_unique<CharacterEffects>(*this));
  return *_effects.back();
}

void Label::RemoveEffects(CharacterEffects& effects) {
  auto found =
      std::find_if(_effects.begin(), _effects.end(), [&](const auto& owned) { return owned.get() == &effects; });
  if (found == _effects.end()) {
    Log::Error("[Label] {}: those effects are not this label's", GetNode().Path());
    return;
  }
  // Read before the erase, which destroys the object that effects refers to.
  bool changedAnything = !effects.Empty();
  _effects.erase(found);
  if (changedAnything) CharactersChanged();
}

void Label::OnRectChanged() {
  Vec2 size = GetNode().LocalRect().Size();
  // Without one of these, the height has no say in the shaping: a top-aligned label going from 200
  // by 50 to 200 by 80 keeps its lines and just rebuilds its vertices.
  bool heightMatters =
      _style.autoSize || _style.overflow == TextOverflow::Ellipsis || _style.vertical != VerticalAlign::Top;
  if (size.x != _shapedBox.x || (heightMatters && size.y != _shapedBox.y)) {
    StyleChanged();
  } else {
    CharactersChanged();
  }
}

// The square root of the area factor, which rotation and mirroring leave alone: a stretch of 2 by
// 8 gives 4. A scale below half a step rounds to 0, and Draw then shows nothing.
float Label::WorldScale() const {
  const Affine& toWorld = GetNode().LocalToWorld();
  float determinant = toWorld[0][0] * toWorld[1][1] - toWorld[0][1] * toWorld[1][0];
  return std::round(std::sqrt(std::abs(determinant)) / SCALE_STEP) * SCALE_STEP;
}

// The fraction of a pixel at which the rect's left edge falls. At x 10.26, the 0.26 rounds to
// 17/64. A fraction close to 1 can round up to 1, which the phase calculation wraps.
float Label::PenShift() const {
  Rect rect = GetNode().LocalRect();
  float x = Apply(GetNode().LocalToWorld(), Vec2(rect.x, rect.Max().y)).x;
  return std::round((x - std::floor(x)) / PEN_SHIFT_STEP) * PEN_SHIFT_STEP;
}

// Rebuilds the quads when the shaping, scale, pen shift or atlas generation differs from what they
// were made with. Shaped has to run before the test, as it may set _quadsDirty.
void Label::EnsureQuads(float rasterScale) {
  const ShapedText& shaped = Shaped();
  GlyphAtlas& atlas = GlyphAtlas::Get();
  float penShift = PenShift();
  if (!_quadsDirty && rasterScale == _rasterScale && penShift == _penShift && _atlasGeneration == atlas.Generation()) {
    return;
  }
  bool outlined = _outline.width > 0;
  bool ringed = _secondOutline.width > 0;
  // The second outline is a wider silhouette underneath the first: widths 2 and 3 give one grown
  // by 5, of which the outer 3 stay in sight.
  float outerWidth = _outline.width + _secondOutline.width;
  GlyphLook fill{rasterScale, GlyphLayer::Fill, 0, 0};
  // Widths are set in units, and the atlas wants pixels: width 2 at scale 1.5 asks for 3.
  GlyphLook outline{rasterScale, GlyphLayer::Outline, _outline.width * rasterScale, 0};
  GlyphLook ring{rasterScale, GlyphLayer::Outline, outerWidth * rasterScale, 0};
  // The shadow is cast by everything drawn above it, rings included.
  GlyphLook shadow{rasterScale, GlyphLayer::Shadow, outerWidth * rasterScale, _shadow.softness * rasterScale};
  // A full atlas starts over while glyphs are being found; those found before it are gone, so find them all again,
  // once: a text whose glyphs alone overfill the atlas would go round for ever.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && _atlasGeneration == atlas.Generation()) break;
    // Noted before any glyph is found, so that a restart during the loop shows up as a difference.
    _atlasGeneration = atlas.Generation();
    _quads.clear();
    for (const ShapedGlyph& glyph : shaped.glyphs) {
      PangoFont* font = shaped.fonts[glyph.font].Get();
      // The phase nearest to where the pen falls between pixels; its outline and shadow take the same one.
      float pen = penShift + glyph.origin.x * rasterScale;
      // A pen at 7.3 gives 1.2, so phase 1. At 7.9 it gives 3.6, which rounds to 4 and wraps to
      // phase 0, that of the next pixel.
      int phase = static_cast<int>(std::lround((pen - std::floor(pen)) * GlyphAtlas::PHASES)) % GlyphAtlas::PHASES;
      auto add = [&](GlyphLook look, bool outer = false) {
        look.phase = phase;
        AtlasGlyph found = atlas.Find(font, glyph.glyph, look);
        // A glyph without ink needs no quad.
        if (found.page < 0) return;
        _quads.push_back({glyph.origin,
                          {found.offset.x, found.offset.y, found.size.x, found.size.y},
                          found.uv,
                          found.page,
                          nullptr,
                          found.color,
                          look.layer,
                          outer,
                          glyph.character,
                          glyph.color});
      };
      add(fill);
      if (outlined) add(outline);
      if (ringed) add(ring, true);
      if (_shadow.enabled) add(shadow);
    }
  }
  // The second pass restarted the atlas too, so the quads may point at glyphs that are gone.
  // Taking over the new generation stops the next frame from repeating the attempt. Sprites do not
  // use the atlas and are still added below.
  if (_atlasGeneration != atlas.Generation()) {
    Log::Error("[Label] {}: its glyphs do not fit the glyph atlas together; they are left out", GetNode().Path());
    _quads.clear();
    _atlasGeneration = atlas.Generation();
  }
  for (const ShapedSprite& sprite : shaped.sprites) {
    // The texture pointer is borrowed from _shaped, which is why new shaping must rebuild the
    // quads. The colour flag keeps the text colour from tinting the picture.
    _quads.push_back({{sprite.rect.x, sprite.rect.Max().y},
                      {0, 0, sprite.rect.width, sprite.rect.height},
                      sprite.sprite.uv,
                      -1,
                      sprite.sprite.texture.get(),
                      true,
                      GlyphLayer::Fill,
                      false,
                      sprite.character,
                      std::nullopt});
  }
  // Shadows under second outlines under outlines under fills, and by character within each, keeping a cluster's
  // glyphs in their order.
  std::vector<Quad> ordered;
  ordered.reserve(_quads.size());
  // A stable counting sort. The spare slot lets character c be counted at c + 1, so that the
  // running sum leaves in slot c where its quads start: counts 2, 0, 1 become starts 0, 2, 2 and a
  // total of 3.
  std::vector<int> firstOfCharacter(shaped.characters.size() + 1);
  struct Tier {
    GlyphLayer layer;
    bool outer;
  };
  for (Tier tier : {Tier{GlyphLayer::Shadow, false}, Tier{GlyphLayer::Outline, true}, Tier{GlyphLayer::Outline, false},
                    Tier{GlyphLayer::Fill, false}}) {
    auto inTier = [&](const Quad& quad) { return quad.layer == tier.layer && quad.outer == tier.outer; };
    std::fill(firstOfCharacter.begin(), firstOfCharacter.end(), 0);
    for (const Quad& quad : _quads) {
      if (inTier(quad)) ++firstOfCharacter[quad.character + 1];
    }
    for (size_t index = 1; index < firstOfCharacter.size(); ++index)
      firstOfCharacter[index] += firstOfCharacter[index - 1];
    size_t start = ordered.size();
    ordered.resize(start + firstOfCharacter.back());
    for (const Quad& quad : _quads) {
      // Each placement moves the character's start on by one, which keeps its quads in the order
      // they were found.
      if (inTier(quad)) ordered[start + firstOfCharacter[quad.character]++] = quad;
    }
  }
  _quads = std::move(ordered);
  _rasterScale = rasterScale;
  _penShift = penShift;
  _quadsDirty = false;
  _verticesDirty = true;
}

// Expects EnsureQuads to have run, since it reads _shaped, _quads and _rasterScale as they stand.
void Label::BuildVertices(const Affine& toWorld) {
  _vertices.clear();
  _segments.clear();
  const Rect rect = GetNode().LocalRect();
  const Color base = GetColor();
  const float alpha = base.a;
  const GlyphAtlas& atlas = GlyphAtlas::Get();

  bool anyEffects = !_ownEffects.Empty() ||
                    std::any_of(_effects.begin(), _effects.end(), [](const auto& layer) { return !layer->Empty(); });
  if (anyEffects) {
    // One entry per character, started afresh; the label's own effects go in first, then the added
    // ones in the order they were added.
    _combined.assign(_shaped.characters.size(), {});
    _ownEffects.CombineInto(_combined);
    for (const auto& layer : _effects) layer->CombineInto(_combined);
  }
  // Unrotated, unmirrored and at the raster's scale, a glyph's pixels land on the screen's pixels one for one, on a
  // whole-pixel baseline; its phase has already placed it between pixels across.
  bool pixelExact = toWorld[1][0] == 0 && toWorld[0][1] == 0 && toWorld[0][0] > 0 && toWorld[1][1] > 0 &&
                    std::abs(toWorld[0][0] - _rasterScale) < PIXEL_EXACT_TOLERANCE * _rasterScale &&
                    std::abs(toWorld[1][1] - _rasterScale) < PIXEL_EXACT_TOLERANCE * _rasterScale;
  auto toNode = [&](Vec2 point) { return Vec2(rect.x + point.x, rect.y + rect.height - point.y); };

  for (const Quad& quad : _quads) {
    // Each tier starts again from the first character, so a hidden one does not end the loop.
    if (quad.character >= _maxVisible) continue;
    const CharacterEffects::Combined* effect = anyEffects ? &_combined[quad.character] : nullptr;
    bool moved = effect && (effect->offset != Vec2(0) || effect->scale != 1);
    float tintAlpha = effect ? effect->color.a : 1.f;

    Color color;
    Vec2 origin = toNode(quad.origin);
    switch (quad.layer) {
      case GlyphLayer::Fill:
        // Colour glyphs and sprites take just the label's opacity. A colour of the glyph's own
        // replaces the label's but is still faded by it: alpha 0.5 under 0.5 gives 0.25.
        color = quad.color      ? Color{1, 1, 1, alpha}
                : quad.ownColor ? quad.ownColor->WithAlpha(quad.ownColor->a * alpha)
                                : base;
        if (effect) color = quad.color ? color.WithAlpha(color.a * tintAlpha) : color * effect->color;
        break;
      case GlyphLayer::Outline: {
        const Color& own = quad.outer ? _secondOutline.color : _outline.color;
        // Effects fade outlines and shadows along with the fill, but do not tint them.
        color = own.WithAlpha(own.a * alpha * tintAlpha);
        break;
      }
      case GlyphLayer::Shadow:
        color = _shadow.color.WithAlpha(_shadow.color.a * alpha * tintAlpha);
        // Added in node space, so the offset turns and scales with the label.
        origin += _shadow.offset;
        break;
    }
    // The alpha is left alone because the label's is already multiplied in above.
    if (_effectsTakeColor && quad.layer != GlyphLayer::Fill)
      color = {color.r * base.r, color.g * base.g, color.b * base.b, color.a};
    if (color.a <= 0) continue;

    Vec2 corners[4];
    // Sprites and characters shifted or scaled by an effect take the general path below.
    if (quad.page >= 0 && pixelExact && !moved) {
      Vec2 pen = Apply(toWorld, origin);
      // The baseline is rounded by itself, so glyphs of different heights keep sharing it. The
      // box's y runs down: a pen at 100.4 with box y -12 and height 15 gives top 112 and bottom
      // 97.
      float left = std::round(pen.x + quad.box.x), top = std::round(pen.y) - quad.box.y;
      float right = left + quad.box.width, bottom = top - quad.box.height;
      corners[0] = {left, bottom};
      corners[1] = {left, top};
      corners[2] = {right, top};
      corners[3] = {right, bottom};
    } else {
      Vec2 min, max;
      if (quad.page < 0) {
        min = origin;
        max = origin + quad.box.Size();
      } else {
        min = {origin.x + quad.box.x / _rasterScale, origin.y - (quad.box.y + quad.box.height) / _rasterScale};
        max = {min.x + quad.box.width / _rasterScale, origin.y - quad.box.y / _rasterScale};
      }
      Vec2 local[4] = {min, {min.x, max.y}, max, {max.x, min.y}};
      if (moved) {
        const Rect& bounds = _shaped.characters[quad.character].bounds;
        Vec2 center = toNode(bounds.Center());
        // All layers of a character scale about the same centre, which keeps them together. With
        // centre 50, scale 2 and offset 3, a corner at 45 goes to 50 - 10 + 3 = 43.
        for (Vec2& corner : local) corner = center + (corner - center) * effect->scale + effect->offset;
      }
      for (int corner = 0; corner < 4; ++corner) corners[corner] = Apply(toWorld, local[corner]);
    }
    const Texture* texture = quad.page >= 0 ? atlas.PageTexture(quad.page) : quad.sprite;
    // Neighbouring quads with one texture share a segment. They are not regrouped, as that would
    // change what covers what: textures A, A, B, A make three segments.
    if (_segments.empty() || _segments.back().texture != texture) {
      _segments.push_back({texture, static_cast<int>(_vertices.size()), 0});
    }
    const Rect& uv = quad.uv;
    // Corners run lower left, upper left, upper right, lower right. Texture v runs down, so the
    // lower corners take the larger v.
    _vertices.push_back({corners[0], {uv.x, uv.y + uv.height}, color});
    _vertices.push_back({corners[1], {uv.x, uv.y}, color});
    _vertices.push_back({corners[2], {uv.x + uv.width, uv.y}, color});
    _vertices.push_back({corners[3], {uv.x + uv.width, uv.y + uv.height}, color});
    _segments.back().vertexCount += 4;
  }
  // Draw compares these with the current values, so a moved or recoloured label is rebuilt without
  // being told.
  _builtTransform = toWorld;
  _builtRect = rect;
  _builtColor = base;
  _verticesDirty = false;
}

void Label::Draw(DrawList& list) {
  float worldScale = WorldScale();
  // This also keeps a zero raster scale away from the divisions in BuildVertices.
  if (worldScale <= 0) return;
  // Glyphs follow the shown size once it holds still, so that a scale animation does not rasterise every frame.
  float rasterScale = _rasterScale;
  // With glyphs made at 1 and scales of 1.5, 2 and 2 in the next frames, the first two stretch the
  // old glyphs and the third rasterises at 2.
  if (rasterScale == 0 || (worldScale == _lastWorldScale && worldScale != _rasterScale)) rasterScale = worldScale;
  _lastWorldScale = worldScale;
  // Another frame will find the scale still and draw the glyphs sharp; a still frame would not be drawn otherwise.
  if (rasterScale != worldScale) SetDirty();
  EnsureQuads(rasterScale);
  // Comes after EnsureQuads, which may have added glyphs, and before BuildVertices asks for page
  // textures, which Upload can create.
  GlyphAtlas::Get().Upload();

  const Affine& toWorld = GetNode().LocalToWorld();
  if (_verticesDirty || toWorld != _builtTransform || GetNode().LocalRect() != _builtRect ||
      GetColor() != _builtColor) {
    BuildVertices(toWorld);
  }
  for (const Segment& segment : _segments) {
    // Four vertices make a quad, so a segment of 12 draws 3 quads with 18 indices, counted from
    // its own first vertex.
    list.AddTriangles(segment.texture,
                      std::span<const Vertex>(_vertices).subspan(segment.firstVertex, segment.vertexCount),
                      QuadIndices(static_cast<size_t>(segment.vertexCount) / 4));
  }
}

}  // namespace lorimend
