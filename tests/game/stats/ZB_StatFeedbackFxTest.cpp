/*
 * Checks the icon flights between a stat widget and a choice: a spend flies from the widget to the
 * choice, a reward from the choice to the widget. The flight tests start the flight first and
 * change the variable second, because starting it puts the widget under external counting, which
 * holds the old number on the label. They then step 0.3 seconds to see the number held, and long
 * enough after that for the icon to land and the count to end. Where nothing can fly, the call
 * must return false and leave the widget alone.
 */
#include "game/stats/ZB_StatFeedbackFx.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/feedback/UIValueChangeFeedback.h"
#include "game/effects/feedback/UIValueFeedbackPoolItem.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lorimend {
namespace {

// Long enough for any flight with the router's defaults to land and the widget to count.
constexpr double LANDED_SECONDS = 2.5;

// The tests need a sprite to be present, not what it shows; a widget whose icon has none cannot
// start a flight.
std::shared_ptr<Sprite> SomeSprite() {
  return Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 2, 2));
}

// A POWER widget at the top of a canvas with its icon, and a choice button below it.
class ZB_StatFeedbackFxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("stat-fx", [](Scene&) {});
    SceneManager::Get().LoadNow("stat-fx");
    Node& root = SceneManager::Get().Active()->Root();
    variables = &root.AddChild("Variables").Add<ZB_VariableSystem>();
    StoryVariable power;
    power.id = "p";
    power.name = "POWER";
    power.startVal = 12;
    chapter.chapterId = 1;
    chapter.variables = {power};
    variables->Initialise(chapter);
    canvas = &root.AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
    Node& node = canvas->AddChild("statDisplay");
    node.Place({0.5f, 1}, {240, 90}, {0, -60});
    widget = &node.Add<ZB_VariableDisplay>();
    widget->valueText = node.AddChild("valueText").Add<Label>();
    widget->iconImage = node.AddChild("icon").Add<Image>();
    widget->iconImage->SetSprite(SomeSprite());
    // No HUD spawns this widget, so it is bound by hand, after Initialise has given POWER its 12.
    widget->Configure(chapter.variables[0]);
    choice = &canvas->AddChild("choice");
    choice->Place({0.5f, 0.5f}, {600, 140}, {0, -300});
    frames.Step();
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  std::string Shown() const { return widget->valueText->Text(); }

  testing::SteppedFrames frames;
  StoryCreatorData chapter;
  ZB_VariableSystem* variables = nullptr;
  Node* canvas = nullptr;
  ZB_VariableDisplay* widget = nullptr;
  Node* choice = nullptr;
};

TEST_F(ZB_StatFeedbackFxTest, ASpendHoldsTheNumberUntilTheIconReachesTheChoice) {
  ASSERT_TRUE(ZB_StatFeedbackFx::PlaySpendToChoice("power", -2.5f, choice));
  // The stat really drops by 3 while the flight was told -2.5. The label goes from 12 to 10 on
  // landing and must still finish at 9, the stat's own value, rather than stay on the flight's
  // rounded amount.
  variables->Add("POWER", -3);
  EXPECT_TRUE(widget->IsExternallyDriven());
  EXPECT_GT(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
  frames.StepSeconds(0.3);
  EXPECT_EQ(Shown(), "12");
  frames.StepSeconds(LANDED_SECONDS);
  // The landing counts by -2 (halves to even); the end of the count moves on to the stat's value.
  EXPECT_EQ(Shown(), "9");
  EXPECT_FALSE(widget->IsExternallyDriven());
  EXPECT_EQ(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
}

TEST_F(ZB_StatFeedbackFxTest, ARewardCountsUpWhenTheIconLands) {
  ASSERT_TRUE(ZB_StatFeedbackFx::PlayRewardFromPanel("POWER", 4, choice));
  // The stat is already 16 here, so a label still at 12 after 0.3 seconds is being held, not
  // waiting for a change.
  variables->Add("POWER", 4);
  frames.StepSeconds(0.3);
  EXPECT_EQ(Shown(), "12");
  frames.StepSeconds(LANDED_SECONDS);
  EXPECT_EQ(Shown(), "16");
  EXPECT_FALSE(widget->IsExternallyDriven());
  // Without a bridge the impact plays on the widget's own feedback.
  EXPECT_NE(widget->GetNode().Get<UIValueChangeFeedback>(), nullptr);
}

TEST_F(ZB_StatFeedbackFxTest, WithABridgeTheImpactPlaysOnceThroughIt) {
  auto& bridge = SceneManager::Get().Active()->Root().AddChild("bridge").Add<ZB_LocalHudFeedbackBridge>();
  frames.Step();
  // This plays the arrival alone, with no icon flying first and no change of the variable.
  ZB_StatFeedbackFx::PlayHudImpactOnly("POWER", 2);
  const auto* feedback = widget->GetNode().Get<UIValueChangeFeedback>();
  ASSERT_NE(feedback, nullptr);
  // The bridge's own spawner on the feedback shows that the impact went through the bridge. The
  // single label shows that the widget's direct path did not play as well.
  EXPECT_EQ(feedback->emojiSpawner.Get(), bridge.LocalEmojiSpawner());
  ASSERT_TRUE(feedback->fxRoot);
  EXPECT_EQ(feedback->fxRoot->FindAllInChildren<UIValueFeedbackPoolItem>().size(), 1u) << "one change, one label";
}

TEST_F(ZB_StatFeedbackFxTest, WhatCannotFlyLeavesTheWidgetAlone) {
  struct Case {
    std::string name;
    // Each play is wrapped in a function so that it runs inside the loop, after the case before it
    // has been checked, and not while the list is being built.
    std::function<bool()> play;
  };
  const std::vector<Case> cases{
      {"a reward of nothing", [this] { return ZB_StatFeedbackFx::PlayRewardFromPanel("POWER", 0, choice); }},
      {"a reward without a source", [] { return ZB_StatFeedbackFx::PlayRewardFromPanel("POWER", 3, nullptr); }},
      {"a stat without a widget", [this] { return ZB_StatFeedbackFx::PlayRewardFromPanel("HEAT", 3, choice); }},
      {"a spend without a target", [] { return ZB_StatFeedbackFx::PlaySpendToChoice("POWER", -2, nullptr); }},
      {"a widget without an icon",
       [this] {
         // The icon's sprite is not put back, so this case has to stay last. Any case after it
         // could fail for want of an icon and no longer prove its own reason.
         widget->iconImage->SetSprite(nullptr);
         return ZB_StatFeedbackFx::PlaySpendToChoice("POWER", -2, choice);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.play());
    EXPECT_FALSE(widget->IsExternallyDriven());
    // A refused flight must not leave an icon behind, so the router's count is checked along with
    // the widget.
    EXPECT_EQ(CurrencyPurchaseFxRouter::FlyingIconCount(), 0);
  }
}

}  // namespace
}  // namespace lorimend
