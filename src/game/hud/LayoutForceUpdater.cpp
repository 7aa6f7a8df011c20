/*
 * LateUpdate hashes the target's subtree each frame and compares the result with the last one. A
 * difference, or a mark set by OnEnable or MarkDirty, leads to one rebuild of every node in the
 * subtree.
 */
#include "game/hud/LayoutForceUpdater.h"

#include "engine/scene/Node.h"
#include "engine/ui/layout/Layout.h"

namespace lorimend {

void LayoutForceUpdater::OnEnable() {
  if (rebuildOnEnable) _dirty = true;
}

uint32_t LayoutForceUpdater::InstanceId(const Node& node) {
  auto& [ref, id] = _instanceIds[&node];
  // The Ref is empty for a new entry and also once its node is destroyed, so a new node at an old
  // address gets a fresh number.
  if (!ref) {
    ref = const_cast<Node&>(node);  // NOLINT(cppcoreguidelines-pro-type-const-cast): Ref needs no write access
    id = _nextInstanceId++;
  }
  return id;
}

// Unsigned arithmetic wraps, so deep trees cannot overflow. A root with one leaf numbered 1 gives
// 17*31+1 = 528, then 528*31+1 = 16369, then 16369*31+0 = 507439 for the childless leaf.
void LayoutForceUpdater::HashInto(const Node& node, uint32_t& hash) {
  hash = hash * HASH_FACTOR + static_cast<uint32_t>(node.ChildCount());
  for (size_t i = 0; i < node.ChildCount(); ++i) {
    const Node& child = node.Child(i);
    hash = hash * HASH_FACTOR + InstanceId(child);
    HashInto(child, hash);
  }
}

uint32_t LayoutForceUpdater::StructureHash(const Node& root) {
  // Destroyed nodes leave the table, or it would grow with every row a list ever showed.
  std::erase_if(_instanceIds, [](const auto& entry) { return !entry.second.first; });
  uint32_t hash = HASH_SEED;
  HashInto(root, hash);
  return hash;
}

void LayoutForceUpdater::Collect(Node& node) {
  _rects.push_back(&node);
  for (size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i));
}

void LayoutForceUpdater::LateUpdate() {
  Node* root = target.Get();
  // Without a target a pending mark is kept until one is set.
  if (!root) return;
  uint32_t hash = StructureHash(*root);
  if (hash != _lastChildCountHash) {
    _lastChildCountHash = hash;
    _dirty = true;
  }
  if (!_dirty) return;
  _dirty = false;
  _rects.clear();
  Collect(*root);
  // Collect lists parents before their children, so walking backwards settles child sizes before
  // the parents that depend on them.
  for (auto it = _rects.rbegin(); it != _rects.rend(); ++it) Layout::ForceRebuild(**it);
  _rects.clear();
}

}  // namespace lorimend
