/*
 * Checks the bridge that joins stat widgets and the diamond counter to floating labels, flying
 * emoji and the diamond pulse. The fixture puts a variable system, a HUD and the bridge on one
 * canvas. Starting a chapter drives the chain: the variable system announces it, the HUD spawns a
 * widget for each named stat, and the bridge fills its slots from those widgets. Tests of stat
 * feedback therefore start a chapter first, while the pulse tests only place their own nodes on
 * the canvas.
 */
#include "game/stats/ZB_LocalHudFeedbackBridge.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "game/effects/feedback/FeedbackScene.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

// Id and name hold the same text. The id is copied before name is moved from; the other way round
// it could end up empty.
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
    // The base comes first because it provides the canvas that everything below is attached to.
    FeedbackScene::SetUp();
    variables = &canvas->AddChild("Variables").Add<ZB_VariableSystem>();
    Node& hudNode = canvas->AddChild("statHud");
    hud = &hudNode.Add<ZB_StatHud>();
    hud->container = hudNode;
    // The return type is spelled out because a lambda without it would deduce a plain value and
    // try to copy the widget instead of handing back the one in the scene.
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
  // Four stats meet three slots: POWER, HEAT and IMAGE take them in the chapter's order and CHARM
  // is one too many.
  StartChapter({"POWER", "HEAT", "IMAGE", "CHARM"});
  for (int index = 0; index < 3; ++index) {
    auto& slot = bridge->Slot(index);
    EXPECT_EQ(slot.runtimeStatName, (std::vector<std::string>{"POWER", "HEAT", "IMAGE"})[index]);
    ASSERT_TRUE(slot.feedback);
    EXPECT_EQ(slot.feedback->emojiSpawner.Get(), bridge->LocalEmojiSpawner());
  }
  // stat1 is the HEAT slot, and its emoji is the sprite that Widget put on the stat's own icon.
  EXPECT_EQ(bridge->stat1.feedback->heatEmojiSprite->Name(), "stat icon");
  EXPECT_EQ(bridge->LocalEmojiSpawner()->spawnParent.Get(), canvas) << "the canvas that draws last";
  // The fourth has no slot, yet plays on its widget.
  EXPECT_TRUE(bridge->PlayStatFeedbackWithoutStreams("CHARM", 2));
  EXPECT_NE(ZB_VariableDisplay::FindByStat("CHARM")->GetNode().Get<UIValueChangeFeedback>(), nullptr);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, ABlankVariableLeavesItsSlotAsItWas) {
  StartChapter({"POWER", "HEAT", "IMAGE"});
  // The blank name still uses up its position. POWER is not moved forward into the second slot,
  // which keeps HEAT from the chapter before, but goes to the third.
  StartChapter({"IMAGE", " ", "POWER"});
  EXPECT_EQ(bridge->stat0.runtimeStatName, "IMAGE");
  EXPECT_EQ(bridge->stat1.runtimeStatName, "HEAT");
  EXPECT_EQ(bridge->stat2.runtimeStatName, "POWER");
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, AStatWithoutWidgetPlaysNothing) {
  // Only POWER gets a widget, so HEAT has nowhere to play. Each call must then answer with
  // nothing: false, a duration of 0 and no label.
  StartChapter({"POWER"});
  EXPECT_FALSE(bridge->PlayStatFeedbackWithoutStreams("HEAT", 2));
  EXPECT_EQ(bridge->EstimateStatFeedbackDuration("HEAT", 2), 0);
  EXPECT_EQ(bridge->EstimateStatFeedbackDuration("", 2), 0);
  bridge->PlayStatFeedback("HEAT", 2);
  EXPECT_TRUE(Labels().empty());
  // The stat that has one streams its emoji from the badge, and says when the last lands.
  Node& badge = canvas->AddChild("badge");
  bridge->PlayStatFeedback("power", 2, badge);
  // No frame has passed since the call, so this counts what is in the air at the very start of a
  // change of 2.
  EXPECT_EQ(Flying().size(), 1u);
  EXPECT_FLOAT_EQ(bridge->EstimateStatFeedbackDuration("POWER", 2), 1.8f + 0.24f + 0.14f);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, TheBridgeCreatedLastIsTheInstance) {
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), bridge);
  auto& later = canvas->AddChild("Later").Add<ZB_LocalHudFeedbackBridge>();
  frames.Step();
  EXPECT_EQ(ZB_LocalHudFeedbackBridge::Instance(), &later);
  // The older bridge goes while the later one is the instance, so its destruction must not clear
  // the pointer. Only when the holder itself goes does Instance become null.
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
  // The particles neither loop nor start on enable, so IsPlaying further down can only be true
  // because the bridge started them.
  sparks.looping = false;
  sparks.playOnEnable = false;
  pulse.AddChild("sparks").Add<ParticleSystem>(sparks);
  Node& source = canvas->AddChild("choice");
  source.Place({0.25f, 0.3f}, {200, 100});
  // A lifetime of 0 does not mean gone at once: the pulse is still there after 0.03 seconds and
  // has left by 0.07, so a short minimum stay applies.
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

  // A bridge that goes first leaves no pulse behind.
  bridge->PlayDiamondPulse(&source);
  bridge->GetNode().Destroy();
  frames.StepSeconds(0.1);
  EXPECT_EQ(canvas->FindChildPath(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_RUNTIME_NAME), nullptr);
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, TheDiamondSlotTakesTheCountersGemAsItsEmoji) {
  struct Case {
    const char* iconNode;
    const char* iconSprite;
  };
  // The gem is recognised in two ways. In the first case the node's name gives it away and the
  // sprite's does not; in the second the node is just called picture and the sprite's name
  // decides. The plate comes before it in both, so taking the first image would fail.
  for (auto [iconNode, iconSprite] : {Case{"GemIcon", "counter art"}, {"picture", "Diamond_Small"}}) {
    Node& counter = canvas->AddChild(std::string(ZB_LocalHudFeedbackBridge::DIAMOND_COUNTER_NAME));
    counter.AddChild("plate").Add<Image>().SetSprite(testing::TestSprite("plate"));
    counter.AddChild(iconNode).Add<Image>().SetSprite(testing::TestSprite(iconSprite));
    counter.AddChild("amount").Add<Label>();
    // The slot is emptied each round so that whatever it holds afterwards was found by this call
    // on this counter.
    bridge->diamonds = {};
    bridge->AutoWireFromScene();
    auto& slot = bridge->diamonds;
    EXPECT_EQ(slot.feedbackHost.Get(), &counter);
    ASSERT_TRUE(slot.iconImage);
    EXPECT_EQ(slot.iconImage->GetNode().Name(), iconNode) << "the gem, not the first picture";
    ASSERT_TRUE(slot.feedback);
    EXPECT_EQ(slot.feedback->diamondEmojiSprite->Name(), iconSprite);
    EXPECT_EQ(slot.feedback->emojiSpawner.Get(), bridge->LocalEmojiSpawner());
    // Both rounds use the same counter name, so the old counter has to leave the scene before the
    // next round searches for it.
    counter.Destroy();
    frames.Step();
  }
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, RepairGivesAnEmptyIconItsKnownSprite) {
  Node& counter = canvas->AddChild("counter");
  auto& icon = counter.AddChild("gem").Add<Image>();
  bridge->diamonds.feedbackHost = counter;
  bridge->diamonds.iconImage = icon;
  // The slot is wired by hand to an icon without a sprite. The remembered sprite must reach two
  // places, the icon itself and the feedback's diamond emoji.
  bridge->diamonds.localSprite = testing::TestSprite("remembered gem");
  bridge->AutoWireFromScene();
  ASSERT_TRUE(icon.GetSprite());
  EXPECT_EQ(icon.GetSprite()->Name(), "remembered gem");
  EXPECT_EQ(bridge->diamonds.feedback->diamondEmojiSprite->Name(), "remembered gem");

  // A stat widget whose icon lost its sprite gets back the one the bridge knew.
  StartChapter({"POWER"});
  Image& statIcon = *ZB_VariableDisplay::FindByStat("POWER")->iconImage;
  // The sprite is taken away only after the chapter has started, because the bridge learns it
  // while the icon still has one.
  statIcon.SetSprite(nullptr);
  bridge->RepairLocalSprites();
  ASSERT_TRUE(statIcon.GetSprite());
  EXPECT_EQ(statIcon.GetSprite()->Name(), "stat icon");
}

