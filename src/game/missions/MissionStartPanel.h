#pragma once
// The pop-up that announces a mission that has just started: its number, name and poster, its progress with one
// marker per reward goal, and a start button that closes it. The game is paused while it shows.

#include "engine/core/Object.h"
#include "game/missions/MissionPopUp.h"

#include <memory>
#include <span>
#include <string>

namespace lorimend {

class Button;
class Image;
class Label;
class Sprite;

class MissionStartPanel : public MissionPopUp {
 public:
  Ref<Label> titleText;
  Ref<Label> missionNameText;
  Ref<Image> posterImage;
  Ref<Button> startButton;

  // Fills the panel that the caller has just shown; a mission without an icon shows the authored poster.
  void Setup(const std::string& missionId, const std::string& missionName, float percent, std::shared_ptr<Sprite> icon,
             std::span<const MissionRewardTier> tiers);

 protected:
  void OnCreate() override;

 private:
  void OnStartClicked();

  // The poster the scene authored, shown again for a mission without an icon of its own.
  std::shared_ptr<Sprite> _defaultPoster;
  bool _defaultPosterTaken = false;
};

}  // namespace lorimend
