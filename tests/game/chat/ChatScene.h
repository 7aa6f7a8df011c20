/*
 * Supplies the nodes, story data and fixture that chat tests run on. ChatScene loads an empty
 * scene with a canvas, and AddChat adds the scroll view and the spawner to it. The spawner
 * receives TestMessage as a function, and each message receives TestBadge the same way, so both
 * build a new node under the parent they are given. TestChapter, Line and NarrationBeat make the
 * story content; the actor ids passed to Line should be those of the chapter, "hero" or "rival".
 */
#pragma once
// A chat on stepped frames: a scroll view with its content column, the message spawner beside it, and a small message
// template with the three layouts and a badge template, sized so that a few messages overflow the view.

#include "engine/core/DependencyResolver.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/chat/ZB_VarBadgeView.h"
#include "story/StoryCreatorData.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lorimend::testing {

inline constexpr Vec2 CHAT_SIZE{800, 600};
// A minimum height per message. Two messages take 480 of the view's 600, and a third brings the
// column to at least 720, so it overflows.
inline constexpr float MESSAGE_HEIGHT = 240;

inline Label& TestLabel(Node& parent, const char* name) {
  Node& node = parent.AddChild(name);
  auto& label = node.Add<Label>();
  label.SetFontSize(40);
  return label;
}

inline Image& TestImage(Node& parent, const char* name) { return parent.AddChild(name).Add<Image>(); }

inline ZB_VarBadgeView& TestBadge(Node& parent) {
  // Returned inactive, so that the fields are set before the view wakes; the caller has to switch
  // it on.
  Node& root = parent.AddChild("VarBadge", false);
  root.Add<FlexLayout>(FlexDirection::Row);
  auto& view = root.Add<ZB_VarBadgeView>();
  view.backgroundImage = root.Add<Image>();
  view.nameLabel = TestLabel(root, "Name");
  view.valueLabel = TestLabel(root, "Value");
  return view;
}

inline ZB_MessageElement& TestMessage(Node& parent) {
  // Inactive for the same reason as the badge: the element must not wake before its three layouts
  // are wired.
  Node& root = parent.AddChild("Message", false);
  root.Add<FlexLayout>(FlexDirection::Column);
  // Without this minimum the height would follow the text, and the number of messages that fill
  // the view would no longer be fixed.
  root.Add<FlexItem>().SetMinSize(Vec2{0, MESSAGE_HEIGHT});
  root.Add<CanvasGroup>();
  auto& element = root.Add<ZB_MessageElement>();

  Node& player = root.AddChild("PanelPlayer");
  element.panelPlayer = player;
  element.playerName = TestLabel(player, "Name");
  Node& playerBubble = player.AddChild("TextContent");
  element.playerBubbleBG = playerBubble.Add<Image>();
  element.playerPointer = TestImage(playerBubble, "Pointer");
  element.playerText = TestLabel(playerBubble, "Text");
  element.playerActorIcon = TestImage(player, "Icon");
  // One image serves as both icon and outline, so whatever is done to one shows on the other. The
  // NPC side is built the same way.
  element.playerIconOutline = element.playerActorIcon;
  element.playerPortraitBG = TestImage(player, "Plate");

  Node& npc = root.AddChild("PanelNPC");
  element.panelNPC = npc;
  element.npcName = TestLabel(npc, "Name");
  Node& npcBubble = npc.AddChild("TextContent");
  element.npcBubbleBG = npcBubble.Add<Image>();
  element.npcPointer = TestImage(npcBubble, "Pointer");
  element.npcText = TestLabel(npcBubble, "Text");
  element.npcActorIcon = TestImage(npc, "Icon");
  element.npcIconOutline = element.npcActorIcon;
  element.npcPortraitBG = TestImage(npc, "Plate");

  Node& narration = root.AddChild("PanelNarration");
  element.panelNarration = narration;
  Node& card = narration.AddChild("BG");
  card.Add<Image>();
  element.narrationBG = card;
  element.narrationText = TestLabel(card, "Text");

  // The row starts hidden and empty; badges come from the template function below.
  Node& badges = root.AddChild("VarBadges", false);
  badges.Add<FlexLayout>(FlexDirection::Row);
  element.varBadgesParent = badges;
  element.varBadgeTemplate = TestBadge;
  return element;
}

