#pragma once
// The one way pointer input enters the program: the window's mouse and touch events and the playtest driver's taps
// both call these, in window pixels from the top left. Input is queued and handled in order at the start of the
// next frame, so a tap (a press and a release at once) behaves as a very quick finger.

#include "engine/core/Geometry.h"
#include "engine/ui/input/PointerEvents.h"

#include <vector>

namespace lorimend {

enum class TouchPhase { Began, Moved, Stationary, Ended };

// A pointer as effects see it in one frame; the position is in world space (window pixels, origin bottom left).
struct Touch {
  int pointerId;
  TouchPhase phase;
  Vec2 position;
};

class PointerInput {
 public:
  static void Press(Vec2 windowPixels, int pointerId = PRIMARY_POINTER);
  static void Move(Vec2 windowPixels, int pointerId = PRIMARY_POINTER);
  // Where the pointer was last, or at a position of its own.
  static void Release(int pointerId = PRIMARY_POINTER);
  static void Release(Vec2 windowPixels, int pointerId = PRIMARY_POINTER);
  static void Tap(Vec2 windowPixels, int pointerId = PRIMARY_POINTER);
  // Wheel steps over a point; positive y scrolls towards the top of the content.
  static void Wheel(Vec2 windowPixels, Vec2 steps);

  // This frame's pointer events in the order they happened, then every pointer that is held and did not move.
  static const std::vector<Touch>& Touches();
  // Whether a raycast target of the interface lies under this pointer (false for a pointer never seen).
  static bool IsPointerOverInterface(int pointerId = PRIMARY_POINTER);
  static bool IsOverInterface(Vec2 windowPixels);

  static Vec2 ToWorld(Vec2 windowPixels);
};

}  // namespace lorimend
