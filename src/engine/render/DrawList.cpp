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

Vertex Between(const Vertex& a, const Vertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.uv + (b.uv - a.uv) * t,
          Color{a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
                a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t}};
}

// Cuts a convex polygon along the row y into what lies below it and what lies above it; either may be empty.
void CutAlongRow(const std::vector<Vertex>& polygon, float y, std::vector<Vertex>& below, std::vector<Vertex>& above) {
  below.clear();
  above.clear();
  for (size_t index = 0; index < polygon.size(); ++index) {
    const Vertex& from = polygon[index];
    const Vertex& to = polygon[(index + 1) % polygon.size()];
    if (from.position.y <= y) below.push_back(from);
    if (from.position.y >= y) above.push_back(from);
    const bool crosses = (from.position.y < y && to.position.y > y) || (from.position.y > y && to.position.y < y);
    if (!crosses) continue;
    const Vertex cut = Between(from, to, (y - from.position.y) / (to.position.y - from.position.y));
    below.push_back(cut);
    above.push_back(cut);
  }
}

}  // namespace

float DrawList::Fade::At(float y) const {
  // A band of no height fades nothing.
  if (opaqueY == clearY) return 1;
  return std::clamp((y - clearY) / (opaqueY - clearY), 0.f, 1.f);
}

void DrawList::PushFade(float opaqueY, float clearY) { _fades.push_back({opaqueY, clearY}); }

void DrawList::PopFade() {
  if (!_fades.empty()) _fades.pop_back();
}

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
  if (_fades.empty()) {
    BatchFor(texture);
    Append(vertices, indices, Alpha());
    return;
  }
  AddFaded(vertices, indices);
  if (_fadedIndices.empty()) return;
  BatchFor(texture);
  Append(_fadedVertices, _fadedIndices, Alpha());
}

void DrawList::Append(std::span<const Vertex> vertices, std::span<const int> indices, float alpha) {
  int base = static_cast<int>(_vertices.size());
  for (const Vertex& vertex : vertices) {
    _vertices.push_back(vertex);
    _vertices.back().color.a *= alpha;
  }
  for (int index : indices) _indices.push_back(base + index);
  _batches.back().indexCount += static_cast<int>(indices.size());
}

void DrawList::AddFaded(std::span<const Vertex> vertices, std::span<const int> indices) {
  _fadedVertices.clear();
  _fadedIndices.clear();
  for (size_t corner = 0; corner + 3 <= indices.size(); corner += 3) {
    _pieces.assign(1, {vertices[static_cast<size_t>(indices[corner])], vertices[static_cast<size_t>(indices[corner + 1])],
                       vertices[static_cast<size_t>(indices[corner + 2])]});
    // Within each piece every fade is linear in y, so colours between its corners ramp exactly.
    for (const Fade& fade : _fades) {
      for (float row : {fade.opaqueY, fade.clearY}) {
        const size_t count = _pieces.size();
        for (size_t index = 0; index < count; ++index) {
          _cut.resize(2);
          CutAlongRow(_pieces[index], row, _cut[0], _cut[1]);
          if (_cut[0].size() < 3 || _cut[1].size() < 3) continue;
          _pieces[index] = std::move(_cut[0]);
          _pieces.push_back(std::move(_cut[1]));
        }
      }
    }
    for (std::vector<Vertex>& piece : _pieces) {
      bool shows = false;
      for (Vertex& vertex : piece) {
        for (const Fade& fade : _fades) vertex.color.a *= fade.At(vertex.position.y);
        shows = shows || vertex.color.a > 0;
      }
      if (!shows) continue;
      const int base = static_cast<int>(_fadedVertices.size());
      _fadedVertices.insert(_fadedVertices.end(), piece.begin(), piece.end());
      for (int index = 1; index + 1 < static_cast<int>(piece.size()); ++index) {
        _fadedIndices.insert(_fadedIndices.end(), {base, base + index, base + index + 1});
      }
    }
  }
}

void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _batches.clear();
  _clips.clear();
  _alphas.clear();
  _fades.clear();
}

}  // namespace lorimend
