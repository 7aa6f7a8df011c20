#include "engine/render/DrawList.h"

#include <algorithm>

namespace lorimend {
namespace {

Rect Bounds(std::span<const Vertex> vertices) {
  Vec2 min = vertices[0].position, max = vertices[0].position;
  for (const Vertex& vertex : vertices) {
    min = glm::min(min, vertex.position);
    max = glm::max(max, vertex.position);
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

void DrawList::PushClip(const Rect& worldRect) {
  _clips.push_back(_clips.empty() ? worldRect : _clips.back().Intersect(worldRect));
}

void DrawList::PopClip() {
  if (!_clips.empty()) _clips.pop_back();
}

void DrawList::PushAlpha(float alpha) { _alphas.push_back(Alpha() * alpha); }

void DrawList::PushAbsoluteAlpha(float alpha) { _alphas.push_back(alpha); }

void DrawList::PopAlpha() {
  if (!_alphas.empty()) _alphas.pop_back();
}

DrawList::Batch& DrawList::BatchFor(const Texture* texture) {
  const Rect* clip = Clip();
  if (!_batches.empty()) {
    Batch& last = _batches.back();
    bool sameClip = last.clipped == (clip != nullptr) && (!clip || last.clip == *clip);
    if (last.texture == texture && sameClip) return last;
  }
  _batches.push_back({texture, clip ? *clip : Rect{}, clip != nullptr, static_cast<int>(_indices.size()), 0});
  return _batches.back();
}

void DrawList::AddQuad(const Texture* texture, const Vec2 corners[4], const Rect& uv, const Color& color) {
  const Vertex vertices[4] = {
      {corners[0], {uv.x, uv.y + uv.height}, color},
      {corners[1], {uv.x, uv.y}, color},
      {corners[2], {uv.x + uv.width, uv.y}, color},
      {corners[3], {uv.x + uv.width, uv.y + uv.height}, color},
  };
  static constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(texture, vertices, QUAD_INDICES);
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty() || Alpha() <= 0) return;
  if (const Rect* clip = Clip(); clip && (clip->Empty() || !Overlaps(*clip, Bounds(vertices)))) return;
  Batch& batch = BatchFor(texture);
  int base = static_cast<int>(_vertices.size());
  float alpha = Alpha();
  for (const Vertex& vertex : vertices) {
    _vertices.push_back(vertex);
    _vertices.back().color.a *= alpha;
  }
  for (int index : indices) _indices.push_back(base + index);
  batch.indexCount += static_cast<int>(indices.size());
}

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _batches.clear();
  _clips.clear();
  _alphas.clear();
}

}  // namespace lorimend
