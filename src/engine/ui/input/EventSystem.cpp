/*
 * Runs the queued input once a frame and turns it into calls on the handler interfaces of scene
 * nodes. A press hit-tests the point and picks separate drag, press and click targets by walking
 * up from the node it hit. Later moves and the release act on those stored targets, whatever then
 * lies under the pointer. The record in _pointers carries this state from event to event, while
 * the touch list is rebuilt each frame.
 */
#include "engine/ui/input/EventSystem.h"

#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/input/Raycaster.h"
#include "engine/ui/input/TextInput.h"

#include <algorithm>

namespace lorimend {
namespace {

// Inactive or disabled components are skipped. The list is complete before the caller invokes a
// handler, so one that adds or removes components does not upset this index loop.
template <typename Handler>
std::vector<Handler*> HandlersOn(const Node& node) {
  std::vector<Handler*> handlers;
  for (size_t index = 0; index < node.ComponentCount(); ++index) {
    Component& component = node.ComponentAt(index);
    if (!component.IsActiveAndEnabled()) continue;
    if (auto* handler = dynamic_cast<Handler*>(&component)) handlers.push_back(handler);
  }
  return handlers;
}

// The search starts at the given node itself. A node whose matching components are all disabled is
// passed over, so the event goes on to an ancestor.
template <typename Handler>
Node* HandlerNode(Node* from) {
  for (Node* node = from; node; node = node->Parent()) {
    if (!HandlersOn<Handler>(*node).empty()) return node;
  }
  return nullptr;
}

// A null node is a no-op, so callers pass reset targets without checking. Activity is tested again
// here because a stored target may have been switched off since the press.
template <typename Handler, typename Call>
void Send(Node* node, Call&& call) {
  if (!node || !node->ActiveInHierarchy()) return;
  for (Handler* handler : HandlersOn<Handler>(*node)) call(*handler);
}

Node* HitAt(Vec2 world) {
  Graphic* graphic = Raycaster::Topmost(world);
  return graphic ? &graphic->GetNode() : nullptr;
}

float ScaleFactorAt(const Node* node) {
  const Canvas* canvas = node ? node->GetInParent<Canvas>() : nullptr;
  return canvas ? canvas->ScaleFactor() : 1.f;
}

}  // namespace

Vec2 PointerEvent::LocalPosition(const Node& node) const { return Apply(node.WorldToLocal(), position); }

EventSystem& EventSystem::Get() {
  static EventSystem system;
  return system;
}

EventSystem::EventSystem() {
  FrameLoop::Get().AddHook(FramePhase::Input, [this] { HandleFrame(); });
}

// Keeps answering with the last position after a release, which leaves the pointer's entry in the
// map.
std::optional<Vec2> EventSystem::PointerPosition(int pointerId) const {
  auto found = _pointers.find(pointerId);
  if (found == _pointers.end()) return std::nullopt;
  return found->second.position;
}

void EventSystem::HandleFrame() {
  _touches.clear();
  _reported.clear();
  // Handlers may queue input of their own; it waits for the next frame.
  for (const std::function<void()>& input : std::exchange(_queue, {})) input();
  // A held pointer that had no touch this frame is still listed, once, as stationary.
  for (const auto& [id, pointer] : _pointers) {
    if (pointer.pressed && !_reported.contains(id)) _touches.push_back({id, TouchPhase::Stationary, pointer.position});
  }
}

// Must run before the caller stores the new position, since delta is measured from the old one:
// from (100, 200) to (103, 204) gives (3, 4).
PointerEvent EventSystem::EventFor(int pointerId, const Pointer& pointer, Vec2 world) const {
  PointerEvent event;
  event.pointerId = pointerId;
  event.position = world;
  event.pressPosition = pointer.pressPosition;
  event.delta = world - pointer.position;
  event.hit = HitAt(world);
  event.dragging = pointer.dragging;
  return event;
}

bool EventSystem::AnyPressed() const {
  return std::any_of(_pointers.begin(), _pointers.end(), [](const auto& entry) { return entry.second.pressed; });
}

// Compares the old and new chains from the hit node to the root. Moving between two buttons in one
// panel sends leave to the first and enter to the second, and nothing to the panel, which is in
// both chains. Leaves run from the innermost node outwards, enters from the outermost inwards.
void EventSystem::UpdateHover(Pointer& pointer, PointerEvent& event) {
  std::vector<Ref<Node>> now;
  for (Node* node = event.hit; node; node = node->Parent()) now.emplace_back(node);
  auto contains = [](const std::vector<Ref<Node>>& chain, const Ref<Node>& node) {
    return std::find(chain.begin(), chain.end(), node) != chain.end();
  };
  std::vector<Ref<Node>> before = std::exchange(pointer.hovered, now);
  for (const Ref<Node>& node : before) {
    if (node && !contains(now, node)) {
      Send<IPointerLeaveHandler>(node.Get(), [&](auto& handler) { handler.OnPointerLeave(event); });
    }
  }
  for (auto it = now.rbegin(); it != now.rend(); ++it) {
    if (*it && !contains(before, *it)) {
      Send<IPointerEnterHandler>(it->Get(), [&](auto& handler) { handler.OnPointerEnter(event); });
    }
  }
}

void EventSystem::HandlePress(int pointerId, Vec2 world) {
  Pointer& pointer = _pointers[pointerId];
  if (pointer.pressed) HandleRelease(pointerId, std::nullopt);  // a press we never saw end
  PointerEvent event = EventFor(pointerId, pointer, world);
  // EventFor copied the previous press position, so it is replaced here.
  event.pressPosition = world;
  pointer.position = world;
  pointer.pressPosition = world;
  UpdateHover(pointer, event);
  TextInput::PointerPressed(event.hit);
  pointer.pressed = true;
  pointer.dragging = false;
  _touches.push_back({pointerId, TouchPhase::Began, world});
  _reported.insert(pointerId);
  // At a scale factor of 1.5 the 10 units become 15 pixels.
  pointer.dragThresholdPixels = DRAG_THRESHOLD_UNITS * ScaleFactorAt(event.hit);

  // The three targets can differ: in a list that drags, a button can take the press and click
  // while the list takes the drag.
  pointer.dragTarget = HandlerNode<IDragHandler>(event.hit);
  Send<IInitializeDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnInitializeDrag(event); });
  pointer.pressTarget = HandlerNode<IPointerDownHandler>(event.hit);
  Send<IPointerDownHandler>(pointer.pressTarget.Get(), [&](auto& handler) { handler.OnPointerDown(event); });
  pointer.clickTarget = HandlerNode<IPointerClickHandler>(event.hit);
}

