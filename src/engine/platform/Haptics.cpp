/*
 * Playing a preset looks up its name and writes one log line.
 */
#include "engine/platform/Haptics.h"

#include "engine/core/Log.h"

namespace lorimend {

// The switch has no default case, so a compiler that checks enum switches can point out a new
// preset without a name. A value outside the enum reaches "Unknown" at the end.
std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Selection:
      return "Selection";
    case HapticPreset::LightImpact:
      return "LightImpact";
    case HapticPreset::MediumImpact:
      return "MediumImpact";
    case HapticPreset::HeavyImpact:
      return "HeavyImpact";
    case HapticPreset::RigidImpact:
      return "RigidImpact";
    case HapticPreset::SoftImpact:
      return "SoftImpact";
    case HapticPreset::Success:
      return "Success";
    case HapticPreset::Warning:
      return "Warning";
    case HapticPreset::Failure:
      return "Failure";
  }
  return "Unknown";
}

void Haptics::Play(HapticPreset preset) {
  Log::Info("[Haptics] preset {} (no haptic device)", HapticPresetName(preset));
}

}  // namespace lorimend
