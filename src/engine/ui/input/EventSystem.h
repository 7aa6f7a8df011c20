#pragma once
// Turns the queued pointer input into interface events, once a frame in the input phase: hover enter and leave,
// down, up, click, drag (past a threshold that is the same on every screen) and scroll, each sent to the first node
// up the tree that handles it. It remembers, for each pointer, what it pressed and what it drags.

#include "engine/core/Object.h"
#include "engine/ui/input/PointerInput.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace lorimend {

class EventSystem {
 public:
  // In units of the 1080x1920 reference canvas, so that the same finger travel starts a drag on any screen.
  static constexpr float DRAG_THRESHOLD_UNITS = 10;

  static EventSystem& Get();

  const std::vector<Touch>& Touches() const { return _touches; }
  std::optional<Vec2> PointerPosition(int pointerId) const;
  // Whether any pointer is down now (between its press and its release).
  bool AnyPressed() const;

  // Input waits here for the next input phase, pointer and text input alike, and is handled in the order it came.
  void Enqueue(std::function<void()> input) { _queue.push_back(std::move(input)); }

 private:
  friend class PointerInput;

  struct Pointer {
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    bool pressed = false;
    bool dragging = false;
    float dragThresholdPixels = DRAG_THRESHOLD_UNITS;
    std::vector<Ref<Node>> hovered;  // the node under the pointer and its ancestors
    Ref<Node> pressTarget;
    Ref<Node> clickTarget;
    Ref<Node> dragTarget;
  };

  EventSystem();
  void HandleFrame();
  void HandlePress(int pointerId, Vec2 world);
  void HandleMove(int pointerId, Vec2 world);
  void HandleRelease(int pointerId, std::optional<Vec2> world);
  void HandleWheel(Vec2 world, Vec2 steps);
  void UpdateHover(Pointer& pointer, PointerEvent& event);
  PointerEvent EventFor(int pointerId, const Pointer& pointer, Vec2 world) const;

  std::vector<std::function<void()>> _queue;
  std::map<int, Pointer> _pointers;
  std::vector<Touch> _touches;
  std::set<int> _reported;  // pointers with a touch this frame
};

}  // namespace lorimend
