#pragma once
// Plain 2D geometry shared by layout, drawing and input: rectangles and affine transforms, y pointing up.

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <algorithm>

namespace lorimend {

using Vec2 = glm::vec2;
using Vec4 = glm::vec4;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 Min() const { return {x, y}; }
  Vec2 Max() const { return {x + width, y + height}; }
  Vec2 Size() const { return {width, height}; }
  Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 point) const {
    return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
  }
  bool Empty() const { return width <= 0 || height <= 0; }
  Rect Expanded(float left, float right, float bottom, float top) const {
    return {x - left, y - bottom, width + left + right, height + bottom + top};
  }
  Rect Intersect(const Rect& other) const {
    float minX = std::max(x, other.x), minY = std::max(y, other.y);
    float maxX = std::min(x + width, other.x + other.width), maxY = std::min(y + height, other.y + other.height);
    return {minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Edge insets: left, right, bottom, top.
struct Insets {
  float left = 0, right = 0, bottom = 0, top = 0;
  friend bool operator==(const Insets&, const Insets&) = default;
};

// A 2D affine transform in a 3x3 matrix (column vectors).
using Affine = glm::mat3;

inline Vec2 Apply(const Affine& transform, Vec2 point) {
  glm::vec3 result = transform * glm::vec3(point, 1.f);
  return {result.x, result.y};
}

Affine Translation(Vec2 offset);
Affine RotationDegrees(float degrees);
Affine Scaling(Vec2 scale);

}  // namespace lorimend
