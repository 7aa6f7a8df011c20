/*
 * Draws glyphs with Cairo on demand and packs them into RGBA pages kept in memory, from which
 * Upload copies changed rows to textures. Find turns a font, glyph and look into a key; on a miss
 * it rasterises the glyph, grows or blurs the alpha for layers other than the fill, and passes the
 * bitmap to Place. Place fills shelves page by page, and when the last allowed page is full
 * StartOver empties them all and raises the generation, after which regions handed out earlier no
 * longer match the pixels. New glyphs reach the textures at the next Upload.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lorimend {
namespace {

// Transparent pixels around each glyph, so that smooth sampling never reaches a neighbour.
constexpr int GUTTER = 1;
// A shelf takes a glyph this much shorter than itself before a new shelf is opened.
constexpr float SHELF_SLACK = 1.3f;
constexpr float QUARTERS = 4;
constexpr uint8_t INK_THRESHOLD = 128;

uint16_t Quarters(float pixels) {
  return static_cast<uint16_t>(std::clamp(std::lround(pixels * QUARTERS), 0L, 65535L));
}

// Squared distances along one row or column (Felzenszwalb and Huttenlocher), in place.
void DistanceTransform1D(float* values, int count, int stride, std::vector<float>& f, std::vector<int>& v,
                         std::vector<float>& z) {
  f.resize(count);
  v.resize(count);
  z.resize(count + 1);
  // Each sample is a parabola of height f[p] at its own position p, and the result is the lowest
  // parabola at each point. v lists the parabolas on that lower envelope, and z[k] is where v[k]
  // begins to be the lowest. The input is copied because the results overwrite it. Count must be
  // at least 1.
  for (int index = 0; index < count; ++index) f[index] = values[index * stride];
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < count; ++q) {
    float s = 0;
    while (true) {
      int p = v[k];
      // Where the parabolas of q and p cross. If that is no later than the start of p's stretch, p
      // is nowhere the lowest and is dropped.
      s = ((f[q] + static_cast<float>(q * q)) - (f[p] + static_cast<float>(p * p))) / static_cast<float>(2 * q - 2 * p);
      if (s > z[k] || k == 0) break;
      --k;
    }
    if (s <= z[k]) {
      v[0] = q;
      z[0] = -std::numeric_limits<float>::infinity();
      z[1] = std::numeric_limits<float>::infinity();
      k = 0;
      continue;
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  // Positions rise, so k only moves forward; the infinite last boundary stops it. Inputs 0, FAR,
  // FAR come out as 0, 1, 4.
  k = 0;
  for (int q = 0; q < count; ++q) {
    while (z[k + 1] < static_cast<float>(q)) ++k;
    float d = static_cast<float>(q - v[k]);
    values[q * stride] = d * d + f[v[k]];
  }
}

// Coverage grown by a radius: the ink's Euclidean distance field, cut at the radius with a pixel of smoothing.
std::vector<uint8_t> Dilate(const std::vector<uint8_t>& alpha, int width, int height, float radius) {
  constexpr float FAR = 1e12f;
  std::vector<float> distance(alpha.size());
  for (size_t index = 0; index < alpha.size(); ++index) distance[index] = alpha[index] >= INK_THRESHOLD ? 0 : FAR;
  std::vector<float> f, z;
  std::vector<int> v;
  // Rows first leave the squared horizontal distance to ink in the same row; the columns then add
  // the squared vertical part, which gives the exact squared distance in two dimensions.
  for (int y = 0; y < height; ++y) DistanceTransform1D(&distance[static_cast<size_t>(y) * width], width, 1, f, v, z);
  for (int x = 0; x < width; ++x) DistanceTransform1D(&distance[x], height, width, f, v, z);
  std::vector<uint8_t> grown(alpha.size());
  for (size_t index = 0; index < alpha.size(); ++index) {
    // Ink pixel centres lie half a pixel inside the glyph's edge.
    float edge = std::clamp(radius + 1 - std::sqrt(distance[index]), 0.f, 1.f);
    // With radius 2, a pixel 2 away gets 255, one at squared distance 5 (about 2.24 away) gets
    // 195, and one 3 away gets nothing. The maximum keeps the glyph's own soft edge where it is
    // stronger.
    grown[index] = std::max(alpha[index], static_cast<uint8_t>(std::lround(edge * 255)));
  }
  return grown;
}

void BoxBlurPass(std::vector<uint8_t>& alpha, int width, int height, int radius, bool horizontal) {
  // A copy is needed because the sliding sum subtracts pixels whose output has already been
  // written.
  std::vector<uint8_t> source = alpha;
  int lines = horizontal ? height : width, length = horizontal ? width : height;
  int stride = horizontal ? 1 : width, lineStride = horizontal ? width : 1;
  int span = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    const uint8_t* in = &source[static_cast<size_t>(line) * lineStride];
    uint8_t* out = &alpha[static_cast<size_t>(line) * lineStride];
    int sum = 0;
    // The sum then slides along by one pixel in and one out, so the cost does not grow with the
    // radius. Pixels beyond the ends count as 0 while the divisor stays the full span: with radius
    // 1, the row 0, 255, 0 becomes 85, 85, 85.
    for (int at = -radius; at <= radius; ++at) sum += (at >= 0 && at < length) ? in[at * stride] : 0;
    for (int at = 0; at < length; ++at) {
      out[at * stride] = static_cast<uint8_t>(sum / span);
      int leaving = at - radius, entering = at + radius + 1;
      if (leaving >= 0) sum -= in[leaving * stride];
      if (entering < length) sum += in[entering * stride];
    }
  }
}

// Three box blurs come close to a Gaussian reaching about the softness.
void Blur(std::vector<uint8_t>& alpha, int width, int height, float softness) {
  // The reach of three passes adds up, so each takes a third: softness 6 gives radius 2 and
  // spreads 6 pixels.
  int radius = std::max(1, static_cast<int>(std::lround(softness / 3)));
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurPass(alpha, width, height, radius, true);
    BoxBlurPass(alpha, width, height, radius, false);
  }
}

// The glyph was drawn in white, and premultiplied white has every channel equal to its alpha. A
// pixel that differs must come from a glyph that brings its own colours.
bool ShowsColor(cairo_surface_t* surface) {
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int pitch = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      uint32_t argb = row[x], a = argb >> 24;
      if (((argb >> 16) & 0xFF) != a || ((argb >> 8) & 0xFF) != a || (argb & 0xFF) != a) return true;
    }
  }
  return false;
}

}  // namespace

// A glyph on its way to a page: tightly packed rows of straight-alpha RGBA. The offset leads from
// the pen position to the top left corner, with y down.
struct GlyphAtlas::Bitmap {
  int width = 0, height = 0;
  Vec2 offset;
  std::vector<uint8_t> rgba;
  bool color = false;
};

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
  size_t hash = std::hash<const void*>()(key.face);
  auto mix = [&](size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
  for (float component : key.matrix) mix(std::hash<float>()(component));
  mix(key.glyph);
  // The small fields share one word without overlapping: outline takes bits 8 to 23 and softness
  // starts at bit 24.
  mix(static_cast<size_t>(key.layer) | static_cast<size_t>(key.phase) << 4 | static_cast<size_t>(key.outline) << 8 |
      static_cast<size_t>(key.softness) << 24);
  return hash;
}

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas atlas;
  return atlas;
}

GlyphAtlas::~GlyphAtlas() {
  // These were created by RasterFont, which gives the atlas a reference to release.
  for (auto& [key, font] : _fonts) cairo_scaled_font_destroy(font);
}

// Returns a scaled font for the shaped font's face at the requested scale, and fills in the face
// and matrix of the key. The result belongs to _fonts and must not be destroyed by the caller; the
// font borrowed from Pango is not released either.
cairo_scaled_font_t* GlyphAtlas::RasterFont(PangoFont* font, float scale, Key& key) {
  cairo_scaled_font_t* shaped = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
  cairo_font_face_t* face = cairo_scaled_font_get_font_face(shaped);
  cairo_matrix_t matrix, scaling;
  cairo_scaled_font_get_font_matrix(shaped, &matrix);
  cairo_matrix_init_scale(&scaling, scale, scale);
  cairo_matrix_multiply(&matrix, &matrix, &scaling);
  FontKey fontKey{face,
                  {static_cast<float>(matrix.xx), static_cast<float>(matrix.yx), static_cast<float>(matrix.xy),
                   static_cast<float>(matrix.yy)}};
  key.face = face;
  std::copy(std::begin(fontKey.matrix), std::end(fontKey.matrix), key.matrix);
  for (auto& [known, raster] : _fonts) {
    if (known == fontKey) return raster;
  }
  // Grey antialiasing (never subpixel colour), and hinting only across the baseline, where it sharpens stems
  // without moving the pen.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  // The scale is already in the font matrix, so the other transform is the identity and extents
  // come out in bitmap pixels. The new font holds a reference to its face, so the address used in
  // the keys cannot be reused while the atlas keeps the font.
  cairo_scaled_font_t* raster = cairo_scaled_font_create(face, &matrix, &identity, options);
  cairo_font_options_destroy(options);
  _fonts.emplace_back(fontKey, raster);
  return raster;
}

AtlasGlyph GlyphAtlas::Find(PangoFont* font, uint32_t glyph, const GlyphLook& look) {
  Key key{};
  cairo_scaled_font_t* raster = RasterFont(font, look.scale, key);
  key.glyph = glyph;
  key.layer = look.layer;
  key.phase = static_cast<uint8_t>(std::clamp(look.phase, 0, PHASES - 1));
  // Values that a layer does not use are zeroed, so a fill requested with different outlines is
  // still one entry.
  key.outline = look.layer == GlyphLayer::Fill ? 0 : Quarters(look.outline);
  key.softness = look.layer == GlyphLayer::Shadow ? Quarters(look.softness) : 0;
  if (auto found = _glyphs.find(key); found != _glyphs.end()) return found->second;
  ++_rasterCount;

  // Read back from the key, so the pixels match what the key says rather than whichever look came
  // first.
  float outline = key.outline / QUARTERS, softness = key.softness / QUARTERS;
  cairo_glyph_t cairoGlyph{glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(raster, &cairoGlyph, 1, &extents);
  // A glyph without ink, such as a space, is cached as an empty entry and takes no room on a page.
  if (extents.width <= 0 || extents.height <= 0) return _glyphs[key] = AtlasGlyph{};

  // The pad's first pixel also holds what a phase moves past the ink's right edge.
  int pad = 1 + static_cast<int>(std::ceil(outline + softness));
  // Rounding outwards keeps partly covered pixels. With a bearing of 0.6, a width of 7.2 and a pad
  // of 1, left is -1, right is 9 and the bitmap is 10 wide.
  int left = static_cast<int>(std::floor(extents.x_bearing)) - pad;
  int top = static_cast<int>(std::floor(extents.y_bearing)) - pad;
  int right = static_cast<int>(std::ceil(extents.x_bearing + extents.width)) + pad;
  int bottom = static_cast<int>(std::ceil(extents.y_bearing + extents.height)) + pad;
  Bitmap bitmap;
  bitmap.width = right - left;
  bitmap.height = bottom - top;
  bitmap.offset = {static_cast<float>(left), static_cast<float>(top)};

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmap.width, bitmap.height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_scaled_font(cr, raster);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairoGlyph.x = -left;
  cairoGlyph.y = -top;
  cairo_show_glyphs(cr, &cairoGlyph, 1);
  cairo_surface_flush(surface);
  // Shown glyphs land on whole pixels, so a glyph of one colour is drawn again as its outline, filled where the
  // phase puts it. Colour glyphs are pictures with no outline; they go to the nearest whole pixel.
  if (!ShowsColor(surface)) {
    // The first drawing is wiped, since filling over it would add to its coverage.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    double shift = static_cast<double>(key.phase) / PHASES;
    cairoGlyph.x += shift;
    cairo_glyph_path(cr, &cairoGlyph, 1);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    // The ink moved right inside the bitmap, so the offset moves left by the same amount and the
    // ink keeps its place relative to the pen.
    bitmap.offset.x -= static_cast<float>(shift);
  }
  cairo_destroy(cr);

  const uint8_t* data = cairo_image_surface_get_data(surface);
  int pitch = cairo_image_surface_get_stride(surface);
  size_t pixels = static_cast<size_t>(bitmap.width) * bitmap.height;
  std::vector<uint8_t> alpha(pixels);
  bitmap.rgba.resize(pixels * 4);
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < bitmap.width; ++x) {
      uint32_t argb = row[x];
      uint8_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
      size_t index = static_cast<size_t>(y) * bitmap.width + x;
      alpha[index] = a;
      if (r != a || g != a || b != a) bitmap.color = true;
      uint8_t* out = &bitmap.rgba[index * 4];
      // Cairo keeps colours premultiplied; the device blends them straight.
      out[0] = a ? static_cast<uint8_t>(r * 255 / a) : 0;
      out[1] = a ? static_cast<uint8_t>(g * 255 / a) : 0;
      out[2] = a ? static_cast<uint8_t>(b * 255 / a) : 0;
      out[3] = a;
    }
  }
  cairo_surface_destroy(surface);

  if (look.layer != GlyphLayer::Fill) {
    // Growing comes before blurring, so a shadow softens the shape including its outline.
    if (outline > 0) alpha = Dilate(alpha, bitmap.width, bitmap.height, outline);
    if (look.layer == GlyphLayer::Shadow && softness > 0) Blur(alpha, bitmap.width, bitmap.height, softness);
    bitmap.color = false;
    for (size_t index = 0; index < pixels; ++index) {
      uint8_t* out = &bitmap.rgba[index * 4];
      // Plain white with the shape in the alpha, so even a picture glyph yields a silhouette here.
      out[0] = out[1] = out[2] = 255;
      out[3] = alpha[index];
    }
  }
  AtlasGlyph placed = Place(bitmap);
  // Stored after placing, because Place may start over and clear the map.
  return _glyphs[key] = placed;
}

bool GlyphAtlas::PlaceOnPage(Page& page, int width, int height, int& x, int& y) {
  for (Shelf& shelf : page.shelves) {
    // A glyph 14 high accepts shelves from 14 to 20 high, which limits the space wasted above or
    // below it.
    if (shelf.height >= height && shelf.height <= height * SHELF_SLACK + 2 && shelf.x + width <= PAGE_SIZE) {
      x = shelf.x;
      y = shelf.y;
      shelf.x += width;
      return true;
    }
  }
  if (page.nextY + height > PAGE_SIZE || width > PAGE_SIZE) return false;
  // The new shelf is exactly as high as its first glyph and already counts that glyph's width as
  // used.
  page.shelves.push_back({page.nextY, height, width});
  x = 0;
  y = page.nextY;
  page.nextY += height;
  return true;
}

AtlasGlyph GlyphAtlas::Place(const Bitmap& bitmap) {
  int width = bitmap.width + 2 * GUTTER, height = bitmap.height + 2 * GUTTER;
  if (width > PAGE_SIZE || height > PAGE_SIZE) {
    Log::Error("[GlyphAtlas] A {}x{} glyph does not fit a page; it is left out", bitmap.width, bitmap.height);
    return {};
  }
  int x = 0, y = 0;
  int pageIndex = 0;
  for (; pageIndex < static_cast<int>(_pages.size()); ++pageIndex) {
    if (PlaceOnPage(_pages[pageIndex], width, height, x, y)) break;
  }
  if (pageIndex == static_cast<int>(_pages.size())) {
    if (_pages.size() == MAX_PAGES) {
      Log::Warning("[GlyphAtlas] All {} pages are full; starting over", MAX_PAGES);
      StartOver();
      pageIndex = 0;
    }
    if (pageIndex == static_cast<int>(_pages.size())) {
      _pages.emplace_back();
      _pages.back().pixels.assign(static_cast<size_t>(PAGE_SIZE) * PAGE_SIZE * 4, 0);
    }
    // This cannot fail: the page is empty and the size was checked against a whole page above.
    PlaceOnPage(_pages[pageIndex], width, height, x, y);
  }
  Page& page = _pages[pageIndex];
  for (int row = 0; row < bitmap.height; ++row) {
    // The copy leaves the gutter untouched, and it is transparent because pages start zeroed. A
    // 10x12 bitmap occupies 12x14, and the returned region covers the inner part.
    std::memcpy(&page.pixels[(static_cast<size_t>(y + GUTTER + row) * PAGE_SIZE + x + GUTTER) * 4],
                &bitmap.rgba[static_cast<size_t>(row) * bitmap.width * 4], static_cast<size_t>(bitmap.width) * 4);
  }
  page.dirtyTop = std::min(page.dirtyTop, y);
  page.dirtyBottom = std::max(page.dirtyBottom, y + height);
  constexpr float SIZE = PAGE_SIZE;
  return {pageIndex,
          {(x + GUTTER) / SIZE, (y + GUTTER) / SIZE, bitmap.width / SIZE, bitmap.height / SIZE},
          bitmap.offset,
          {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)},
          bitmap.color};
}

void GlyphAtlas::StartOver() {
  _glyphs.clear();
  for (Page& page : _pages) {
    std::fill(page.pixels.begin(), page.pixels.end(), 0);
    page.shelves.clear();
    page.nextY = 0;
    // The cleared pixels must reach the texture too, so the whole page is marked.
    page.dirtyTop = 0;
    page.dirtyBottom = PAGE_SIZE;
  }
  ++_generation;
}

void GlyphAtlas::Upload() {
  SDL_Renderer* device = Texture::Device();
  // Without a device the dirty rows stay marked and go up once there is one.
  if (!device) return;
  for (Page& page : _pages) {
    // One attempt a device: a device that refuses the texture has said so in the log already.
    if (page.device != device) {
      page.texture = Texture::Create(TextureFormat::Rgba, PAGE_SIZE, PAGE_SIZE);
      page.device = device;
      // A new texture holds none of the earlier glyphs, so the page is sent whole from its copy in
      // memory.
      page.dirtyTop = 0;
      page.dirtyBottom = PAGE_SIZE;
    }
    if (!page.texture || page.dirtyTop >= page.dirtyBottom) continue;
    page.texture->UpdateRgba(&page.pixels[static_cast<size_t>(page.dirtyTop) * PAGE_SIZE * 4], PAGE_SIZE * 4, 0,
                             page.dirtyTop, PAGE_SIZE, page.dirtyBottom - page.dirtyTop);
    // An empty range, written so that the next min and max in Place take over the new glyph's
    // rows.
    page.dirtyTop = PAGE_SIZE;
    page.dirtyBottom = 0;
  }
}

const Texture* GlyphAtlas::PageTexture(int page) const {
  // Null for an unknown page, and also for one whose texture has not been created.
  return page >= 0 && page < static_cast<int>(_pages.size()) ? _pages[page].texture.get() : nullptr;
}

}  // namespace lorimend
