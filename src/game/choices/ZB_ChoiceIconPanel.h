#pragma once
// The icon layout of a choice: one panel with the question and exactly two illustrated options, each with its label
// and a cost badge. The choice handler uses it in place of classic buttons for a beat flagged for icons with two
// options, animates its two response roots like buttons and asks it where diamond and stat flights land.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class Button;
class Image;
class Label;
class LocalizationManager;
class Node;
class ZB_TextMotion;
struct ChoiceOption;
struct StoryClip;
struct StoryCreatorData;

// One option of the panel.
struct ResponseSlot {
  // The response as a whole: animated by the handler and reported as the clicked object.
  Ref<Node> root;
  Ref<Button> button;
  Ref<Image> choiceIcon;
  Ref<Label> choiceText;
  // The whole cost badge; off for a free option.
  Ref<Node> costBg;
  Ref<Image> skillIcon;
  Ref<Image> gemsIcon;
  // The cost number, or the free marker of a rewarded option.
  Ref<Label> costCountText;
  // May be left unset.
  Ref<Node> rvIcon;
};

class ZB_ChoiceIconPanel final : public Component {
 public:
  // The response's root and the option it shows.
  using OnPick = std::function<void(Node& responseRoot, const ChoiceOption& option)>;

  static constexpr int SUPPORTED_OPTION_COUNT = 2;
  static constexpr std::string_view FREE_KEY = "FREE";

  Ref<Label> questionText;
  std::vector<ResponseSlot> responses = std::vector<ResponseSlot>(SUPPORTED_OPTION_COUNT);

  // Flagged for icons, with exactly two options.
  static bool SupportsClip(const StoryClip* clip);
  void Setup(std::shared_ptr<const StoryClip> clip, OnPick onPick);
  // The wired roots, in slot order.
  std::vector<Node*> GetResponseRoots() const;
  void SetInteractable(bool interactable);
  // The slot's gem icon when shown, else its badge when shown, else the object itself; none for no slot.
  Node* GetGemSourceRect(Node* responseRoot) const;
  // The slot's stat icon when that response shows exactly that stat's cost; else none.
  Node* GetStatCostTarget(Node* responseRoot, std::string_view statName) const;
  // The slot whose root or button is on the object.
  const ResponseSlot* FindSlot(const Node* object) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void RefreshAllText();
  void RefreshQuestion();
  void RefreshResponseLabel(const ResponseSlot& slot, int index);
  void BuildResponse(const ResponseSlot& slot, const ChoiceOption& option, int index, const StoryCreatorData* chapter);
  void ApplyCost(const ResponseSlot& slot, const ChoiceOption& option, const StoryCreatorData* chapter);
  void PlayResponseWaves();
  void PlayWave(Label* target, float delay);
  std::string LocGet(std::string_view key) const;
  LocalizationManager* Localization();

  std::shared_ptr<const StoryClip> _clip;
  OnPick _onPick;
  Ref<LocalizationManager> _loc;
  ScopedConnection _locSubscribed;
  std::vector<ScopedConnection> _clicks;
  std::map<const Label*, Ref<ZB_TextMotion>> _textMotions;
  std::map<const Node*, std::string> _statCostByRoot;
};

}  // namespace lorimend
