#pragma once
// An effect the emotion effects manager copies into the scene: a template that builds the effect's subtree under a
// parent, and optionally a placed marker in the scene whose placement the copies take instead of the manager's
// anchor.

#include "engine/core/Object.h"

#include <functional>

namespace lorimend {

class Node;

struct EffectTemplate {
  std::function<Node&(Node& parent)> build;
  Ref<Node> marker;

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace lorimend
