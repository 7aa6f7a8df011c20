#pragma once
// The one way a button plays its haptic cue. A button whose click effect already plays sound and haptic is left to
// it; every call writes one log line naming the button by its path, so a stray buzz can be traced to its source.

#include "game/audio/HapticCue.h"

#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Node;

class ButtonHaptics {
 public:
  static constexpr std::string_view UNKNOWN_SOURCE = "unknown";

  // Without a source the path reads "unknown".
  static void Play(HapticCue cue, const Button* sourceButton = nullptr);

  // The node's name after all its ancestors' names, joined with "/".
  static std::string SourcePath(const Node* node);
  static std::string_view CueName(HapticCue cue);
};

}  // namespace lorimend
