/*
 * Hands out nodes from a free list and builds one when nothing usable is left there; _made records
 * what the pool built, so Return can tell its own nodes from others.
 */
#include "engine/scene/Pool.h"

#include <algorithm>

namespace lorimend {

NodePool::NodePool(Node& parent, Template build, size_t prewarm) : _parent(parent), _build(std::move(build)) {
  for (size_t index = 0; index < prewarm; ++index) {
    Node& node = _build(parent);
    node.SetActive(false);
    _made.emplace_back(node);
    _free.emplace_back(node);
  }
}

Node& NodePool::Take() {
  while (!_free.empty()) {
    Ref<Node> node = std::move(_free.back());
    _free.pop_back();
    // A node destroyed while it waited is dropped here, and the loop tries the next one.
    if (node && !node->IsDestroying()) {
      node->SetAsLastSibling();
      node->SetActive(true);
      return *node;
    }
  }
  // Dead references leave _made when a node is built, so MadeCount may include destroyed nodes
  // until then.
  std::erase_if(_made, [](const Ref<Node>& node) { return !node; });
  Node& node = _build(*_parent);
  node.SetActive(true);
  _made.emplace_back(node);
  return node;
}

void NodePool::Return(Node& node) {
  bool ours = std::any_of(_made.begin(), _made.end(), [&](const Ref<Node>& made) { return made.Get() == &node; });
  bool free = std::any_of(_free.begin(), _free.end(), [&](const Ref<Node>& held) { return held.Get() == &node; });
  if (!ours || free || node.IsDestroying()) return;
  node.SetActive(false);
  if (_parent && node.Parent() != _parent.Get()) node.SetParent(*_parent);
  _free.emplace_back(node);
}

}  // namespace lorimend
