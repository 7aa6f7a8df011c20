#pragma once
// The one name for a haptic cue, carried by buttons, choices and effects and played through the audio manager, which
// honours the player's haptics toggle.

#include <cstdint>
#include <string_view>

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

// The cue's name as the log shows it; empty for a value outside the list.
constexpr std::string_view HapticCueName(HapticCue cue) {
  switch (cue) {
    case HapticCue::None:
      return "None";
    case HapticCue::Selection:
      return "Selection";
    case HapticCue::LightImpact:
      return "LightImpact";
    case HapticCue::MediumImpact:
      return "MediumImpact";
    case HapticCue::HeavyImpact:
      return "HeavyImpact";
    case HapticCue::RigidImpact:
      return "RigidImpact";
    case HapticCue::SoftImpact:
      return "SoftImpact";
    case HapticCue::Success:
      return "Success";
    case HapticCue::Warning:
      return "Warning";
    case HapticCue::Failure:
      return "Failure";
  }
  return {};
}

}  // namespace lorimend
