#pragma once
// The hidden entry to the developer tools: a finger held on this node's area for the whole hold duration activates
// the scene objects it was given (an open button, an overlay). Lifting the finger or sliding off starts over, and one
// press activates at most once. The node needs a graphic that takes input; an invisible one will do.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"

#include <vector>

namespace lorimend {

class Node;

class DebugPanelHoldOpener final : public Component,
                                   public IPointerDownHandler,
                                   public IPointerUpHandler,
                                   public IPointerLeaveHandler {
 public:
  float holdDuration = 15;
  std::vector<Ref<Node>> targetObjects;

  bool IsHolding() const { return _isHolding; }

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;

 protected:
  void Update() override;

 private:
  void ResetHold();
  void ActivateTargets();

  bool _isHolding = false;
  float _holdTimer = 0;
};

}  // namespace lorimend
