#pragma once
// Thin wrappers over the device's haptic presets, one per kind of touch the game plays. The audio manager maps each
// haptic cue to one of them; the heart touch and the soft tap are for direct use.

namespace lorimend {

class HapticManager {
 public:
  static void SelectionHapticTouch();
  static void LightHapticTouch();
  static void MediumHapticTouch();
  static void HeavyHapticTouch();
  static void RigidHapticTouch();
  static void SoftHapticTouch();
  static void SuccessHapticTouch();
  static void WarningHapticTouch();
  static void FailureHapticTouch();
  static void HeartHapticTouch();
  static void SoftHapticTap();
};

}  // namespace lorimend
