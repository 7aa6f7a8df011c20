/*
 * Converts a draw list's batches from world units to device pixels and passes each to
 * SDL_RenderGeometry under its own clip. Submit drives the work: it narrows the clip, skips hidden
 * indices and copies the vertices the batch uses into a scratch buffer. The software device then
 * gets a plain triangle list in _split, built by RectangleOf and AddRectangle for pixel-exact
 * textured rectangles and by Subdivide for the rest; any other device gets the copied vertices
 * with rebased indices. The scratch vectors are refilled for each batch.
 */
#include "engine/render/DeviceSubmitter.h"

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <optional>
#include <span>

namespace lorimend {
namespace {

// The sum is made in int, so it cannot overflow, and halves round up: 254 and 255 give 255.
uint8_t MidChannel(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a + b + 1) / 2); }

SDL_Vertex Midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
  return {{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
          {MidChannel(a.color.r, b.color.r), MidChannel(a.color.g, b.color.g), MidChannel(a.color.b, b.color.b),
           MidChannel(a.color.a, b.color.a)},
          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}};
}

// Measures the bounding box, not the edges: a right triangle with upright legs of 100 counts as
// 100, though its long edge is about 141.
float LongestSide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  float width =
      std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
  float height =
      std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
  return std::max(width, height);
}

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Two triangles that together cover an axis-aligned rectangle of one colour on whole pixels, showing a texture of
// that size unturned and unstretched, pixel for pixel: answers its corners from the top left, clockwise on screen.
std::optional<std::array<SDL_Vertex, 4>> RectangleOf(std::span<const SDL_Vertex, 6> triangles, Vec2 textureSize) {
  float left = triangles[0].position.x, right = left, top = triangles[0].position.y, bottom = top;
  for (const SDL_Vertex& vertex : triangles) {
    left = std::min(left, vertex.position.x);
    right = std::max(right, vertex.position.x);
    top = std::min(top, vertex.position.y);
    bottom = std::max(bottom, vertex.position.y);
  }
  if (left == right || top == bottom) return std::nullopt;
  // Only a rectangle on whole pixels: the device copies to whole pixels, and neighbours placed between them would
  // part or overlap.
  for (float edge : {left, right, top, bottom}) {
    if (edge != std::round(edge)) return std::nullopt;
  }
  std::array<std::optional<SDL_Vertex>, 4> corners;
  // One bit per corner for each triangle, from bit 0 for the top left clockwise to bit 3. A quad
  // listed bottom left, top left, top right, then bottom left, top right, bottom right covers
  // 0b1011 and 0b1110, so it leaves out 0b0100 and 0b0001, together 0b0101.
  std::array<unsigned, 2> covered{};
  for (size_t index = 0; index < triangles.size(); ++index) {
    const SDL_Vertex& vertex = triangles[index];
    const bool onLeft = vertex.position.x == left, onTop = vertex.position.y == top;
    if ((!onLeft && vertex.position.x != right) || (!onTop && vertex.position.y != bottom)) return std::nullopt;
    if (!SameColor(vertex.color, triangles[0].color)) return std::nullopt;
    const size_t at = onTop ? (onLeft ? 0 : 1) : (onLeft ? 3 : 2);
    std::optional<SDL_Vertex>& corner = corners[at];
    // A corner shared by both triangles must have the same texture coordinates in each, since only
    // one copy of it is kept.
    if (corner && (corner->tex_coord.x != vertex.tex_coord.x || corner->tex_coord.y != vertex.tex_coord.y)) {
      return std::nullopt;
    }
    corner = vertex;
    covered[index / 3] |= 1u << at;
  }
  // Each triangle leaves out one corner, and the two leave out opposite ones.
  constexpr unsigned ALL = 0b1111, ONE_DIAGONAL = 0b0101, OTHER_DIAGONAL = 0b1010;
  const unsigned leftOut = (ALL & ~covered[0]) | (ALL & ~covered[1]);
  // A triangle that names a corner twice covers fewer than three and fails here. Past this check
  // all four corners are filled, so the optionals below can be read.
  if (std::popcount(covered[0]) != 3 || std::popcount(covered[1]) != 3 ||
      (leftOut != ONE_DIAGONAL && leftOut != OTHER_DIAGONAL)) {
    return std::nullopt;
  }
  // The texture runs along the rectangle's sides.
  const auto& [topLeft, topRight, bottomRight, bottomLeft] = corners;
  if (topLeft->tex_coord.y != topRight->tex_coord.y || bottomLeft->tex_coord.y != bottomRight->tex_coord.y ||
      topLeft->tex_coord.x != bottomLeft->tex_coord.x || topRight->tex_coord.x != bottomRight->tex_coord.x) {
    return std::nullopt;
  }
  constexpr float TEXEL_TOLERANCE = 1.f / 64;
  // The differences keep their sign, so a mirrored texture comes out negative and is refused. On a
  // texture 256 texels wide, a u span of 0.25 is 64 texels and needs a rectangle 64 pixels wide.
  const float texelsAcross = (topRight->tex_coord.x - topLeft->tex_coord.x) * textureSize.x;
  const float texelsDown = (bottomLeft->tex_coord.y - topLeft->tex_coord.y) * textureSize.y;
  if (std::abs(texelsAcross - (right - left)) > TEXEL_TOLERANCE ||
      std::abs(texelsDown - (bottom - top)) > TEXEL_TOLERANCE) {
    return std::nullopt;
  }
  return std::array<SDL_Vertex, 4>{*topLeft, *topRight, *bottomRight, *bottomLeft};
}

}  // namespace

