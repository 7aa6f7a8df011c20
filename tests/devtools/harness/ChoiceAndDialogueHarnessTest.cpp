/*
 * Exercises two developer benches on a UI canvas: one animates picks on a choice icon panel, the
 * other spawns three sample chat messages. The fixtures add a bench to an inactive node, fill in
 * its fields and then activate the node, so the bench does not run half configured. Time moves on
 * through the stepped frames, which lets the tests look at an animation or a typing text between
 * two known moments.
 */
#include "devtools/harness/ChoiceIconContainmentTestHarness.h"
#include "devtools/harness/ZB_DialogueVisualTestHarness.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/chat/ChatScene.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "story/StoryCreatorData.h"
#include "testing/UiScene.h"

#include <vector>

#include <gtest/gtest.h>

namespace lorimend {
namespace {

class ChoiceIconHarnessTest : public testing::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    Node& panelNode = canvasNode->AddChild("choiceIconPanel");
    panel = &panelNode.Add<ZB_ChoiceIconPanel>();
    // The slots exist already in the panel's own array; the loop gives each one a node and a
    // button, as nothing else builds them here.
    for (size_t index = 0; index < panel->responses.size(); ++index) {
      Node& root = panelNode.AddChild("response" + std::to_string(index));
      panel->responses[index].root = &root;
      panel->responses[index].button = &root.Add<Button>();
    }
    // What the panel itself wires when it shows a choice.
    ButtonAt(0).Clicked.Connect(*panel, [this] { ++panelPicks; });
    Node& benchNode = canvasNode->AddChild("bench", false);
    auto& harness = benchNode.Add<ChoiceIconContainmentTestHarness>();
    // The null entry checks that the bench passes over an empty place in its list.
    harness.panels = {panel, nullptr};
    benchNode.SetActive(true);
    frames.Step();
  }
  Button& ButtonAt(size_t index) { return *panel->responses[index].button; }
  Node& Root(size_t index) { return *panel->responses[index].root; }

  ZB_ChoiceIconPanel* panel = nullptr;
  int panelPicks = 0;
};

TEST_F(ChoiceIconHarnessTest, APickShrinksTheOtherSlotsAwayAndPunchesThePickedOneAgainEachTime) {
  ButtonAt(0).Clicked.Emit();
  // The panel's own handler is connected to this button, yet it must not run: the bench has taken
  // the button over.
  EXPECT_EQ(panelPicks, 0);
  // Long enough for the whole animation, so the checks below see its end: the other slot at scale
  // 0 and inactive, the picked one back at 1.
  frames.StepSeconds(0.6);
  EXPECT_FALSE(Root(1).ActiveSelf());
  EXPECT_EQ(Root(1).Scale(), Vec2(0));
  EXPECT_EQ(Root(0).Scale(), Vec2(1));

  // The second pick starts with slot 1 already hidden. After 0.1 seconds slot 0 is in the middle
  // of its punch and slot 1 must not have come back; 0.5 seconds later slot 0 has settled at 1
  // again.
  ButtonAt(0).Clicked.Emit();
  frames.StepSeconds(0.1);
  EXPECT_NE(Root(0).Scale(), Vec2(1));
  EXPECT_FALSE(Root(1).ActiveSelf());
  frames.StepSeconds(0.5);
  EXPECT_EQ(Root(0).Scale(), Vec2(1));
  EXPECT_EQ(Root(1).Scale(), Vec2(0));
}

class DialogueHarnessTest : public testing::UiScene {
 protected:
  // A chapter of a player and one other actor without a portrait.
  static std::shared_ptr<StoryCreatorData> Chapter() {
    auto chapter = std::make_shared<StoryCreatorData>();
    StoryActor player;
    player.id = "elias";
    player.name = "Elias";
    player.isPlayer = true;
    StoryActor other;
    other.id = "mara";
    other.name = "Mara";
    chapter->actors = {player, other};
    return chapter;
  }
  void Run(std::shared_ptr<StoryCreatorData> chapter) {
    Node& node = canvasNode->AddChild("bench", false);
    auto& harness = node.Add<ZB_DialogueVisualTestHarness>();
    harness.storyData = std::move(chapter);
    harness.contentRoot = canvasNode;
    harness.messageTemplate = [this](Node&) -> ZB_MessageElement& {
      // Counted before the throw, so the attempt is on record even if the exception is caught on
      // the way. The throw also spares the lambda from returning a message that does not exist.
      ++spawned;
      throw std::runtime_error("no message may be spawned");
    };
    node.SetActive(true);
    // Several frames, so that a spawn that comes late would be counted too.
    frames.Step(3);
  }
  int spawned = 0;
};

