#pragma once
// Puts a choice beat on screen, lets the player pick one option, collects its price and hands the option back to the
// story. A price is one of a watched rewarded ad, diamonds, stat points or nothing, and is settled before the pick
// commits, in a fixed order: a rewarded option needs only a granted ad; otherwise the diamond balance is tested,
// then every positive stat cost in list order, then the stats are deducted and the diamonds spent. Only then is the
// pick reported and the exit animation played, and the story receives the option when it ends. Classic choices show
// one button per option; a beat flagged for icons with two options shows the icon panel. The handler also numbers
// the choices of a chapter for analytics. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ChoiceClickFxSpawner;
class Node;
class ZB_ChoiceButton;
class ZB_ChoiceIconPanel;
struct ChoiceOption;
struct StoryClip;
struct StoryCreatorData;

class ZB_ChoiceHandler final : public Component {
 public:
  // The picked option, an entry of the clip given to Show; none for a choice that has no options.
  using OnPicked = std::function<void(const ChoiceOption* option)>;
  using ButtonTemplate = std::function<ZB_ChoiceButton&(Node& parent)>;
  using IconPanelTemplate = std::function<ZB_ChoiceIconPanel&(Node& parent)>;

  static constexpr float SELECTED_CHOICE_HOLD_SCALE = 1.08f;
  static constexpr std::string_view RV_PLACEMENT = "rv_choice_unlock";
  static constexpr std::string_view GEM_SPEND_SOURCE = "premium_choice";

  ButtonTemplate choiceTemplate;
  IconPanelTemplate choiceWithIconTemplate;
  // Parent of every button and panel the handler makes, which it owns.
  Ref<Node> choiceParent;
  // Bursts played as each button pops in, both optional: the reference burst for most options, and one at the button
  // itself for an option priced in diamonds.
  Ref<ChoiceClickFxSpawner> choiceClickFxSpawner;
  Ref<ChoiceClickFxSpawner> premiumChoiceClickFxSpawner;
  float iconSelectedPopDuration = 0.45f;
  // 0.18 is +18 %; 0 or less: no punch.
  float iconSelectedPopScale = 0.18f;
  int iconSelectedPopVibrato = 6;
  float iconSelectedPopElasticity = 0.7f;
  // Degrees about the view axis; 0 or less: no wiggle.
  float iconSelectedWiggleAngle = 10;
  int iconSelectedWiggleVibrato = 8;
  float iconSelectedWiggleElasticity = 0.8f;
  float iconExitShrinkDelay = 0.12f;
  float iconExitShrinkDuration = 0.3f;
  Easing iconExitShrinkEase = InBack{};
  float iconExitDisableDelay = 0.05f;
  float iconExitHold = 0.15f;

  // Shows the clip's options; onPicked runs at most once, with the picked option, when the exit animation ends. The
  // clip must outlive the choice on screen: HardClear or the next Show ends it.
  void Show(const StoryClip& clip, OnPicked onPicked);
  // Ends the choice on screen without a pick and removes everything under the parent, a kept pick included.
  void HardClear();
  // Ends the choice on screen without a pick and removes only what it put there: the rest of the parent (the chat's
  // messages, a kept pick) stays.
  void Withdraw();
  void DisableAllButtons();

  // The chapter's count of the choice on screen, as reported with its pick.
  int CurrentChoiceIndex() const { return _currentChoiceIndex; }
  // Buttons, or the panel's response roots, of the choice on screen.
  std::vector<Node*> SpawnedButtons() const;
  ZB_ChoiceIconPanel* IconPanel() const { return _iconPanel.Get(); }
  // Where the diamonds of a pick fly from: the button's gem icon, else the panel's, else the clicked object.
  Node* ResolveDiamondFeedbackSource(Node* clicked) const;
  // Where a stat cost of a pick flies to: the button's chip for the stat, else the panel's icon, else the clicked
  // object.
  Node* ResolveStatCostFeedbackTarget(std::string_view name, Node* clicked) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEpisodeStartedHandler(float chapter);
  void ClearButtons();
  void ShowWithIcons(const StoryClip& clip);
  void PrepareButtonForEntry(Node& object);
  static void SetInteractableFor(Node& object, bool interactable);
  void SetButtonsInteractable(bool interactable);
  void PlayEntrySequence();
  void SpawnEntryBurst(size_t index);
  // Started by a tap and awaited by nobody.
  Task<> HandleChoiceSelected(Ref<Node> clicked, int optionIndex, uint64_t showId);
  // The copy of a choice that its buttons show: a rewarded option shows only its ad, and an option already paid for
  // in this chapter shows no price.
  static std::shared_ptr<const StoryClip> PricedCopy(const StoryClip& clip);
  // Takes the shown price and keeps the option as paid, in one commit; false, with nothing charged, when a stat is
  // short.
  bool Pay(const ChoiceOption& price, int optionIndex, Node* clicked);
  // False, with nothing charged, when a stat is short. Each stat paid flies from its HUD widget to the clicked button.
  bool PayStatCosts(const ChoiceOption& option, Node* clicked);
  // The not-enough-stats panel for the first stat the option lacks.
  void OfferStatRemedy(const std::string& stat, int current, int required);
  // The diamonds fly from the counter to the clicked button's gem.
  void PayDiamonds(const ChoiceOption& option, Node* clicked);
  // A sparkle at the picked button as its diamonds leave.
  static void PlayLocalDiamondPulse(Node* source);
  void PreviewLocalHudStatCost(std::string_view name, int signedDelta, Node* clicked) const;
  void CommitSelection(Node* clicked, const ChoiceOption* option, int optionNumber);
  void PlayExitSequence(Node* clicked, const ChoiceOption* option);
  void PlayIconExitSequence(Node* clicked, const ChoiceOption* option);
  void CleanupAfterSelection(Node* keep);
  std::string RvUnlockKey(int optionIndex) const;
  const ChoiceOption* OptionAt(int optionIndex) const;
  // For a choice that cannot be picked: the story goes on a frame later, as if nothing had been picked.
  Task<> PassWithoutPick(uint64_t showId);

  std::vector<Ref<Node>> _spawnedButtons;
  Sequence _entrySequence;
  Sequence _exitSequence;
  Ref<Node> _spawnedPanel;
  Ref<ZB_ChoiceIconPanel> _iconPanel;
  int _choiceCounter = 0;
  float _lastTrackedEpisode = -1;
  int _currentChoiceIndex = 0;
  // The choice on screen: the story's clip, the copy its buttons show, and the chapter kept alive meanwhile.
  const StoryClip* _clip = nullptr;
  std::shared_ptr<const StoryClip> _shownClip;
  std::shared_ptr<const StoryCreatorData> _chapter;
  // The chapter number the shown choice belongs to; a late rewarded unlock is kept for that chapter only.
  float _shownChapter = 0;
  OnPicked _onPicked;
  // Each Show, HardClear and Withdraw starts a new one, so that what a tap started for an earlier choice stops short.
  uint64_t _showId = 0;
  bool _selecting = false;
  // Rewarded unlocks earned after their choice had gone, by beat and option, honoured when it is shown again.
  std::set<std::string, std::less<>> _grantedRvUnlocks;
  ScopedConnection _episodeStarted;
};

}  // namespace lorimend
