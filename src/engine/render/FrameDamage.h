#pragma once
// Finds where a frame can look different from the one drawn before it, by comparing the two frames' draw lists
// batch by batch, so that a frame in which only a small thing moves redraws only the pixels around it. Everywhere
// outside the answer the same triangles blend in the same order from the same textures, so the pixels are as they
// were.

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lorimend {

class FrameDamage {
 public:
  // Where `list` can draw differently from the list last given, in world space: an empty rectangle when nowhere,
  // none when the whole frame must be drawn (the first list, and the first after Forget). Keeps `list` for the next
  // comparison.
  std::optional<Rect> Compare(const DrawList& list);
  // The next comparison answers the whole frame: what was drawn last is gone, or is to be drawn again.
  void Forget();

 private:
  struct ShownBatch {
    DrawList::Batch batch;
    uint64_t textureRevision;
  };
  bool SameBatch(const ShownBatch& shown, const DrawList& list, const DrawList::Batch& batch) const;

  bool _known = false;
  std::vector<ShownBatch> _batches;
  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
};

}  // namespace lorimend
