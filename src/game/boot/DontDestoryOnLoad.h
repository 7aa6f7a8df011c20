#pragma once
// Marks its node, when created, as one that survives scene loads: the node moves to the persistent scene.

#include "engine/scene/Component.h"

namespace lorimend {

class DontDestoryOnLoad final : public Component {
 protected:
  void OnCreate() override;
};

}  // namespace lorimend
