#pragma once
// Text on screen. A label shapes its text (markup, wrapping, alignment, shrinking to fit, right to left) once per
// change of text, size, style or width, and draws one quad a glyph from the glyph atlas, under shadows and outlines
// when it has them. It exposes its characters (markup excluded; a cluster is one) with their bounds, lines and
// quads, so that a reveal (a visible-character limit) or a per-character effect only moves and recolours quads and
// never shapes again. Sizes are in canvas units; the glyphs are rasterised at the pixels they are shown at.

#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/scene/LayoutElement.h"
#include "engine/text/CharacterEffects.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/ShapedText.h"
#include "engine/text/TextMarkup.h"
#include "engine/text/TextStyle.h"

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Texture;

// One of a character's quads, in the node's space: corners bottom left, top left, top right, bottom right.
struct CharacterQuad {
  Vec2 corners[4];
  Rect uv;
  const Texture* texture;
};

class Label : public Graphic, public ILayoutElement {
 public:
  Label();
  ~Label() override;

  // ---- Text
  const std::string& Text() const { return _text; }
  void SetText(std::string_view text);
  // The text as shown: markup removed, invalid UTF-8 replaced.
  const std::string& PlainText() const { return _parsed.plain; }

  // ---- Shaping; each change shapes again when the label is next drawn or asked about its characters.
  const ShapeStyle& Style() const { return _style; }
  void SetStyle(const ShapeStyle& style);
  const std::string& FontFamily() const { return _style.fontFamily; }
  void SetFontFamily(std::string family);
  // A family that replaces the label's own until it is cleared (a language's font).
  const std::optional<std::string>& FontOverride() const { return _fontOverride; }
  void SetFontOverride(std::optional<std::string> family);
  float FontSize() const { return _style.fontSize; }
  void SetFontSize(float size);
  void SetAutoSize(bool enabled, float minSize, float maxSize);
  void SetWrap(bool wrap);
  void SetOverflow(TextOverflow overflow);
  void SetAlignment(HorizontalAlign horizontal, VerticalAlign vertical);
  void SetLineSpacing(float spacing);
  void SetCharacterSpacing(float spacing);
  bool RightToLeft() const { return _style.rightToLeft; }
  void SetRightToLeft(bool rightToLeft);

  // ---- Around the glyphs; no shaping.
  const TextOutline& Outline() const { return _outline; }
  void SetOutline(const TextOutline& outline);
  const TextShadow& Shadow() const { return _shadow; }
  void SetShadow(const TextShadow& shadow);
  // A second ring outside the outline (or round the glyphs when there is none), its width beyond the first.
  const TextOutline& SecondOutline() const { return _secondOutline; }
  void SetSecondOutline(const TextOutline& outline);
  // Whether the outlines and the shadow take the label's colour too, multiplying their own.
  bool EffectsTakeColor() const { return _effectsTakeColor; }
  void SetEffectsTakeColor(bool take);

  // ---- For layout, at the label's font size.
  float PreferredWidth();
  float PreferredHeight(float width);
  LayoutSizes LayoutWidth() override { return {0, PreferredWidth(), 0}; }
  LayoutSizes LayoutHeight(float width) override { return {0, PreferredHeight(width), 0}; }

  // ---- Characters, shaped on demand.
  int CharacterCount();
  const ShapedCharacter& Character(int index);
  // In the node's space, y up.
  Rect CharacterBounds(int index);
  std::vector<CharacterQuad> CharacterQuads(int index);
  // Drawn: within the reveal and not blank.
  bool IsCharacterVisible(int index);
  int LineCount();
  // After shrinking to fit.
  float ShapedFontSize();
  // Whether the text fits the rectangle without a broken word.
  bool Fits();
  // Characters that no font could show, as code points.
  const std::vector<uint32_t>& MissingCharacters();

  // ---- Reveal: characters from this index on are not drawn.
  int MaxVisibleCharacters() const { return _maxVisible; }
  void SetMaxVisibleCharacters(int count);

  // ---- Per-character effects. The label's own layer; AddEffects gives others that combine with it.
  void SetCharacterOffset(int index, Vec2 offset) { _ownEffects.SetOffset(index, offset); }
  void SetCharacterScale(int index, float scale) { _ownEffects.SetScale(index, scale); }
  void SetCharacterColor(int index, const Color& color) { _ownEffects.SetColor(index, color); }
  void ResetCharacterEffects() { _ownEffects.Reset(); }
  CharacterEffects& AddEffects();
  void RemoveEffects(CharacterEffects& effects);

  void Draw(DrawList& list) override;

 protected:
  void OnRectChanged() override;

 private:
  friend class CharacterEffects;
  struct Quad {
    Vec2 origin;  // pen position (glyphs) or bottom left (sprites), layout space
    Rect box;     // glyphs: pixels from the origin, y down, a fraction across; sprites: size in node units
    Rect uv;
    int page;  // -1 for a sprite
    const Texture* sprite;
    bool color;  // keeps its own colours
    GlyphLayer layer;
    bool outer;  // of the second outline
    int character;
    std::optional<Color> ownColor;
  };
  struct Segment {
    const Texture* texture;
    int firstVertex, vertexCount;
  };

  void StyleChanged();
  // Applies one change to a copy of the style, through SetStyle, which decides whether anything must be shaped.
  template <typename Change>
  void ChangeStyle(Change&& change) {
    ShapeStyle style = _style;
    change(style);
    SetStyle(style);
  }
  // A change that can move the preferred size, which layout hears of.
  void ContentChanged();
  void CharactersChanged();
  const ShapedText& Shaped();
  // How far right of a whole pixel the layout's left edge falls on screen, in pixels.
  float PenShift() const;
  void EnsureQuads(float rasterScale);
  void BuildVertices(const Affine& toWorld);
  ShapeStyle EffectiveStyle() const;
  float WorldScale() const;

  std::string _text;
  ParsedText _parsed;
  ShapeStyle _style;
  std::optional<std::string> _fontOverride;
  TextOutline _outline;
  TextOutline _secondOutline;
  bool _effectsTakeColor = false;
  TextShadow _shadow;
  int _maxVisible = INT_MAX;

  ShapedText _shaped;
  bool _shapeDirty = true;
  Vec2 _shapedBox{0, 0};
  std::vector<bool> _drawn;

  std::vector<Quad> _quads;  // shadows, then outlines, then fills; by character within each
  bool _quadsDirty = true;
  float _rasterScale = 0;
  float _penShift = 0;
  float _lastWorldScale = 0;
  int _atlasGeneration = -1;

  CharacterEffects _ownEffects;
  std::vector<std::unique_ptr<CharacterEffects>> _effects;

  std::vector<Vertex> _vertices;
  std::vector<Segment> _segments;
  std::vector<CharacterEffects::Combined> _combined;
  bool _verticesDirty = true;
  Affine _builtTransform{0.f};
  Rect _builtRect;
  Color _builtColor = Color::Clear();

  std::optional<std::pair<float, float>> _preferredHeight;  // width, height
  std::optional<float> _preferredWidth;
};

}  // namespace lorimend