TEST_F(DialogueHarnessTest, WithoutAnActorWhoHasAPortraitNothingIsSpawned) {
  Run(Chapter());
  EXPECT_EQ(spawned, 0);
}

// The player's line, the other actor's reply and a narration card, each through the template, all fully typed one
// frame after they were spawned.
TEST_F(DialogueHarnessTest, SpawnsTheThreeMessagesAndRevealsThemAFrameLater) {
  std::shared_ptr<StoryCreatorData> chapter = Chapter();
  // The other actor alone gets a portrait, a bare 2 by 2 texture. That is enough for the bench to
  // run, and the player's line is expected although the player has none.
  chapter->actors[1].portrait = Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2));
  Node& node = canvasNode->AddChild("bench", false);
  auto& harness = node.Add<ZB_DialogueVisualTestHarness>();
  harness.storyData = chapter;
  harness.contentRoot = canvasNode;
  std::vector<ZB_MessageElement*> messages;
  harness.messageTemplate = [&messages](Node& parent) -> ZB_MessageElement& {
    // Keeps a pointer to each message in the order of spawning, which the table below relies on,
    // and returns the message itself to the bench.
    return *messages.emplace_back(&testing::TestMessage(parent));
  };
  node.SetActive(true);
  frames.Step();
  // Must stop the test on another count, as the loop below uses the message index for a table of
  // three entries.
  ASSERT_EQ(messages.size(), 3u);

  struct Expected {
    const char* id;
    ContentType kind;
    std::string text;
    // A pointer to member names the label that should carry the text, so one loop can check the
    // player's, the other actor's and the narration label.
    Ref<Label> ZB_MessageElement::* label;
  };
  const Expected expected[] = {
      {"dialogue-visual-test-elias", ContentType::Dialogue, ZB_DialogueVisualTestHarness::PLAYER_LINE,
       &ZB_MessageElement::playerText},
      {"dialogue-visual-test-mara", ContentType::Dialogue, ZB_DialogueVisualTestHarness::ReplyTo(chapter->actors[0]),
       &ZB_MessageElement::npcText},
      {"narration-visual-test", ContentType::Narration, ZB_DialogueVisualTestHarness::NARRATION_LINE,
       &ZB_MessageElement::narrationText},
  };
  // The visible count is a limit that may lie above the text's length, so reaching the length is
  // enough to be fully shown.
  auto revealed = [](Label& label) { return label.MaxVisibleCharacters() >= label.CharacterCount(); };
  std::vector<Label*> labels;
  for (size_t index = 0; index < messages.size(); ++index) {
    SCOPED_TRACE(expected[index].id);
    const ZB_MessageElement& message = *messages[index];
    ASSERT_TRUE(message.Clip());
    EXPECT_EQ(message.Clip()->id, expected[index].id);
    EXPECT_EQ(message.Clip()->contentType, expected[index].kind);
    // The member access binds after the index and the dot, so this reads the table's label pointer
    // first and then applies it to the message.
    Label* label = (message.*expected[index].label).Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->PlainText(), expected[index].text);
    // In the frame of the spawn the text is still being typed. The labels are kept so that the
    // same ones can be checked after one more frame.
    EXPECT_FALSE(revealed(*label)) << "typed out at once";
    labels.push_back(label);
  }
  frames.Step();
  for (Label* label : labels) EXPECT_TRUE(revealed(*label)) << label->PlainText();
}

TEST_F(DialogueHarnessTest, TheReplyCallsThePlayersCharacterByName) {
  StoryActor player;
  player.name = "Elias";
  std::string reply = ZB_DialogueVisualTestHarness::ReplyTo(player);
  EXPECT_TRUE(reply.starts_with("Elias, "));
  // The length is counted in bytes and must lie between 80 and 100. The name is part of it:
  // "Elias, " alone takes 7.
  EXPECT_NEAR(static_cast<double>(reply.size()), 90, 10);
}

}  // namespace
}  // namespace lorimend
