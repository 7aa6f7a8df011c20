#pragma once
// Raw input as the window reports it, for the ui layer to turn into taps, drags and typing. Positions are window
// pixels from the top left; the playtest driver feeds the same signals, so scripted input takes the finger's path.
// Only the mouse's primary button presses; the mouse moves with its button up as well as down, a finger only
// between its press and its release.

#include "engine/core/Geometry.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <string>

namespace lorimend {

enum class PointerPhase { Press, Move, Release, Wheel };

struct WindowPointerEvent {
  // The mouse is MOUSE_POINTER; each finger keeps its own id from press to release.
  static constexpr int64_t MOUSE_POINTER = -1;

  PointerPhase phase = PointerPhase::Press;
  int64_t pointer = MOUSE_POINTER;
  Vec2 position{0, 0};
  // Wheel steps, x to the right and y away from the user; zero for other phases.
  Vec2 wheel{0, 0};
  bool touch = false;

  // The position in the scene's world space, which has y up from the bottom of the screen.
  Vec2 WorldPosition() const;
};

// The keys that edit text; other keys are not reported.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, SelectAll, Paste };

struct KeyEvent {
  Key key = Key::Enter;
  bool shift = false;
};

class InputEvents {
 public:
  static InputEvents& Get();

  // Emitted on the main thread, in the order the events happened.
  Signal<const WindowPointerEvent&> Pointer;
  // Committed text, UTF-8.
  Signal<const std::string&> Text;
  Signal<const KeyEvent&> KeyDown;

 private:
  InputEvents() = default;
};

}  // namespace lorimend
