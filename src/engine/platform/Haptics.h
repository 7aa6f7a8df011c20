#pragma once
// The device's haptic presets. This desktop has no haptic device, so playing one only notes it in the log.

#include <string_view>

namespace lorimend {

enum class HapticPreset {
  Selection,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  Success,
  Warning,
  Failure,
};

std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  static void Play(HapticPreset preset);
};

}  // namespace lorimend
