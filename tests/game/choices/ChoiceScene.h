/*
 * Builds plain choice widgets and story clips, and a fixture that puts them to work in a running
 * scene. The widget builders assemble node trees and wire the component fields by hand, and the
 * fixture hands the button and panel builders to the handler as its templates. A test makes a
 * clip, shows it through the handler and taps a spawned button; the handler's callback then writes
 * the picked label into a list that the test compares. Setup runs from the base fixture through
 * screen size and launch to the nodes, with the handler's node switched on last.
 */
#pragma once
// A chapter on screen for choices: the save with its currency manager, a variable system holding the chapter's
// stats, a chat column under a canvas and a choice handler whose templates build plain buttons and a plain icon
// panel, on stepped frames. Taps go through the same input path as a finger.

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/choices/ChoiceStory.h"
#include "game/choices/CostChip.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "game/state/SaveFixture.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {

inline constexpr float CHAPTER = 3;
inline constexpr Vec2 SCREEN{1080, 1920};
// Long enough for every entry and exit animation of up to four options.
inline constexpr double SETTLE_SECONDS = 2;

// The root starts inactive while its icon and value are active children, so switching the root
// alone shows or hides the whole chip.
inline CostChip& PlainChip(Node& parent) {
  Node& node = parent.AddChild("costChip", false);
  node.Add<Image>();
  auto& chip = node.Add<CostChip>();
  chip.iconImage = node.AddChild("icon").Add<Image>();
  chip.valueText = node.AddChild("value").Add<Label>();
  return chip;
}

inline ZB_ChoiceButton& PlainButton(Node& parent) {
  Node& node = parent.AddChild("choiceButton", false);
  node.Add<FlexItem>().SetHeight(140);
  node.Add<Image>();
  auto& choice = node.Add<ZB_ChoiceButton>();
  choice.button = node.Add<Button>();
  Node& label = node.AddChild("label");
  label.Stretch();
  choice.label = label.Add<Label>();
  // The badge and the rewarded icon both start hidden, so a test that finds either one active
  // knows that setting up the button turned it on.
  Node& badge = node.AddChild("gemBadge", false);
  badge.AddChild("gem").Add<Image>();
  choice.gemBadgeRoot = badge;
  choice.gemCostText = badge.AddChild("count").Add<Label>();
  choice.rvIcon = node.AddChild("rvIcon", false);
  choice.chipContainer = node.AddChild("chips");
  choice.chipTemplate = PlainChip;
  choice.runtimeChipSize = {160, 60};
  return choice;
}

inline ResponseSlot PlainSlot(Node& panel, const std::string& name, float x) {
  Node& root = panel.AddChild(name);
  root.Place({0.5f, 0.5f}, {400, 400}, {x, 0});
  root.Add<Image>();
  ResponseSlot slot;
  slot.root = root;
  slot.button = root.Add<Button>();
  slot.choiceIcon = root.AddChild("choiceIcon").Add<Image>();
  slot.choiceText = root.AddChild("choiceText").Add<Label>();
  Node& cost = root.AddChild("costBg");
  slot.costBg = cost;
  slot.skillIcon = cost.AddChild("skillIcon").Add<Image>();
  slot.gemsIcon = cost.AddChild("gemsIcon").Add<Image>();
  slot.costCountText = cost.AddChild("costCountText").Add<Label>();
  slot.rvIcon = cost.AddChild("rvIcon");
  return slot;
}

inline ZB_ChoiceIconPanel& PlainPanel(Node& parent) {
  Node& node = parent.AddChild("choiceIconPanel", false);
  node.Add<FlexItem>().SetHeight(600);
  auto& panel = node.Add<ZB_ChoiceIconPanel>();
  panel.questionText = node.AddChild("questionText").Add<Label>();
  // The centres lie 440 apart and each slot is 400 wide, which leaves a gap of 40: a tap on the
  // centre of one slot can't land on the other.
  panel.responses = {PlainSlot(node, "response0", -220), PlainSlot(node, "response1", 220)};
  return panel;
}

inline VarDelta Cost(std::string varId, float delta) { return {std::move(varId), delta}; }

inline ChoiceOption Option(std::string label, int gems = 0, std::vector<VarDelta> costs = {}, bool rv = false) {
  ChoiceOption option;
  // Copied before the label is moved from on the next line; in the other order the id would take a
  // moved-from string. Options with equal labels therefore share an id.
  option.id = label;
  option.label = std::move(label);
  option.gems = gems;
  option.varCosts = std::move(costs);
  option.isRv = rv;
  return option;
}

