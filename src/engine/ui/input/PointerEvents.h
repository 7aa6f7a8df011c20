#pragma once
// What a pointer event tells its handlers, and the handler interfaces a component inherits to take part. An event
// goes to the first node, from the one under the pointer up to the root, that has a live component handling it;
// every such component on that node receives it.

#include "engine/core/Geometry.h"

namespace lorimend {

class Node;

// Pointer ids: the mouse or first finger is the primary pointer; further fingers take further ids.
inline constexpr int PRIMARY_POINTER = 0;

struct PointerEvent {
  int pointerId = PRIMARY_POINTER;
  // World space: window pixels, origin bottom left, y up.
  Vec2 position{0, 0};
  Vec2 pressPosition{0, 0};
  // Since this pointer's previous event.
  Vec2 delta{0, 0};
  // Wheel steps; positive y scrolls towards the top of the content.
  Vec2 scroll{0, 0};
  // Under the pointer; null over nothing that takes input.
  Node* hit = nullptr;
  bool dragging = false;

  // The position in a node's own space (pivot at the origin, y up).
  Vec2 LocalPosition(const Node& node) const;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class IPointerLeaveHandler {
 public:
  virtual ~IPointerLeaveHandler() = default;
  virtual void OnPointerLeave(const PointerEvent& event) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& event) = 0;
};

// Goes to the node that received the pointer down, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& event) = 0;
};

// Down and up over the same handler, without a drag in between.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& event) = 0;
};

// At the press, to the node that would be dragged, before it knows whether a drag follows (a scroll view stops its
// inertia here).
class IInitializeDragHandler {
 public:
  virtual ~IInitializeDragHandler() = default;
  virtual void OnInitializeDrag(const PointerEvent& event) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent& event) = 0;
};

// Having one makes a node draggable: a press on it or below it that moves past the drag threshold becomes a drag,
// the press no longer clicks, and the node that received the pointer down receives its pointer up at once.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& event) = 0;
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEvent& event) = 0;
};

class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(const PointerEvent& event) = 0;
};

}  // namespace lorimend