DeviceSubmitter::DeviceSubmitter(SDL_Renderer* device) : _device(device) {
  SDL_RendererInfo info;
  // A failed query leaves the flag false, and Submit then takes the indexed path.
  _software = SDL_GetRendererInfo(device, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// Defined here because the header only declares SDL_Vertex, and destroying the vectors needs the
// whole type.
DeviceSubmitter::~DeviceSubmitter() = default;

// Edges round outward, so a partly touched pixel counts. With scale 1 and a target 100 high, x
// 10.5 and width 4 give columns from 10 up to 15, and y 10 and height 20 give rows from 70 up to
// 90.
SDL_Rect DeviceSubmitter::DevicePixels(const Rect& world, Vec2 scale, float targetHeight) {
  // World space has y up from the bottom; the device counts rows down from the top.
  int left = static_cast<int>(std::floor(world.x * scale.x));
  int right = static_cast<int>(std::ceil((world.x + world.width) * scale.x));
  int top = static_cast<int>(std::floor(targetHeight - (world.y + world.height) * scale.y));
  int bottom = static_cast<int>(std::ceil(targetHeight - world.y * scale.y));
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void DeviceSubmitter::Submit(const DrawList& list, Vec2 scale, float targetHeight, std::optional<Rect> within,
                             int firstIndex) {
  const auto& vertices = list.Vertices();
  const auto& indices = list.Indices();
  const std::optional<SDL_Rect> bound =
      within ? std::optional(DevicePixels(*within, scale, targetHeight)) : std::nullopt;
  for (const DrawList::Batch& batch : list.Batches()) {
    // How many of this batch's leading indices lie before firstIndex: with firstIndex 12, a batch
    // of 18 that starts at 6 skips 6. A batch wholly before it, or an empty one, is passed over,
    // so the search for the lowest index below has something to read.
    const int skipped = std::clamp(firstIndex - batch.firstIndex, 0, batch.indexCount);
    if (skipped == batch.indexCount) continue;
    if (batch.clipped || bound) {
      SDL_Rect clip = batch.clipped ? DevicePixels(batch.clip, scale, targetHeight) : *bound;
      if (batch.clipped && bound && !SDL_IntersectRect(&clip, &*bound, &clip)) continue;
      if (SDL_RectEmpty(&clip)) continue;
      SDL_RenderSetClipRect(_device, &clip);
    } else {
      // The clip is device state that outlasts a batch, so an unclipped batch must clear the one
      // set before it.
      SDL_RenderSetClipRect(_device, nullptr);
    }
    auto first = indices.begin() + batch.firstIndex + skipped;
    auto last = indices.begin() + batch.firstIndex + batch.indexCount;
    auto [lowest, highest] = std::minmax_element(first, last);
    int base = *lowest;
    _vertices.clear();
    // Copies the whole run from the lowest to the highest index used, gaps included: indices from
    // 40 to 47 copy eight vertices, and index 42 becomes 2 once base is taken off.
    for (int index = base; index <= *highest; ++index) {
      const Vertex& vertex = vertices[static_cast<size_t>(index)];
      _vertices.push_back({{vertex.position.x * scale.x, targetHeight - vertex.position.y * scale.y},
                           {ChannelByte(vertex.color.r), ChannelByte(vertex.color.g), ChannelByte(vertex.color.b),
                            ChannelByte(vertex.color.a)},
                           {vertex.uv.x, vertex.uv.y}});
    }
    SDL_Texture* texture = batch.texture ? batch.texture->Native() : nullptr;
    int refused = 0;
    if (_software) {
      _split.clear();
      int textureWidth = 0, textureHeight = 0;
      if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
      const Vec2 textureSize{static_cast<float>(textureWidth), static_cast<float>(textureHeight)};
      auto vertexAt = [&](auto corner) -> const SDL_Vertex& { return _vertices[static_cast<size_t>(*corner - base)]; };
      for (auto corner = first; last - corner >= 3;) {
        if (texture && last - corner >= 6) {
          const std::array<SDL_Vertex, 6> pair{vertexAt(corner),     vertexAt(corner + 1), vertexAt(corner + 2),
                                               vertexAt(corner + 3), vertexAt(corner + 4), vertexAt(corner + 5)};
          auto rectangle = RectangleOf(pair, textureSize);
          // Three consecutive corners span the whole rectangle, so this measures its full size; a
          // larger one falls through and is cut triangle by triangle.
          if (rectangle && LongestSide((*rectangle)[0], (*rectangle)[1], (*rectangle)[2]) <= SOFTWARE_TILE_PIXELS) {
            AddRectangle(*rectangle);
            corner += 6;
            continue;
          }
        }
        Subdivide(vertexAt(corner), vertexAt(corner + 1), vertexAt(corner + 2));
        corner += 3;
      }
      refused = SDL_RenderGeometry(_device, texture, _split.data(), static_cast<int>(_split.size()), nullptr, 0);
    } else {
      _indices.assign(first, last);
      for (int& index : _indices) index -= base;
      refused = SDL_RenderGeometry(_device, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                                   _indices.data(), static_cast<int>(_indices.size()));
    }
    if (refused != 0)
      Log::Error("[Renderer] A batch of {} triangles was refused: {}", (last - first) / 3, SDL_GetError());
  }
  SDL_RenderSetClipRect(_device, nullptr);
}

void DeviceSubmitter::AddRectangle(const std::array<SDL_Vertex, 4>& corners) {
  // Split along the diagonal from the top left: the device then copies the texture's pixels one for one. Split along
  // the other diagonal, its triangle filler draws one column and one row of them twice and drops the last.
  const auto& [topLeft, topRight, bottomRight, bottomLeft] = corners;
  for (const SDL_Vertex& vertex : {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft}) {
    _split.push_back(vertex);
  }
}

// Each level halves the bounding box: a side of 300 goes to 150, then 75, so one triangle becomes
// 16. The corners may be references because they point into _vertices or a caller's locals, not
// into _split, whose storage can move as it grows.
void DeviceSubmitter::Subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  if (LongestSide(a, b, c) <= SOFTWARE_TILE_PIXELS) {
    _split.push_back(a);
    _split.push_back(b);
    _split.push_back(c);
    return;
  }
  // Four halves-sized triangles; texture coordinates and colours are affine across a triangle, so the midpoints
  // carry exactly what the whole would have drawn there.
  SDL_Vertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
  Subdivide(a, ab, ca);
  Subdivide(ab, b, bc);
  Subdivide(ca, bc, c);
  Subdivide(ab, bc, ca);
}

}  // namespace lorimend
