#pragma once
// Reuses nodes built by a template. A taken node is active under the pool's parent; a returned one is deactivated
// and kept for the next taker. Returning a node twice, or one the pool did not make, is ignored.

#include "engine/scene/Node.h"

#include <functional>
#include <vector>

namespace lorimend {

class NodePool {
 public:
  using Template = std::function<Node&(Node& parent)>;

  NodePool(Node& parent, Template build, size_t prewarm = 0);

  Node& Take();
  void Return(Node& node);
  size_t FreeCount() const { return _free.size(); }
  size_t MadeCount() const { return _made.size(); }

 private:
  Ref<Node> _parent;
  Template _build;
  std::vector<Ref<Node>> _made;
  std::vector<Ref<Node>> _free;
};

}  // namespace lorimend
