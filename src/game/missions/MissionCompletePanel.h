#pragma once
// The pop-up that closes a finished mission: its name, best progress and reward goals, the diamonds its reached
// tiers paid, a button that pays them once more for a rewarded advertisement, and a claim button. The mission
// manager has paid the tiers before the panel opens; the panel only pays the double. The game is paused while it
// shows.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/missions/MissionGoalMarkers.h"
#include "game/panels/UIPanel.h"
#include "game/state/MissionState.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class Image;
class Label;
class LocalizationManager;
class Node;

class MissionCompletePanel : public UIPanel {
 public:
  static constexpr std::string_view PLACEMENT_RV = "rv_mission_double";

  // Authored and left as they are.
  Ref<Label> titleText;
  Ref<Image> gemImage;
  Ref<Image> rewardIcon;
  Ref<Image> rvIcon;

  Ref<Image> progressFill;
  Ref<Label> percentText;
  Ref<Label> subtitleText;
  Ref<Label> rewardAmountText;
  Ref<Button> rvButton;
  Ref<Label> rvAmountText;
  Ref<Button> claimButton;
  Ref<Node> milestonesRoot;
  MissionGoalMarkers::MarkerTemplate milestoneTemplate;
  std::vector<Color> goalFillColors;

  MissionCompletePanel();

  // Fills the panel that the caller has just shown, with the diamonds the mission paid.
  void Setup(std::string missionName, float percent, int gems, std::span<const MissionRewardTier> allTiers);
  // The double: a rewarded advertisement, and on its grant the same diamonds once more. Taps while the
  // advertisement is pending are ignored.
  Task<> OnRvDouble();

  int Gems() const { return _gems; }
  bool RvConsumed() const { return _rvConsumed; }
  bool RvPending() const { return _rvPending; }
  const std::vector<Ref<Node>>& Milestones() const { return _milestones; }

 protected:
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnClaimClicked();
  std::string LocGet(std::string_view key);

  std::vector<Ref<Node>> _milestones;
  int _gems = 0;
  bool _rvConsumed = false;
  bool _rvPending = false;
  bool _pausing = false;
  Ref<LocalizationManager> _loc;
  Object _rvRoutine;
};

}  // namespace lorimend
