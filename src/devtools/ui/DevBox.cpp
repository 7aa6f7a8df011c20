#include "devtools/ui/DevBox.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace lorimend {
namespace {

constexpr int CORNER_SEGMENTS = 8;
constexpr int CORNER_POINTS = CORNER_SEGMENTS + 1;
constexpr int PATH_POINTS = 4 * CORNER_POINTS;
constexpr float FEATHER_PIXELS = 1;

// The outline of a rounded rectangle, anticlockwise from the bottom left corner, always PATH_POINTS long so that
// an outer and an inner outline pair up point by point.
std::vector<Vec2> RoundedPath(const Rect& rect, float radius) {
  radius = std::clamp(radius, 0.f, std::min(rect.width, rect.height) / 2);
  const Vec2 centres[4] = {{rect.x + radius, rect.y + radius},
                           {rect.x + rect.width - radius, rect.y + radius},
                           {rect.x + rect.width - radius, rect.y + rect.height - radius},
                           {rect.x + radius, rect.y + rect.height - radius}};
  std::vector<Vec2> path;
  path.reserve(PATH_POINTS);
  for (int corner = 0; corner < 4; ++corner) {
    float start = std::numbers::pi_v<float> * (1 + 0.5f * static_cast<float>(corner));
    for (int step = 0; step < CORNER_POINTS; ++step) {
      float angle = start + 0.5f * std::numbers::pi_v<float> * static_cast<float>(step) / CORNER_SEGMENTS;
      path.push_back(centres[corner] + radius * Vec2(std::cos(angle), std::sin(angle)));
    }
  }
  return path;
}

}  // namespace

void DevBox::SetFill(const Color& color) {
  if (color == _fill) return;
  _fill = color;
  Changed();
}

void DevBox::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  Changed();
}

void DevBox::SetBorder(Insets widths, const Color& color, const Color& leftColor) {
  if (widths == _widths && color == _borderColor && leftColor == _leftColor) return;
  _widths = widths;
  _borderColor = color;
  _leftColor = leftColor;
  Changed();
}

bool DevBox::Visible() const {
  bool framed = (_widths.right > 0 || _widths.bottom > 0 || _widths.top > 0) && _borderColor.a > 0;
  return _fill.a > 0 || framed || (_widths.left > 0 && _leftColor.a > 0);
}

void DevBox::Changed() { SetDirty(); }

void DevBox::Draw(DrawList& list) {
  Rect rect = GetNode().LocalRect();
  if (rect.Empty() || !Visible()) return;
  _vertices.clear();
  _indices.clear();
  const Affine& toWorld = GetNode().LocalToWorld();
  float alpha = GetColor().a;
  auto tint = [alpha](const Color& color) { return color.WithAlpha(color.a * alpha); };

  bool bordered = _widths.left > 0 || _widths.right > 0 || _widths.bottom > 0 || _widths.top > 0;
  Rect inner{rect.x + _widths.left, rect.y + _widths.bottom, std::max(0.f, rect.width - _widths.left - _widths.right),
             std::max(0.f, rect.height - _widths.bottom - _widths.top)};
  float widest = std::max({_widths.left, _widths.right, _widths.bottom, _widths.top});
  std::vector<Vec2> outer = RoundedPath(rect, _radius);
  std::vector<Vec2> innerPath = bordered ? RoundedPath(inner, std::max(0.f, _radius - widest)) : outer;

  // The border's colour at an outer point: the left edge's own colour left of the inner box.
  auto edgeColor = [&](Vec2 point) { return tint(_widths.left > 0 && point.x < inner.x ? _leftColor : _borderColor); };
  auto add = [&](Vec2 local, const Color& color) {
    _vertices.push_back({Apply(toWorld, local), {0, 0}, color});
    return static_cast<int>(_vertices.size() - 1);
  };

  if (_fill.a > 0 && !inner.Empty()) {
    // Bands between the left and the right side at the heights the corners share: wide trapezoids, where a fan
    // from the centre would leave slivers that some rasterisers draw with seams.
    auto row = [&](int index) {
      int left = index < CORNER_POINTS ? CORNER_POINTS - 1 - index : 5 * CORNER_POINTS - 1 - index;
      return std::pair<Vec2, Vec2>{innerPath[left], innerPath[CORNER_POINTS + index]};
    };
    for (int index = 0; index + 1 < 2 * CORNER_POINTS; ++index) {
      auto [left0, right0] = row(index);
      auto [left1, right1] = row(index + 1);
      if (left1.y - left0.y <= 0) continue;
      int l0 = add(left0, tint(_fill)), r0 = add(right0, tint(_fill));
      int l1 = add(left1, tint(_fill)), r1 = add(right1, tint(_fill));
      _indices.insert(_indices.end(), {l0, r0, r1, l0, r1, l1});
    }
  }
  if (bordered) {
    int first = static_cast<int>(_vertices.size());
    for (int index = 0; index < PATH_POINTS; ++index) {
      add(outer[index], edgeColor(outer[index]));
      add(innerPath[index], edgeColor(outer[index]));
    }
    for (int index = 0; index < PATH_POINTS; ++index) {
      int o0 = first + 2 * index, i0 = o0 + 1;
      int o1 = first + 2 * ((index + 1) % PATH_POINTS), i1 = o1 + 1;
      // Sides without a width give quads without an area, which some rasterisers still draw a line of.
      if (_vertices[o0].position == _vertices[i0].position && _vertices[o1].position == _vertices[i1].position)
        continue;
      _indices.insert(_indices.end(), {o0, o1, i1, o0, i1, i0});
    }
  }

  // A band one pixel wide outside the outer edge, fading from the edge's colour to nothing.
  std::vector<Vec2> world(PATH_POINTS);
  for (int index = 0; index < PATH_POINTS; ++index) world[index] = Apply(toWorld, outer[index]);
  int first = static_cast<int>(_vertices.size());
  for (int index = 0; index < PATH_POINTS; ++index) {
    Vec2 before = world[(index + PATH_POINTS - 1) % PATH_POINTS], after = world[(index + 1) % PATH_POINTS];
    Vec2 along = after - before;
    float length = std::sqrt(along.x * along.x + along.y * along.y);
    Vec2 outward = length > 0 ? Vec2(along.y, -along.x) / length : Vec2(0, 0);
    Color color = bordered ? edgeColor(outer[index]) : tint(_fill);
    _vertices.push_back({world[index], {0, 0}, color});
    _vertices.push_back({world[index] + outward * FEATHER_PIXELS, {0, 0}, color.WithAlpha(0)});
  }
  for (int index = 0; index < PATH_POINTS; ++index) {
    int e0 = first + 2 * index, f0 = e0 + 1;
    int e1 = first + 2 * ((index + 1) % PATH_POINTS), f1 = e1 + 1;
    _indices.insert(_indices.end(), {e0, e1, f1, e0, f1, f0});
  }
  list.AddTriangles(nullptr, _vertices, _indices);
}

}  // namespace lorimend
