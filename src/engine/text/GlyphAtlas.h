#pragma once
// Glyphs rasterised once, at the pixel size they are shown at, into a few RGBA textures packed in shelves. Colour
// glyphs (emoji) keep their colours; the others are white coverage that the vertex colour tints. Outlines and
// shadows are glyphs of their own: the coverage grown by the outline's width, or blurred by the shadow's softness.
// Baselines sit on whole pixels, but pens fall between them: each glyph is rasterised, when first asked for, at the
// horizontal sub-pixel phase its pen needs, so that letters keep their spacing at small sizes.
// When every page is full the atlas starts over, and users find their glyphs again. Main thread only.

#include "engine/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): the library's own declaration
typedef struct _PangoFont PangoFont;
// NOLINTNEXTLINE(bugprone-reserved-identifier,modernize-use-using): the library's own declaration
typedef struct _cairo_scaled_font cairo_scaled_font_t;
struct SDL_Renderer;

namespace lorimend {

class Texture;

enum class GlyphLayer : uint8_t { Fill, Outline, Shadow };

// In pixels: the scale from canvas units, and the outline's width and the shadow's softness. The phase moves the
// pen right by phase / GlyphAtlas::PHASES of a pixel.
struct GlyphLook {
  float scale = 1;
  GlyphLayer layer = GlyphLayer::Fill;
  float outline = 0;
  float softness = 0;
  int phase = 0;
};

struct AtlasGlyph {
  int page = -1;  // -1 for a glyph without ink
  Rect uv;
  Vec2 offset;  // of the bitmap's top left from the pen position, in pixels, y down
  Vec2 size;    // in pixels
  bool color = false;
};

class GlyphAtlas {
 public:
  static constexpr int PAGE_SIZE = 1024;
  static constexpr int MAX_PAGES = 6;
  static constexpr int PHASES = 4;

  static GlyphAtlas& Get();
  ~GlyphAtlas();

  AtlasGlyph Find(PangoFont* font, uint32_t glyph, const GlyphLook& look);
  // Sends what changed to the device, making the textures when there is one.
  void Upload();
  const Texture* PageTexture(int page) const;
  int PageCount() const { return static_cast<int>(_pages.size()); }
  // Changes whenever the atlas starts over; glyphs found before then are gone.
  int Generation() const { return _generation; }
  static int RasterCount() { return _rasterCount; }

 private:
  GlyphAtlas() = default;
  struct Key {
    const void* face;
    float matrix[4];
    uint32_t glyph;
    GlyphLayer layer;
    uint8_t phase;
    uint16_t outline, softness;  // quarter pixels
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& key) const;
  };
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    std::vector<uint8_t> pixels;
    std::vector<Shelf> shelves;
    int nextY = 0;
    int dirtyTop = PAGE_SIZE, dirtyBottom = 0;
    std::shared_ptr<Texture> texture;
    SDL_Renderer* device = nullptr;
  };
  struct Bitmap;

  cairo_scaled_font_t* RasterFont(PangoFont* font, float scale, Key& key);
  AtlasGlyph Place(const Bitmap& bitmap);
  bool PlaceOnPage(Page& page, int width, int height, int& x, int& y);
  void StartOver();

  std::unordered_map<Key, AtlasGlyph, KeyHash> _glyphs;
  struct FontKey {
    const void* face;
    float matrix[4];
    friend bool operator==(const FontKey&, const FontKey&) = default;
  };
  std::vector<std::pair<FontKey, cairo_scaled_font_t*>> _fonts;
  std::vector<Page> _pages;
  int _generation = 0;
  static inline int _rasterCount = 0;
};

}  // namespace lorimend