inline StoryClip Choice(std::string id, std::vector<ChoiceOption> options, bool withIcons = false) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = ContentType::Choice;
  clip.title = "What now?";
  clip.options = std::move(options);
  // Only a request: the handler falls back to classic buttons when the clip doesn't have exactly
  // two options or no icon template is assigned.
  clip.choicesWithIcon = withIcons;
  return clip;
}

class ChoiceScene : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    SceneManager::Get().SetScreenSize(SCREEN);
    Launch();
    Node& root = SceneManager::Get().Active()->Root();
    Node& canvas = root.AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    Node& chat = canvas.AddChild("chat");
    chat.Stretch();
    chat.Add<FlexLayout>(FlexDirection::Column).SetGap(20);
    column = &chat;

    chapter = std::make_shared<StoryCreatorData>();
    chapter->chapterId = CHAPTER;
    // Costs refer to a stat by its lower-case id, while the handler tests read its value by the
    // upper-case name. The starts of 3 and 5 are the numbers those tests work their prices
    // against.
    for (auto [id, name, start] : {std::tuple{"heat", "HEAT", 3.f}, {"trust", "TRUST", 5.f}}) {
      StoryVariable& variable = chapter->variables.emplace_back();
      variable.id = id;
      variable.name = name;
      variable.startVal = start;
    }
    Node& holder = root.AddChild("variables", false);
    variables = &holder.Add<ZB_VariableSystem>();
    holder.SetActive(true);
    variables->Initialise(*chapter);
    // The chapter is read through the fixture at each call, so changes a test makes to it after
    // setup are seen too.
    ChoiceStory::source = [this] { return ChoiceStory{CHAPTER, chapter, 0, "Dock"}; };

    // Kept inactive until the parent and both templates are assigned, so the handler is fully
    // wired by the time its node is active.
    Node& node = root.AddChild("choiceHandler", false);
    handler = &node.Add<ZB_ChoiceHandler>();
    handler->choiceParent = chat;
    handler->choiceTemplate = PlainButton;
    handler->choiceWithIconTemplate = PlainPanel;
    node.SetActive(true);
  }

  void TearDown() override {
    // The function captures this fixture but is held in a static, so left in place it would
    // outlive the object it points to.
    ChoiceStory::source = nullptr;
    SaveFixture::TearDown();
  }

  // Shows the clip and waits until its buttons have landed; every pick is written down. The clip lives on, as a
  // chapter's clips do.
  void ShowAndSettle(StoryClip clip) {
    const StoryClip& shown = clips.emplace_back(std::move(clip));
    // A null option means the choice ended without a pick, as with a clip that has no options;
    // it's noted as "none" so that tests can tell it from no callback at all.
    handler->Show(shown, [this](const ChoiceOption* option) { picks.push_back(option ? option->label : "none"); });
    frames.StepSeconds(SETTLE_SECONDS);
  }

  // World y and pointer y run in opposite directions, so the height is mirrored: a centre at world
  // y 1500 is tapped at 1920 - 1500 = 420.
  void Tap(const Node& node) {
    const Vec2 centre = node.WorldRect().Center();
    PointerInput::Tap({centre.x, SCREEN.y - centre.y});
    frames.Step(2);
  }
  void TapOption(size_t index) {
    std::vector<Node*> buttons = handler->SpawnedButtons();
    // A failed assertion leaves only this helper: the test records the failure and carries on
    // without the tap.
    ASSERT_LT(index, buttons.size());
    Tap(*buttons[index]);
  }

  CurrencyManager& Currency() { return *DependencyResolver::Resolve<CurrencyManager>(); }
  float Diamonds() { return Currency().Diamond(); }

  Node* column = nullptr;
  std::shared_ptr<StoryCreatorData> chapter;
  // The nodes own the handler and the variable system. A test that destroys the handler's node has
  // to build a new one and set this pointer again before it shows another choice.
  ZB_ChoiceHandler* handler = nullptr;
  ZB_VariableSystem* variables = nullptr;
  std::vector<std::string> picks;
  // A deque, because adding at its end leaves references to earlier clips valid; a vector could
  // move them while the handler still refers to one.
  std::deque<StoryClip> clips;
};

}  // namespace lorimend::testing
