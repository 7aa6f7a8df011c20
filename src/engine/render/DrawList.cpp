/*
 * Builds a frame's geometry as one vertex array, one index array and batches that each name a run
 * of indices. AddTriangles is the gate: it drops what cannot be seen, has anything under a fade
 * cut into strips held in scratch vectors, then calls BatchFor to reuse or open the last batch and
 * Append to fill it, in that order. Clip, alpha and fade are stacks read at the time of each add,
 * so a push touches only what is added before its pop. CoverStart reads the finished arrays back
 * to find where drawing may begin.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lorimend {
namespace {

// Starts from the first vertex, so the span must not be empty.
Rect Bounds(std::span<const Vertex> vertices) {
  Vec2 min = vertices[0].position, max = vertices[0].position;
  for (const Vertex& vertex : vertices) {
    min = glm::min(min, vertex.position);
    max = glm::max(max, vertex.position);
  }
  return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool Covers(const Rect& outer, const Rect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y && outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

// Touching edges count as overlapping, so a shape that begins exactly where the clip ends is kept.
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
  // A corner exactly on the row goes to both sides. A strict crossing adds its cut point to both,
  // and its two ends differ in height, so the division below is never by zero. A triangle with
  // heights 0, 10 and 0 cut at 4 gives four corners below and three above.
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
  // Both differences change sign together, so the band may run either way. With opaqueY 90 and
  // clearY 100, a y of 97 gives -3 / -10, or 0.3.
  return std::clamp((y - clearY) / (opaqueY - clearY), 0.f, 1.f);
}

float DrawList::Fade::StripAt(float y) const {
  // Takes the opacity at the middle of the strip: a y of 97.4 falls in the strip from 96 to 98 and
  // is read at 97.
  return At((std::floor(y / FADE_STRIP_PIXELS) + 0.5f) * FADE_STRIP_PIXELS);
}

void DrawList::Fade::CutRows(float lowest, float highest, std::vector<float>& rows) const {
  const auto [bottom, top] = std::minmax(std::round(opaqueY), std::round(clearY));
  // No cut within a pixel of the shape's own edge: a sliver that thin would be drawn a whole row tall.
  constexpr float NEAREST_CUT = 1;
  auto add = [&](float row) {
    if (row >= lowest + NEAREST_CUT && row <= highest - NEAREST_CUT) rows.push_back(row);
  };
  add(bottom);
  for (float row = std::ceil(bottom / FADE_STRIP_PIXELS) * FADE_STRIP_PIXELS; row < top; row += FADE_STRIP_PIXELS) {
    if (row > bottom) add(row);
  }
  add(top);
}

void DrawList::PushFade(float opaqueY, float clearY) { _fades.push_back({opaqueY, clearY}); }

void DrawList::PopFade() {
  if (!_fades.empty()) _fades.pop_back();
}

void DrawList::PushClip(const Rect& worldRect) {
  // Stores the intersection itself, so a nested clip can only narrow, and a pop brings back the
  // outer one unchanged.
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
    // Only the last batch may grow, since reaching further back would change the drawing order:
    // textures A, B, A make three batches. Alpha is not compared, because Append writes it into
    // the vertices.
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
  // Both triangles share the diagonal from corner 0 to corner 2. AddFaded and CoverStart recognise
  // a quad by this pattern, equal indices at places 0 and 3 and at 2 and 4, so the three must
  // change together.
  static constexpr int QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(texture, vertices, QUAD_INDICES);
}

void DrawList::AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) {
  if (vertices.empty() || indices.empty() || Alpha() <= 0) return;
  const bool ownOpacity = texture && texture->Format() == TextureFormat::Target;
  if (!ownOpacity && std::ranges::all_of(vertices, [](const Vertex& vertex) { return vertex.color.a <= 0; })) return;
  if (const Rect* clip = Clip(); clip && (clip->Empty() || !Overlaps(*clip, Bounds(vertices)))) return;
  if (_fades.empty()) {
    BatchFor(texture);
    Append(vertices, indices, Alpha());
    return;
  }
  AddFaded(vertices, indices);
  // Everything may have faded out; returning before BatchFor keeps an empty batch out of the list.
  if (_fadedIndices.empty()) return;
  BatchFor(texture);
  Append(_fadedVertices, _fadedIndices, Alpha());
}

void DrawList::Append(std::span<const Vertex> vertices, std::span<const int> indices, float alpha) {
  // Callers number indices from their own first vertex, and base shifts them to where those
  // vertices land. The count goes to the last batch, so BatchFor must have run just before.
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
  auto at = [&](size_t corner) -> const Vertex& { return vertices[static_cast<size_t>(indices[corner])]; };
  for (size_t corner = 0; corner + 3 <= indices.size();) {
    // A quad as the list draws it, axis-aligned, is cut into quads: their edges then stay on the same pixels, and a
    // quad on whole pixels stays a copy of its texture.
    if (corner + 6 <= indices.size() && indices[corner] == indices[corner + 3] &&
        indices[corner + 2] == indices[corner + 4]) {
      const std::array<Vertex, 4> quad{at(corner), at(corner + 1), at(corner + 2), at(corner + 5)};
      if (quad[0].position.x == quad[1].position.x && quad[1].position.y == quad[2].position.y &&
          quad[2].position.x == quad[3].position.x && quad[3].position.y == quad[0].position.y) {
        AddFadedQuad(quad);
        corner += 6;
        continue;
      }
    }
    _piece.assign({at(corner), at(corner + 1), at(corner + 2)});
    corner += 3;
    auto [lowest, highest] = std::minmax({_piece[0].position.y, _piece[1].position.y, _piece[2].position.y});
    _rows.clear();
    for (const Fade& fade : _fades) fade.CutRows(lowest, highest, _rows);
    // Each fade appends its own rows, so with nested fades they can arrive out of order.
    std::sort(_rows.begin(), _rows.end());
    // From the bottom up, a strip at a time: what lies below a row is done, what lies above goes on.
    for (float row : _rows) {
      CutAlongRow(_piece, row, _below, _above);
      if (_below.size() >= 3) AddStrip(_below);
      _piece.swap(_above);
      if (_piece.size() < 3) break;
    }
    if (_piece.size() >= 3) AddStrip(_piece);
  }
}

void DrawList::AddFadedQuad(const std::array<Vertex, 4>& quad) {
  // The corners as AddQuad takes them, whichever way up the quad was given.
  const bool upright = quad[1].position.y > quad[0].position.y;
  const Vertex& bottomLeft = upright ? quad[0] : quad[1];
  const Vertex& topLeft = upright ? quad[1] : quad[0];
  const Vertex& topRight = upright ? quad[2] : quad[3];
  const Vertex& bottomRight = upright ? quad[3] : quad[2];
  const float bottom = bottomLeft.position.y, top = topLeft.position.y;
  _rows.clear();
  for (const Fade& fade : _fades) fade.CutRows(bottom, top, _rows);
  std::sort(_rows.begin(), _rows.end());
  _rows.push_back(top);
  float from = bottom;
  for (float row : _rows) {
    // Skips repeated rows and, in a quad of no height, the top as well, before the division by
    // that height.
    if (row <= from) continue;
    // Shares of the quad's height, used to carry colour and texture along its sides: in a quad
    // from 80 to 100, a strip from 90 to 95 has low 0.5 and high 0.75.
    const float low = (from - bottom) / (top - bottom), high = (row - bottom) / (top - bottom);
    _piece.assign({Between(bottomLeft, topLeft, low), Between(bottomLeft, topLeft, high),
                   Between(bottomRight, topRight, high), Between(bottomRight, topRight, low)});
    AddStrip(_piece);
    from = row;
  }
}

void DrawList::AddStrip(const std::vector<Vertex>& piece) {
  float lowest = piece[0].position.y, highest = lowest;
  for (const Vertex& vertex : piece) {
    lowest = std::min(lowest, vertex.position.y);
    highest = std::max(highest, vertex.position.y);
  }
  float shown = 1;
  for (const Fade& fade : _fades) shown *= fade.StripAt((lowest + highest) / 2);
  if (shown <= 0) return;
  const int base = static_cast<int>(_fadedVertices.size());
  for (Vertex vertex : piece) {
    vertex.color.a *= shown;
    _fadedVertices.push_back(vertex);
  }
  // Fans out from the first corner, which needs a convex piece. Four corners give 0, 1, 2 and 0,
  // 2, 3, the order AddQuad uses, so a strip of a quad can still be recognised as a quad.
  for (int index = 1; index + 1 < static_cast<int>(piece.size()); ++index) {
    _fadedIndices.insert(_fadedIndices.end(), {base, base + index, base + index + 1});
  }
}

// Empties the clip, alpha and fade stacks too, so a push left open does not reach the next frame.
void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _batches.clear();
  _clips.clear();
  _alphas.clear();
  _fades.clear();
}

std::optional<int> DrawList::CoverStart(const Rect& region) const {
  for (size_t batch = _batches.size(); batch-- > 0;) {
    const Batch& drawn = _batches[batch];
    // A video picture has no transparent pixels; any other texture may.
    if (drawn.texture && drawn.texture->Format() != TextureFormat::Yuv420) continue;
    if (drawn.clipped && !Covers(drawn.clip, region)) continue;
    // Steps by one triangle rather than two, since lone triangles may shift where a quad begins: a
    // batch of 12 indices is tried at 6, 3 and 0 from its start. A batch of fewer than six is not
    // entered.
    for (int corner = drawn.firstIndex + drawn.indexCount - 6; corner >= drawn.firstIndex; corner -= 3) {
      const auto index = [&](int offset) {
        return _indices[static_cast<size_t>(corner) + static_cast<size_t>(offset)];
      };
      const auto vertex = [&](int offset) { return _vertices[static_cast<size_t>(index(offset))]; };
      // Two triangles that share a diagonal, as a quad is listed.
      if (index(0) != index(3) || index(2) != index(4)) continue;
      const std::array<Vertex, 4> quad{vertex(0), vertex(1), vertex(2), vertex(5)};
      const bool upright = quad[0].position.x == quad[1].position.x && quad[1].position.y == quad[2].position.y &&
                           quad[2].position.x == quad[3].position.x && quad[3].position.y == quad[0].position.y;
      // These alphas already hold the group opacity and any fade.
      const bool opaque = std::ranges::all_of(quad, [](const Vertex& point) { return point.color.a >= 1; });
      if (upright && opaque && Covers(Bounds(quad), region)) return corner;
    }
  }
  return std::nullopt;
}

}  // namespace lorimend
