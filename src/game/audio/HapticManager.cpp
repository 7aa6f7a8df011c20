/*
 * Forwards each kind of touch to one fixed device preset and keeps no state. The player's haptics
 * toggle is not consulted here; AudioManager::PlayHaptic checks it before calling in.
 */
#include "game/audio/HapticManager.h"

#include "engine/platform/Haptics.h"

namespace lorimend {

void HapticManager::SelectionHapticTouch() { Haptics::Play(HapticPreset::Selection); }
void HapticManager::LightHapticTouch() { Haptics::Play(HapticPreset::LightImpact); }
void HapticManager::MediumHapticTouch() { Haptics::Play(HapticPreset::MediumImpact); }
void HapticManager::HeavyHapticTouch() { Haptics::Play(HapticPreset::HeavyImpact); }
void HapticManager::RigidHapticTouch() { Haptics::Play(HapticPreset::RigidImpact); }
void HapticManager::SoftHapticTouch() { Haptics::Play(HapticPreset::SoftImpact); }
void HapticManager::SuccessHapticTouch() { Haptics::Play(HapticPreset::Success); }
void HapticManager::WarningHapticTouch() { Haptics::Play(HapticPreset::Warning); }
void HapticManager::FailureHapticTouch() { Haptics::Play(HapticPreset::Failure); }
// Shares the medium impact preset, so it feels the same as MediumHapticTouch.
void HapticManager::HeartHapticTouch() { Haptics::Play(HapticPreset::MediumImpact); }
// A tap is lighter than the soft impact preset.
void HapticManager::SoftHapticTap() { Haptics::Play(HapticPreset::LightImpact); }

}  // namespace lorimend