void EventSystem::HandleMove(int pointerId, Vec2 world) {
  Pointer& pointer = _pointers[pointerId];
  PointerEvent event = EventFor(pointerId, pointer, world);
  pointer.position = world;
  UpdateHover(pointer, event);
  if (!pointer.pressed) return;
  _touches.push_back({pointerId, TouchPhase::Moved, world});
  _reported.insert(pointerId);
  if (!pointer.dragTarget) return;

  // Distance is measured from the press, not the last move, so slow movement adds up. With a
  // threshold of 15, reaching (9, 12) from a press at (0, 0) starts the drag.
  if (!pointer.dragging && glm::length(world - pointer.pressPosition) >= pointer.dragThresholdPixels) {
    pointer.dragging = event.dragging = true;
    pointer.clickTarget.Reset();
    Send<IBeginDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnBeginDrag(event); });
    // The drag takes the press over: what was pressed lets go now, so a button under a scrolled list un-presses.
    if (pointer.pressTarget != pointer.dragTarget) {
      Send<IPointerUpHandler>(pointer.pressTarget.Get(), [&](auto& handler) { handler.OnPointerUp(event); });
      pointer.pressTarget.Reset();
    }
  }
  // The move that crosses the threshold sends both the begin and the first drag.
  if (pointer.dragging) Send<IDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnDrag(event); });
}

// Without a position the pointer is released where it last was. A pointer that is unknown or not
// pressed sends no release events.
void EventSystem::HandleRelease(int pointerId, std::optional<Vec2> world) {
  if (!_pointers.contains(pointerId)) return;
  Pointer& pointer = _pointers[pointerId];
  // The last stretch is handled as a move first, so it can still start a drag and cancel the
  // click.
  if (world && *world != pointer.position) HandleMove(pointerId, *world);
  if (!pointer.pressed) return;
  PointerEvent event = EventFor(pointerId, pointer, pointer.position);
  pointer.pressed = false;
  _touches.push_back({pointerId, TouchPhase::Ended, pointer.position});
  _reported.insert(pointerId);
  Send<IPointerUpHandler>(pointer.pressTarget.Get(), [&](auto& handler) { handler.OnPointerUp(event); });
  // Compares handler nodes, not hit nodes, so releasing over another child of the same button
  // still clicks.
  if (pointer.clickTarget && HandlerNode<IPointerClickHandler>(event.hit) == pointer.clickTarget.Get()) {
    Send<IPointerClickHandler>(pointer.clickTarget.Get(), [&](auto& handler) { handler.OnPointerClick(event); });
  }
  if (pointer.dragging) {
    Send<IEndDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnEndDrag(event); });
  }
  pointer.dragging = false;
  pointer.pressTarget.Reset();
  pointer.clickTarget.Reset();
  pointer.dragTarget.Reset();
  // A finger that lifts is over nothing any more.
  event.hit = nullptr;
  UpdateHover(pointer, event);
}

// Touches no pointer record, so the event keeps the default pointer id and a zero delta.
void EventSystem::HandleWheel(Vec2 world, Vec2 steps) {
  PointerEvent event;
  event.position = event.pressPosition = world;
  event.scroll = steps;
  event.hit = HitAt(world);
  Send<IScrollHandler>(HandlerNode<IScrollHandler>(event.hit), [&](auto& handler) { handler.OnScroll(event); });
}

}  // namespace lorimend
