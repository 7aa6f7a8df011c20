/*
 * Draws white shapes into bitmaps, turning each pixel centre's distance from the shape's edge or
 * centre into alpha. Every public method takes the same path: build a key from its arguments,
 * return the cached sprite if it is still alive, otherwise size and fill a bitmap and pass it to
 * Make, which uploads and remembers it. The cache holds weak pointers, so it never keeps a sprite
 * alive by itself.
 */
#include "engine/render/Shapes.h"

#include "engine/render/Bitmap.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace lorimend {
namespace {

constexpr int MAX_SHAPE_PIXELS = 2048;
// A sliced shape keeps a few pixels of plain middle to stretch, so the slices never sample its curves.
constexpr int MIDDLE_PIXELS = 4;

std::map<std::string, std::weak_ptr<Sprite>>& Cache() {
  static std::map<std::string, std::weak_ptr<Sprite>> cache;
  return cache;
}

std::shared_ptr<Sprite> Cached(const std::string& key) {
  auto found = Cache().find(key);
  // An expired entry locks to null just like a missing one, so the caller draws the shape again
  // and Remember overwrites the entry.
  return found == Cache().end() ? nullptr : found->second.lock();
}

void Remember(const std::string& key, const std::shared_ptr<Sprite>& sprite) { Cache()[key] = sprite; }

int Pixels(float units, float pixelsPerUnit) {
  // Rounds up, so 7.5 units at 1.5 pixels each (11.25) take 12 pixels. The floor of 1 also keeps
  // SoftShadow's blur from being zero, which SmoothStep would divide by.
  return std::clamp(static_cast<int>(std::ceil(units * pixelsPerUnit)), 1, MAX_SHAPE_PIXELS);
}

// Distance from a point to a rounded box centred at the origin, negative inside.
float RoundedBoxDistance(Vec2 point, Vec2 halfSize, float radius) {
  // q is measured from the centre of the corner's arc. Where both parts are positive the length
  // gives the round corner; elsewhere the larger part alone gives the distance to a straight edge.
  Vec2 q = glm::abs(point) - halfSize + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Distance is in pixels: -0.5 or less is fully covered, 0 is half covered, 0.5 or more is empty.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

// Edges lie half a pixel inside the texture, so their anti-aliased fringe is not cut off by its border.
constexpr float EDGE_INSET = 0.5f;

float SmoothStep(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

std::shared_ptr<Sprite> Make(const std::string& key, const Bitmap& bitmap, float border, float pixelsPerUnit) {
  Sprite::Options options;
  options.pixelsPerUnit = Image::REFERENCE_PIXELS_PER_UNIT * pixelsPerUnit;
  options.border = {border, border, border, border};
  options.name = key;
  auto sprite = Sprite::FromBitmap(bitmap, options);
  // A failed upload is not remembered, so the next request tries again.
  if (sprite) Remember(key, sprite);
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> Shapes::RoundedRect(float radius, float pixelsPerUnit) {
  std::string key = fmt::format("RoundedRect {} @{}", radius, pixelsPerUnit);
  if (auto cached = Cached(key)) return cached;
  int corner = Pixels(radius, pixelsPerUnit);
  // A radius of 12 at 1.5 pixels per unit gives a corner of 18 and a side of 2 * 18 + 4 = 40.
  int side = 2 * corner + MIDDLE_PIXELS;
  float half = side / 2.f;
  Bitmap bitmap(side, side);
  bitmap.Fill([&](int x, int y) {
    Vec2 point{x + 0.5f - half, y + 0.5f - half};
    return Color::White().WithAlpha(
        Coverage(RoundedBoxDistance(point, Vec2(half - EDGE_INSET), static_cast<float>(corner) - EDGE_INSET)));
  });
  return Make(key, bitmap, static_cast<float>(corner), pixelsPerUnit);
}

std::shared_ptr<Sprite> Shapes::SoftShadow(float radius, float softness, float pixelsPerUnit) {
  std::string key = fmt::format("SoftShadow {} {} @{}", radius, softness, pixelsPerUnit);
  if (auto cached = Cached(key)) return cached;
  int corner = Pixels(radius, pixelsPerUnit);
  int blur = Pixels(softness, pixelsPerUnit);
  // The fade reaches blur pixels inward from the caster's edge, which itself lies blur pixels in,
  // so the slice must hold both as well as the corner. Corner 8 and blur 4 give a border of 16.
  int border = corner + 2 * blur;
  int side = 2 * border + MIDDLE_PIXELS;
  float half = side / 2.f;
  Bitmap bitmap(side, side);
  bitmap.Fill([&](int x, int y) {
    Vec2 point{x + 0.5f - half, y + 0.5f - half};
    // The caster's edge sits blur pixels inside the sprite's; the shadow fades across blur pixels either side.
    float distance = RoundedBoxDistance(point, Vec2(half - blur), static_cast<float>(corner));
    return Color::White().WithAlpha(1 - SmoothStep(-static_cast<float>(blur), static_cast<float>(blur), distance));
  });
  return Make(key, bitmap, static_cast<float>(border), pixelsPerUnit);
}

std::shared_ptr<Sprite> Shapes::Circle(float diameter, float pixelsPerUnit) {
  std::string key = fmt::format("Circle {} @{}", diameter, pixelsPerUnit);
  if (auto cached = Cached(key)) return cached;
  int side = Pixels(diameter, pixelsPerUnit);
  float half = side / 2.f;
  Bitmap bitmap(side, side);
  bitmap.Fill([&](int x, int y) {
    float distance = glm::length(Vec2{x + 0.5f - half, y + 0.5f - half}) - (half - EDGE_INSET);
    return Color::White().WithAlpha(Coverage(distance));
  });
  return Make(key, bitmap, 0, pixelsPerUnit);
}

std::shared_ptr<Sprite> Shapes::RadialGlow(float diameter, float falloff, float pixelsPerUnit) {
  std::string key = fmt::format("RadialGlow {} {} @{}", diameter, falloff, pixelsPerUnit);
  if (auto cached = Cached(key)) return cached;
  int side = Pixels(diameter, pixelsPerUnit);
  float half = side / 2.f;
  // With an exponent of 0, pow(0, 0) would be 1 and paint the bitmap's corners solid; a positive
  // one leaves them empty.
  float exponent = std::max(falloff, 0.01f);
  Bitmap bitmap(side, side);
  bitmap.Fill([&](int x, int y) {
    float reach = glm::length(Vec2{x + 0.5f - half, y + 0.5f - half}) / half;
    float strength = std::pow(1 - SmoothStep(0, 1, reach), exponent);
    return Color::White().WithAlpha(strength);
  });
  return Make(key, bitmap, 0, pixelsPerUnit);
}

}  // namespace lorimend
