#pragma once
// For the portrait chat layout, which shows one message at a time: after every frame's work it trims its container
// to the newest message, and clears everything up to and including a choice entry once one stands there. Never place
// it on a container that holds live choice buttons for the chat view: it destroys them.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace lorimend {

class Node;

class ZB_PortraitMessagePresenter : public Component {
 public:
  // Its direct children are message elements and choice entries.
  Ref<Node> messageContainer;

  // The authoring editor's reset: the container is the component's own rectangle.
  void Reset();

 protected:
  void LateUpdate() override;
};

}  // namespace lorimend