// A chapter with a player, another speaker and three stats.
inline std::shared_ptr<StoryCreatorData> TestChapter() {
  // Only the hero is marked as the player, and only the rival sets a colour, so both the set and
  // the default case occur.
  auto chapter = std::make_shared<StoryCreatorData>();
  StoryActor hero;
  hero.id = "hero";
  hero.name = "Mara";
  hero.isPlayer = true;
  StoryActor rival;
  rival.id = "rival";
  rival.name = "Dorian";
  rival.color = "#3366CC";
  chapter->actors = {hero, rival};
  // The first entry spells out std::pair because the list takes its element type from it; the bare
  // braces after it could not be deduced alone.
  for (auto [id, name] : {std::pair{"v1", "POWER"}, {"v2", "HEAT"}, {"v3", "IMAGE"}}) {
    StoryVariable variable;
    variable.id = id;
    variable.name = name;
    chapter->variables.push_back(variable);
  }
  return chapter;
}

inline StoryClip Line(std::string id, std::string actorId, std::string text) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = ContentType::Dialogue;
  clip.actorId = std::move(actorId);
  clip.text = std::move(text);
  return clip;
}

inline StoryClip NarrationBeat(std::string id, std::string text) {
  StoryClip clip;
  // No actor id is set, since narration has no speaker.
  clip.id = std::move(id);
  clip.contentType = ContentType::Narration;
  clip.text = std::move(text);
  return clip;
}

class ChatScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene's builder is empty: the fixture adds all content itself, after loading.
    SceneManager::Get().Register("chat", [](Scene&) {});
    SceneManager::Get().LoadNow("chat");
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>();
  }

  // The chat as a scene builds it: inactive, wired, then woken.
  ZB_MessageSpawner& AddChat() {
    Node& area = canvasNode->AddChild("TextArea", false);
    area.Place({0.5f, 0.5f}, CHAT_SIZE);
    Node& view = area.AddChild("ScrollView");
    view.Stretch();
    view.Add<Image>();
    scrollView = &view.Add<ScrollView>();
    Node& content = view.AddChild("Content");
    // The anchors tie the column to the full width of the view's top edge, and the pivot at its
    // top middle makes it grow downwards. With a size delta of zero the width equals the view's,
    // while the height is left to the fitter.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    content.Add<FlexLayout>(FlexDirection::Column);
    content.Add<ContentSizeFitter>(false, true);
    scrollView->SetContent(content);
    contentNode = &content;

    Node& node = canvasNode->AddChild("MessageSpawner", false);
    auto& spawner = node.Add<ZB_MessageSpawner>();
    spawner.scrollRect = scrollView;
    spawner.contentRect = content;
    spawner.TextArea = area;
    spawner.messageTemplate = TestMessage;
    // The area wakes before the spawner, so the scroll view and its content are active when the
    // spawner starts. Both wake only after the references above are set.
    area.SetActive(true);
    node.SetActive(true);
    return spawner;
  }

  // The newest message of the history, or null when it is gone.
  static ZB_MessageElement* Newest(const ZB_MessageSpawner& spawner) {
    // The empty test comes first because back() on an empty history is undefined. The last entry
    // can also be null once its message has been destroyed.
    if (spawner.History().empty() || !spawner.History().back()) return nullptr;
    return spawner.History().back()->Get<ZB_MessageElement>();
  }

  // Valid only after AddChat, which sets scrollView.
  float Position() const { return scrollView->NormalizedPosition().y; }

  SteppedFrames frames;
  // These point to nodes that the scene owns. SetUp fills the canvas; the other two stay null
  // until AddChat.
  Node* canvasNode = nullptr;
  ScrollView* scrollView = nullptr;
  Node* contentNode = nullptr;
};

}  // namespace lorimend::testing
