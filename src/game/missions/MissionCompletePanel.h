#pragma once
// The pop-up that closes a finished mission: its name, best progress and reward goals, the diamonds its reached
// tiers paid, a button that pays them once more for a rewarded advertisement, and a claim button. The mission
// manager has paid the tiers before the panel opens; the panel only pays the double. The game is paused while it
// shows.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/missions/MissionPopUp.h"

#include <span>
#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Image;
class Label;
class Node;

class MissionCompletePanel : public MissionPopUp {
 public:
  static constexpr std::string_view PLACEMENT_RV = "rv_mission_double";

  // Authored and left as they are.
  Ref<Label> titleText;
  Ref<Image> gemImage;
  Ref<Image> rewardIcon;
  Ref<Image> rvIcon;

  Ref<Label> subtitleText;
  Ref<Label> rewardAmountText;
  Ref<Button> rvButton;
  Ref<Label> rvAmountText;
  // The double's button with what explains it; shown, as the button, only when there are diamonds to double.
  Ref<Node> rvOffer;
  Ref<Button> claimButton;

  // Fills the panel that the caller has just shown, with the diamonds the mission paid.
  void Setup(const std::string& missionName, float percent, int gems, std::span<const MissionRewardTier> allTiers);
  // The double: a rewarded advertisement, and on its grant the same diamonds once more. Taps while the
  // advertisement is pending are ignored, so a second tap can neither close the panel nor lose the reward. An
  // advertisement that ends after the next Setup pays what it was offered for and leaves the new offer alone.
  Task<> OnRvDouble();

  int Gems() const { return _gems; }
  bool RvConsumed() const { return _rvConsumed; }
  bool RvPending() const { return _rvPending; }

 protected:
  void OnCreate() override;

 private:
  void OnClaimClicked();
  void GrantDouble(int gems);

  int _gems = 0;
  // Counts the Setups, so an advertisement knows whether the offer it was shown for is still the panel's.
  int _offer = 0;
  bool _rvConsumed = false;
  bool _rvPending = false;
};

}  // namespace lorimend
