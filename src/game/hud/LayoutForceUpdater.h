#pragma once
// Lays a subtree out again at once, deepest first, whenever its structure changes: a child added, removed or
// replaced anywhere below the target, which the layout's own dirty marks do not always reach in the same frame.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lorimend {

class Node;

class LayoutForceUpdater : public Component {
 public:
  Ref<Node> target;
  bool rebuildOnEnable = true;

  // Forces a rebuild in the next late frame.
  void MarkDirty() { _dirty = true; }
  bool IsDirty() const { return _dirty; }
  // The structure of the subtree: child counts and which nodes they are, in order.
  uint32_t StructureHash(const Node& root);
  // The nodes that hold a number; those destroyed are dropped at the next hash.
  size_t TrackedNodeCount() const { return _instanceIds.size(); }

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  static constexpr uint32_t HASH_SEED = 17;
  static constexpr uint32_t HASH_FACTOR = 31;

  void HashInto(const Node& node, uint32_t& hash);
  // A number for each node seen, never given to another node, also one that reuses a destroyed node's memory.
  uint32_t InstanceId(const Node& node);
  void Collect(Node& node);

  std::vector<Node*> _rects;
  uint32_t _lastChildCountHash = 0;
  bool _dirty = false;
  std::unordered_map<const Node*, std::pair<Ref<Node>, uint32_t>> _instanceIds;
  uint32_t _nextInstanceId = 1;
};

}  // namespace lorimend
