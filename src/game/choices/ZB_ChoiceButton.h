#pragma once
// One option of a choice beat as a classic button: its localized label, a gem badge with the diamond price, the
// rewarded-video marker and one cost chip per stat cost, skinned by the story's theme. It reveals its text when set
// up and, when tapped, plays its own feedback and reports the tap; paying and committing are the choice handler's.
// Other parts recognise choice buttons among a container's children by this component.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class CanvasGroup;
class CostChip;
class Image;
class Label;
class LocalizationManager;
class Node;
class ParticleSystem;
class ZB_TextMotion;
struct ChoiceOption;
struct StoryClip;

class ZB_ChoiceButton final : public Component {
 public:
  // The button's node and the option it shows.
  using OnPick = std::function<void(Node& clicked, const ChoiceOption& option)>;
  using ChipTemplate = std::function<CostChip&(Node& parent)>;

  static constexpr float OPTION_LABEL_REVEAL_DURATION = 0.45f;
  static constexpr float OPTION_DESC_REVEAL_DURATION = 0.35f;

  Ref<Label> label;
  Ref<Label> desc;
  Ref<Button> button;
  Ref<Node> HighLight;  // NOLINT(readability-identifier-naming): the authored name
  Ref<Node> gemBadgeRoot;
  Ref<Label> gemCostText;
  // From the button's centre.
  Vec2 runtimeGemBadgeAnchoredPosition{500, 0};
  Vec2 runtimeGemBadgeSize{0, 0};
  ChipTemplate chipTemplate;
  Ref<Node> chipContainer;
  // Only x counts; the badge, the marker and the chips stack upwards and downwards from the centre.
  Vec2 runtimeChipAnchoredPosition{0, 0};
  Vec2 runtimeChipSize{990, 264};
  // The height the stacked costs may take; a taller stack shrinks to it. 0 leaves the stack at full size.
  float runtimeCostsHeight = 0;
  Ref<Node> rvIcon;
  Vec2 runtimeRvAnchoredPosition{375, 0};
  Vec2 runtimeRvSize{66, 66};
  Ref<ParticleSystem> premiumEffect;

  // Shows option optionIndex of the choice; the clip is shared by the buttons of one choice.
  void Setup(std::shared_ptr<const StoryClip> clip, int optionIndex, OnPick onPick);
  void SetInteractable(bool interactable);
  bool IsInteractable() const;
  // Where diamonds fly when the option is paid: the badge's gem icon, else the badge; none while the badge is off.
  Node* GemSourceRect() const;
  // The icon of the chip showing that stat's cost; none for a blank name or no chip.
  Node* GetStatCostTarget(std::string_view statName) const;
  void SetAlpha(float alpha);
  // An HTML colour ("#RRGGBB" or "#RRGGBBAA"), or the fallback for an empty or invalid text.
  static Color ParseHex(std::string_view hex, const Color& fallback);

  int OptionIndex() const { return _optionIndex; }
  // The chips in use, in cost order.
  std::vector<CostChip*> ActiveChips() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  const ChoiceOption* Option() const;
  void RefreshLabels();
  void SetupGemBadge(const ChoiceOption& option);
  void SetupRv(const ChoiceOption& option);
  void SetupChips(const ChoiceOption& option);
  CostChip& AcquireChip();
  void StackCosts();
  void StyleChipValueText(CostChip& chip);
  void SetupClickHandler(const ChoiceOption& option, OnPick onPick);
  void Tapped();
  void PlayHighlightBlink();
  void PlayTextReveal();
  void PlayIntroWave();
  void PlaySelectionWave();
  void PlayWave(Label* target, Ref<ZB_TextMotion>& motion, float delay);
  void BindToTheme();
  void SyncDescriptionColorToLabel();
  static Image* FindGemIconImage(Node* root);
  LocalizationManager* Localization();

  Ref<CanvasGroup> _cg;
  Ref<CanvasGroup> _highlightCg;
  Sequence _highlightSequence;
  Sequence _textRevealSequence;
  Ref<ZB_TextMotion> _labelMotion;
  Ref<ZB_TextMotion> _descriptionMotion;
  std::shared_ptr<const StoryClip> _clip;
  int _optionIndex = -1;
  OnPick _onPick;
  Ref<LocalizationManager> _loc;
  ScopedConnection _locSubscribed;
  ScopedConnection _clicked;
  std::vector<Ref<CostChip>> _chipPool;
  // By the stat's name in lower case: names compare ignoring case.
  std::map<std::string, Ref<CostChip>> _statCostChips;
  int _activeChipCount = 0;
};

}  // namespace lorimend
