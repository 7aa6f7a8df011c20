#include "game/stats/ZB_LocalHudFeedbackBridge.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/FeedbackScene.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

StoryVariable Variable(std::string name) {
  StoryVariable variable;
  variable.id = name;
  variable.name = std::move(name);
  return variable;
}

// A stat widget as the HUD's template lays it out, with its icon.
ZB_VariableDisplay& Widget(Node& parent) {
  Node& root = parent.AddChild("statDisplay");
  auto& display = root.Add<ZB_VariableDisplay>();
  display.valueText = root.AddChild("valueText").Add<Label>();
  display.iconImage = root.AddChild("icon").Add<Image>();
  display.iconImage->SetSprite(testing::TestSprite("stat icon"));
  display.shakeTarget = root.AddChild("shake");
  return display;
}

class ZB_LocalHudFeedbackBridgeTest : public testing::FeedbackScene {
 protected:
  void SetUp() override {
    FeedbackScene::SetUp();
    variables = &canvas->AddChild("Variables").Add<ZB_VariableSystem>();
    Node& hudNode = canvas->AddChild("statHud");
    hud = &hudNode.Add<ZB_StatHud>();
    hud->container = hudNode;
    hud->statDisplayTemplate = [](Node& parent) -> ZB_VariableDisplay& { return Widget(parent); };
    bridge = &canvas->AddChild("Bridge").Add<ZB_LocalHudFeedbackBridge>();
    frames.Step();
  }

  void StartChapter(const std::vector<std::string>& names) {
    StoryCreatorData chapter;
    chapter.chapterId = 1;
    for (const auto& name : names) chapter.variables.push_back(Variable(name));
    variables->Initialise(chapter);
    frames.Step(2);
  }

  ZB_VariableSystem* variables = nullptr;
  ZB_StatHud* hud = nullptr;
  ZB_LocalHudFeedbackBridge* bridge = nullptr;
};

TEST_F(ZB_LocalHudFeedbackBridgeTest, AChapterWiresTheFirstThreeStatsAndTheirEmoji) {
  StartChapter({"POWER", "HEAT", "IMAGE", "CHARM"});
  for (int index = 0; index < 3; ++index) {
    auto& slot = bridge->Slot(index);
    EXPECT_EQ(slot.runtimeStatName, (std::vector<std::string>{"POWER", "HEAT", "IMAGE"})[index]);
    ASSERT_TRUE(slot.feedback);
    EXPECT_EQ(slot.feedback->emojiSpawner.Get(), bridge->LocalEmojiSpawner());
  }
  EXPECT_EQ(bridge->stat1.feedback->heatEmojiSprite->Name(), "stat icon");
  EXPECT_EQ(bridge->LocalEmojiSpawner()->spawnParent.Get(), canvas) << "the canvas that draws last";
  // The fourth has no slot, yet plays on its widget.
  EXPECT_TRUE(bridge->PlayStatFeedbackWithoutStreams("CHARM", 2));
  EXPECT_NE(ZB_VariableDisplay::FindByStat("CHARM")->GetNode().Get<UIValueChangeFeedback>(), nullptr);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, ABlankVariableLeavesItsSlotAsItWas) {
  StartChapter({"POWER", "HEAT", "IMAGE"});
  StartChapter({"IMAGE", " ", "POWER"});
  EXPECT_EQ(bridge->stat0.runtimeStatName, "IMAGE");
  EXPECT_EQ(bridge->stat1.runtimeStatName, "HEAT");
  EXPECT_EQ(bridge->stat2.runtimeStatName, "POWER");
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, AStatWithoutWidgetPlaysNothing) {
  StartChapter({"POWER"});
  EXPECT_FALSE(bridge->PlayStatFeedbackWithoutStreams("HEAT", 2));
  EXPECT_EQ(bridge->EstimateStatFeedbackDuration("HEAT", 2), 0);
  EXPECT_EQ(bridge->EstimateStatFeedbackDuration("", 2), 0);
  bridge->PlayStatFeedback("HEAT", 2);
  EXPECT_TRUE(Labels().empty());
  // The stat that has one streams its emoji from the badge, and says when the last lands.
  Node& badge = canvas->AddChild("badge");
  bridge->PlayStatFeedback("power", 2, badge);
  EXPECT_EQ(Flying().size(), 1u);
  EXPECT_FLOAT_EQ(bridge->EstimateStatFeedbackDuration("POWER", 2), 1.8f + 0.24f + 0.14f);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, TheBridgeCreatedLastIsTheInstance) {
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), bridge);
  auto& later = canvas->AddChild("Later").Add<ZB_LocalHudFeedbackBridge>();
  frames.Step();
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), &later);
  bridge->GetNode().Destroy();
  frames.Step();
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), &later);
  later.GetNode().Destroy();
  frames.Step();
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), nullptr);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, ADiamondPulsePlaysAtTheSourceAndGoesAfterItsLifetime) {
  Node& pulse = canvas->AddChild("Diamond Pulse", false);
  ParticleSettings sparks;
  sparks.looping = false;
  sparks.playOnEnable = false;
  pulse.AddChild("sparks").Add<ParticleSystem>(sparks);
  Node& source = canvas->AddChild("choice");
  source.Place({0.25f, 0.3f}, {200, 100});
  bridge->diamondPulseLifetime = 0;
  bridge->PlayDiamondPulse(&source);
  Node* played = canvas->FindChildPath(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_RUNTIME_NAME);
  ASSERT_NE(played, nullptr);
  EXPECT_NEAR(played->WorldRect().Center().x, source.WorldRect().Center().x, 0.5f);
  EXPECT_NEAR(played->WorldRect().Center().y, source.WorldRect().Center().y, 0.5f);
  EXPECT_TRUE(played->FindChildPath("sparks")->Get<ParticleSystem>()->IsPlaying());
  frames.StepSeconds(0.03);
  EXPECT_NE(canvas->FindChildPath(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_RUNTIME_NAME), nullptr);
  frames.StepSeconds(0.04);
  EXPECT_EQ(canvas->FindChildPath(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_RUNTIME_NAME), nullptr);
}

}  // namespace
}  // namespace lorimend
