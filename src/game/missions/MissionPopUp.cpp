/*
 * Pauses the game while the pop-up is enabled and draws its progress bar, markers and localized
 * labels. OnEnable and OnDisable are paired through _pausing, so Resume follows only a Pause this
 * pop-up made.
 */
#include "game/missions/MissionPopUp.h"

#include "engine/core/DependencyResolver.h"
#include "engine/text/Label.h"
#include "game/effects/particles/MissionPanelAmbientFx.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionFillColors.h"
#include "game/missions/MissionPanelBar.h"
#include "game/state/GameManager.h"

namespace lorimend {

MissionPopUp::MissionPopUp() : goalFillColors(MissionFillColors::Defaults()) {}

void MissionPopUp::OnEnable() {
  if (_pausing) return;
  if (auto* game = DependencyResolver::Resolve<GameManager>()) {
    game->Pause();
    // Set only when a game manager was found; without one, OnDisable has nothing to resume.
    _pausing = true;
  }
}

void MissionPopUp::OnDisable() {
  // Stands before the early return, so the effect is hidden even if this pop-up paused nothing.
  MissionPanelAmbientFx::HideFor(GetNode());
  if (!_pausing) return;
  _pausing = false;
  if (auto* game = DependencyResolver::Resolve<GameManager>()) game->Resume();
}

LocalizationManager* MissionPopUp::Loc() {
  // Kept after the first successful lookup, and tried again while none is found.
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

std::string MissionPopUp::LocGet(std::string_view key) {
  if (LocalizationManager* loc = Loc()) return loc->GetCommon(key, key);
  return std::string(key);
}

void MissionPopUp::SetLabel(Label* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  if (LocalizationManager* loc = Loc()) loc->ApplyTextSettings(label, true);
}

void MissionPopUp::ShowProgress(std::span<const MissionRewardTier> tiers, float percent) {
  MissionPanelBar::Apply(progressFill.Get(), percentText.Get(), goalFillColors, tiers, percent);
  // Replaces the marker nodes on every call, so nodes taken from Milestones() earlier must not be
  // kept.
  MissionGoalMarkers::Build(_milestones, milestoneTemplate, milestonesRoot.Get(), tiers);
}

}  // namespace lorimend
