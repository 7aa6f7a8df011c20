#pragma once
// What the two mission pop-ups share: their progress bar with its goal markers, their texts in the player's
// language, and one pause of the game for as long as the pop-up is active.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "game/missions/MissionGoalMarkers.h"
#include "game/panels/UIPanel.h"
#include "game/state/MissionState.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Image;
class Label;
class LocalizationManager;
class Node;

class MissionPopUp : public UIPanel {
 public:
  Ref<Image> progressFill;
  Ref<Label> percentText;
  Ref<Node> milestonesRoot;
  MissionGoalMarkers::MarkerTemplate milestoneTemplate;
  std::vector<Color> goalFillColors;

  MissionPopUp();

  const std::vector<Ref<Node>>& Milestones() const { return _milestones; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  void ShowProgress(std::span<const MissionRewardTier> tiers, float percent);
  // The common text for the key, the key itself without a translation.
  std::string LocGet(std::string_view key);
  void SetLabel(Label* label, const std::string& text);

 private:
  LocalizationManager* Loc();

  std::vector<Ref<Node>> _milestones;
  Ref<LocalizationManager> _loc;
  bool _pausing = false;
};

}  // namespace lorimend
