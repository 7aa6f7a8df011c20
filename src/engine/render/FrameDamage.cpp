/*
 * Finds the rectangle that differs between two successive draw lists. Compare matches batches by
 * position, joins the old and new bounds of each pair that SameBatch tells apart, then keeps a
 * copy of the new list for the next call. An empty rectangle means no difference was found, while
 * no value means there was nothing to compare with, as on the first call after Forget.
 */
#include "engine/render/FrameDamage.h"

#include "engine/render/Texture.h"

#include <glm/common.hpp>

#include <algorithm>

namespace lorimend {
namespace {

bool SameVertex(const Vertex& a, const Vertex& b) {
  return a.position == b.position && a.uv == b.uv && a.color == b.color;
}

// The vertex that a batch's index at `offset` names.
const Vertex& Corner(const std::vector<Vertex>& vertices, const std::vector<int>& indices, const DrawList::Batch& batch,
                     int offset) {
  const int index = indices[static_cast<size_t>(batch.firstIndex) + static_cast<size_t>(offset)];
  return vertices[static_cast<size_t>(index)];
}

// Pixels can change behind the same pointer, so the pointer alone does not show a change.
uint64_t RevisionOf(const Texture* texture) { return texture ? texture->Revision() : 0; }

// A texture that is drawn into is redrawn by others between frames without a revision of its own.
bool DrawnInto(const Texture* texture) { return texture && texture->Format() == TextureFormat::Target; }

Rect Union(const Rect& a, const Rect& b) {
  // An empty side is left out; one at the origin would otherwise stretch the union to that corner.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  const Vec2 low = glm::min(a.Min(), b.Min()), high = glm::max(a.Max(), b.Max());
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// Where a batch can draw: around its corners, within its clip.
Rect Bounds(const DrawList::Batch& batch, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
  if (batch.indexCount == 0) return {};
  Vec2 low = Corner(vertices, indices, batch, 0).position, high = low;
  for (int offset = 1; offset < batch.indexCount; ++offset) {
    const Vec2 position = Corner(vertices, indices, batch, offset).position;
    low = glm::min(low, position);
    high = glm::max(high, position);
  }
  const Rect bounds{low.x, low.y, high.x - low.x, high.y - low.y};
  return batch.clipped ? bounds.Intersect(batch.clip) : bounds;
}

}  // namespace

void FrameDamage::Forget() { _known = false; }

std::optional<Rect> FrameDamage::Compare(const DrawList& list) {
  const auto& batches = list.Batches();
  Rect damage;
  for (size_t index = 0; _known && index < std::max(batches.size(), _batches.size()); ++index) {
    const bool wasShown = index < _batches.size(), isShown = index < batches.size();
    if (wasShown && isShown && SameBatch(_batches[index], list, batches[index])) continue;
    // A moved shape damages both the place it left and the place it now takes.
    if (wasShown) damage = Union(damage, Bounds(_batches[index].batch, _vertices, _indices));
    if (isShown) damage = Union(damage, Bounds(batches[index], list.Vertices(), list.Indices()));
  }
  const bool known = _known;
  _known = true;
  _batches.clear();
  // The revision is read now, as the same texture may have a new one by the next call.
  for (const DrawList::Batch& batch : batches) _batches.push_back({batch, RevisionOf(batch.texture)});
  _vertices = list.Vertices();
  _indices = list.Indices();
  if (!known) return std::nullopt;
  return damage;
}

bool FrameDamage::SameBatch(const ShownBatch& shown, const DrawList& list, const DrawList::Batch& batch) const {
  const DrawList::Batch& before = shown.batch;
  if (before.texture != batch.texture || shown.textureRevision != RevisionOf(batch.texture) ||
      DrawnInto(batch.texture) || before.clipped != batch.clipped || (batch.clipped && before.clip != batch.clip) ||
      before.indexCount != batch.indexCount) {
    return false;
  }
  // Compares the vertices the indices lead to, not the index numbers, which shift when an earlier
  // batch gains or loses vertices. The equal counts checked above keep each offset within both
  // batches.
  for (int offset = 0; offset < batch.indexCount; ++offset) {
    if (!SameVertex(Corner(_vertices, _indices, before, offset),
                    Corner(list.Vertices(), list.Indices(), batch, offset)))
      return false;
  }
  return true;
}

}  // namespace lorimend
