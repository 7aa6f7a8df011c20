#pragma once
// The one name for a haptic cue, carried by buttons, choices and effects and played through the audio manager, which
// honours the player's haptics toggle.

#include <cstdint>

namespace lorimend {

enum class HapticCue : int32_t {
  None = 0,
  Selection = 1,
  LightImpact = 2,
  MediumImpact = 3,
  HeavyImpact = 4,
  RigidImpact = 5,
  SoftImpact = 6,
  Success = 7,
  Warning = 8,
  Failure = 9,
};

}  // namespace lorimend
