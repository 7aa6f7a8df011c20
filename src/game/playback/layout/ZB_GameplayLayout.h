#pragma once
// Picks the gameplay screen's layout. The game is played in portrait only, so the portrait layout is shown and the
// landscape one hidden, when created and, unless told otherwise, each time the component is enabled.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Node;

class ZB_GameplayLayout final : public Component {
 public:
  // Authored.
  Ref<Node> portraitRoot;
  Ref<Node> landscapeRoot;
  bool reEvaluateOnEnable = true;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void Apply();
};

}  // namespace lorimend
