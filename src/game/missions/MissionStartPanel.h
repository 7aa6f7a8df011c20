#pragma once
// The pop-up that announces a mission that has just started: its number, name and poster, its progress with one
// marker per reward goal, and a start button that closes it. The game is paused while it shows.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "game/missions/MissionGoalMarkers.h"
#include "game/panels/UIPanel.h"
#include "game/state/MissionState.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lorimend {

class Button;
class Image;
class Label;
class Node;
class Sprite;

class MissionStartPanel : public UIPanel {
 public:
  Ref<Label> titleText;
  Ref<Label> missionNameText;
  Ref<Image> posterImage;
  Ref<Image> progressFill;
  Ref<Label> percentText;
  Ref<Button> startButton;
  Ref<Node> milestonesRoot;
  MissionGoalMarkers::MarkerTemplate milestoneTemplate;
  std::vector<Color> goalFillColors;

  MissionStartPanel();

  // Fills the panel that the caller has just shown; a mission without an icon shows the authored poster.
  void Setup(std::string missionId, std::string missionName, float percent, std::shared_ptr<Sprite> icon,
             std::span<const MissionRewardTier> tiers);
  const std::vector<Ref<Node>>& Milestones() const { return _milestones; }

 protected:
  void OnCreate() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void OnStartClicked();

  std::vector<Ref<Node>> _milestones;
  // The poster the scene authored, shown again for a mission without an icon of its own.
  std::shared_ptr<Sprite> _defaultPoster;
  bool _defaultPosterTaken = false;
  bool _pausing = false;
};

}  // namespace lorimend