TEST_F(ZB_LocalHudFeedbackBridgeTest, APulseWithoutSourcePlaysAtTheTouchElseTheCentreAndOnTheGamesCanvas) {
  Node& pulse = canvas->AddChild("Diamond Pulse", false);
  ParticleSettings sparks;
  sparks.looping = false;
  sparks.playOnEnable = false;
  pulse.AddChild("sparks").Add<ParticleSystem>(sparks);
  // A layer kept across scenes that draws over everything must not take the pulse.
  auto& vendorLayer = SceneManager::Get().Persistent().Root().AddChild("vendor layer").Add<Canvas>();
  vendorLayer.SetSortOrder(30000);
  // Each pulse found is renamed so that the next lookup finds the new one and not this one, which
  // may still be alive. ASSERT_NE cannot be used in a function that returns a value, so a missing
  // pulse is recorded as a failure and the canvas stands in to avoid a null reference.
  auto played = [&]() -> Node& {
    Node* node = canvas->FindChildPath(ZB_LocalHudFeedbackBridge::DIAMOND_PULSE_RUNTIME_NAME);
    EXPECT_NE(node, nullptr);
    Node& found = node ? *node : *canvas;
    found.SetName("played");
    return found;
  };

  // Nothing is pressed yet, so neither a source nor a touch gives a position and the middle of the
  // screen is used.
  bridge->PlayDiamondPulse(nullptr);
  Vec2 centre = SceneManager::Get().ScreenSize() * 0.5f;
  Vec2 atCentre = played().WorldRect().Center();
  EXPECT_NEAR(atCentre.x, centre.x, 0.5f);
  EXPECT_NEAR(atCentre.y, centre.y, 0.5f);

  const Vec2 finger{120, 300};
  PointerInput::Press(finger);
  // The frame lets the input take in the press before the pulse asks for the touch.
  frames.Step();
  bridge->PlayDiamondPulse(nullptr);
  // The position is read while the finger is still down, since the next frame is stepped only
  // after the release.
  Vec2 atTouch = played().WorldRect().Center();
  PointerInput::Release();
  frames.Step();
  // The finger is given in screen coordinates and the pulse is measured in world ones, so the
  // touch is converted before they are compared.
  EXPECT_NEAR(atTouch.x, PointerInput::ToWorld(finger).x, 0.5f);
  EXPECT_NEAR(atTouch.y, PointerInput::ToWorld(finger).y, 0.5f);
  EXPECT_EQ(vendorLayer.GetNode().ChildCount(), 0u);
}

}  // namespace
}  // namespace lorimend
