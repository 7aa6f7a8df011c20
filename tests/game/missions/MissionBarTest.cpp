/*
 * Checks two displays of mission progress on stepped frames, so a movement can be read at a chosen
 * moment. MissionDisplayerPanel is handed a MissionState through Refresh: the first one jumps to
 * its value, and a later one that differs enough eases the fill from the value shown before, pops
 * or unmarks goals and lights the shared glow. ZB_MissionHud is driven by invoking
 * MissionManager's static signals directly, with no manager instance behind them.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/locale/LocalizationManager.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/missions/MissionManager.h"
#include "game/missions/ZB_MissionHud.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

// Time given to the eased fill to reach its target; stepping less would read a fraction in
// mid-ease.
constexpr float FILL_SECONDS = 0.6f;
constexpr float GLOW_FADE_SECONDS = 0.42f;
// The glow's frame is generated on the graphics device.
constexpr int RENDER_SIDE = 64;

// Current and highest progress are set equal. With the default goals, marker 0 stands at 25,
// marker 1 at 50 and marker 2 at 100, which is what the indices in the tests refer to.
MissionState Mission(float progress, std::vector<float> goals = {25, 50, 100}) {
  MissionState s;
  s.active = true;
  s.missionId = "7";
  s.missionName = "The green seal";
  s.currentProgress = s.highestProgress = progress;
  for (float goal : goals) s.rewardTiers.push_back({.goalPercent = goal, .gems = 1, .stats = {}});
  return s;
}

class MissionBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("bar", [](Scene&) {});
    SceneManager::Get().LoadNow("bar");
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    // Created inactive and activated only at the end of SetUp, once the panel's texts, fill,
    // marker template and glow are all assigned.
    Node& node = canvas.AddChild("missionContent", false);
    node.Place({0.5f, 0.5f}, {1000, 120});
    bar = &node.Add<MissionDisplayerPanel>();
    bar->missionNameText = &node.AddChild("name").Add<Label>();
    bar->percentText = &node.AddChild("percent").Add<Label>();
    Node& track = node.AddChild("track");
    track.Stretch();
    bar->progressFill = &track.Add<Image>();
    bar->milestonesRoot = &track;
    bar->milestoneTemplate = [](Node& root) -> Node& { return root.AddChild("marker"); };
    glow = &canvas.AddChild("glow").Add<ConfidenceScreenFeedback>();
    bar->screenFeedback = glow;
    node.SetActive(true);
  }

  void Show(const MissionState& s) { bar->Refresh(&s); }
  // A goal can be popped without popping: the first is the lasting mark that it was reached, the
  // second tells whether its animation still runs.
  bool Popped(size_t index) const { return bar->Milestones()[index].popped; }
  bool Popping(size_t index) const { return bar->Milestones()[index].tween.IsActive(); }

  SteppedFrames frames;
  MissionDisplayerPanel* bar = nullptr;
  // What the shared glow shows: the colour of a gain or of a loss, or nothing once it has faded out.
  std::string Glow() const {
    // A missing overlay and a deactivated one both count as no glow. The tint is told by comparing
    // green with red, so equal channels would read as a loss.
    const Image* image = glow->overlayImage.Get();
    if (!image || !image->GetNode().ActiveSelf()) return "";
    return image->GetColor().g > image->GetColor().r ? "gain" : "loss";
  }

  // As a member it exists before SetUp builds the scene, so the glow has a device from the start.
  OffscreenRenderer device{RENDER_SIDE, RENDER_SIDE};
  ConfidenceScreenFeedback* glow = nullptr;
};

TEST_F(MissionBarTest, TheFirstSightShowsTheValueAtOnce) {
  Show(Mission(60));
  EXPECT_EQ(bar->ShownPercent(), 60);
  EXPECT_FALSE(bar->IsAnimating());
  EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.6f);
  EXPECT_EQ(bar->percentText->Text(), "60%");
  EXPECT_EQ(bar->missionNameText->Text(), "The green seal");
  // 60 lies past the goals at 25 and 50 but short of 100. They are marked reached without a tween,
  // since nothing was gained before the player's eyes.
  EXPECT_TRUE(Popped(0) && Popped(1));
  EXPECT_FALSE(Popped(2));
  EXPECT_FALSE(Popping(1));
  EXPECT_EQ(Glow(), "");
}

TEST_F(MissionBarTest, AGainEasesTheFillAndPopsTheGoalsItPasses) {
  Show(Mission(40));
  Show(Mission(60));
  EXPECT_TRUE(bar->IsAnimating());
  EXPECT_EQ(Glow(), "gain");
  // The eased fill passes 50 early.
  frames.StepSeconds(FILL_SECONDS / 3);
  EXPECT_TRUE(Popped(1));
  EXPECT_TRUE(Popping(1));
  EXPECT_FALSE(Popped(2));
  // With the third stepped above, this makes 0.8 s, past the fill's 0.6 s.
  frames.StepSeconds(FILL_SECONDS);
  EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.6f);
  // The fill's end fades the glow out and stops its pulse.
  frames.StepSeconds(GLOW_FADE_SECONDS);
  EXPECT_EQ(Glow(), "");
  EXPECT_FALSE(glow->IsPulsing());
  // The same value again shows nothing new.
  Show(Mission(60));
  EXPECT_FALSE(bar->IsAnimating());
  EXPECT_EQ(Glow(), "");
}

TEST_F(MissionBarTest, ALossUnmarksTheGoalsAndRisingAgainPopsThemAgain) {
  Show(Mission(60));
  Show(Mission(30));
  EXPECT_EQ(Glow(), "loss");
  // The goal at 50 is unmarked as soon as the lower value arrives, before any frame is stepped.
  EXPECT_FALSE(Popped(1));
  frames.StepSeconds(FILL_SECONDS + 1);
  EXPECT_FALSE(Popping(1));
  EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.3f);
  // Rising from 30 to 55 crosses 50 again, so the unmarked goal has to pop once more.
  Show(Mission(55));
  frames.StepSeconds(FILL_SECONDS);
  EXPECT_TRUE(Popped(1));
}

TEST_F(MissionBarTest, ATinyChangeUpdatesWithoutFeedback) {
  Show(Mission(40));
  // A change of 0.005 of a percentage point is too small to ease or to light the glow.
  Show(Mission(40.005f));
  EXPECT_FALSE(bar->IsAnimating());
  EXPECT_EQ(Glow(), "");
}

TEST_F(MissionBarTest, GoalsEqualToOneDecimalKeepTheirMarkers) {
  Show(Mission(10, {33.33f, 66}));
  const Node* marker = bar->Milestones()[0].go.Get();
  // 33.33 and 33.34 both round to 33.3, so the marker node is kept. The goal of 40 below differs
  // at one decimal and gets a new node.
  Show(Mission(10, {33.34f, 66}));
  EXPECT_EQ(bar->Milestones()[0].go.Get(), marker);
  Show(Mission(10, {40, 66}));
  EXPECT_NE(bar->Milestones()[0].go.Get(), marker);
}

TEST_F(MissionBarTest, TheNextMissionStartsAtItsOwnValue) {
  Show(Mission(100));
  // An inactive state hides the bar and makes it forget the 100 it showed. The next mission's 10
  // is then a first sight and appears at once, not as a loss of 90 points.
  MissionState cleared;
  Show(cleared);
  EXPECT_FALSE(bar->GetNode().ActiveSelf());
  Show(Mission(10));
  EXPECT_TRUE(bar->GetNode().ActiveSelf());
  EXPECT_FALSE(bar->IsAnimating());
  EXPECT_FLOAT_EQ(bar->progressFill->FillAmount(), 0.1f);
}

// A language change in the settings while the chapter plays re-labels the bar at once.
TEST_F(MissionBarTest, TheNameFollowsTheLanguage) {
  Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.commonLocalization.emplace();
  holder.SetActive(true);
  loc.ApplyCommonLocalization({{.key = "Mission", .translations = {{LanguageCode::DE, "Auftrag"}}}});
  MissionState named = Mission(40);
  named.nameTranslations = {{"de", "Das grüne Siegel"}};
  MissionState unnamed = Mission(40);
  // With no name of its own the mission falls back to the common key "Mission". That key has only
  // a German translation here, so English shows the key itself.
  unnamed.missionName.clear();
  struct Case {
    const MissionState* shown;
    const char* english;
    const char* german;
  };
  for (auto [shown, english, german] :
       {Case{&named, "The green seal", "Das grüne Siegel"}, {&unnamed, "Mission", "Auftrag"}}) {
    loc.SetLanguage(LanguageCode::EN_US);
    bar->Refresh(shown);
    EXPECT_EQ(bar->missionNameText->Text(), english);
    // No Refresh follows this change, so the label has to update from the language switch alone.
    loc.SetLanguage(LanguageCode::DE);
    EXPECT_EQ(bar->missionNameText->Text(), german);
  }
  // A hidden bar keeps still and shows the current language when it comes back.
  bar->Hide();
  loc.SetLanguage(LanguageCode::EN_US);
  // "Auftrag" is left over from the loop's last case, the unnamed mission in German. The hidden
  // bar ignores the switch to English until Refresh shows it again.
  EXPECT_EQ(bar->missionNameText->Text(), "Auftrag");
  bar->Refresh(&named);
  EXPECT_EQ(bar->missionNameText->Text(), "The green seal");
}

class MissionHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("hud", [](Scene&) {});
    SceneManager::Get().LoadNow("hud");
    hud = &SceneManager::Get().Active()->Root().AddChild("missionHud").Add<ZB_MissionHud>();
    frames.Step(1);
  }
  // Invokes the same static signal the HUD listens to, so a test can send any state without
  // running a mission.
  void Change(const MissionState& s) { MissionManager::OnMissionChanged(s); }

  SteppedFrames frames;
  ZB_MissionHud* hud = nullptr;
};

TEST_F(MissionHudTest, TheBarMovesAtOneAndAFifthWidthsASecond) {
  Change(Mission(0));
  EXPECT_TRUE(hud->Panel()->ActiveSelf());
  Change(Mission(45));
  frames.StepSeconds(0.2);
  // 1.2 widths a second for 0.2 s gives 0.24. The tolerance covers the movement of about one
  // sixtieth of a second (1.2 / 60 = 0.02).
  EXPECT_NEAR(hud->ShownFraction(), 0.24f, 0.021f);
  frames.StepSeconds(0.2);
  // After 0.4 s the speed alone would give 0.48, so the bar has to stop at its target of 0.45.
  EXPECT_FLOAT_EQ(hud->ShownFraction(), 0.45f);
}

TEST_F(MissionHudTest, TheNextMissionStartsAtItsOwnValueNotTheFullBar) {
  Change(Mission(80));
  MissionManager::OnMissionCompleted(Mission(80), {});
  // Completion fills the bar entirely, although the mission ended at 80.
  EXPECT_EQ(hud->ShownFraction(), 1);
  Change(MissionState{});
  EXPECT_FALSE(hud->Panel()->ActiveSelf());
  Change(Mission(10));
  EXPECT_FLOAT_EQ(hud->ShownFraction(), 0.1f);
  // A second is ample time for a movement from the full bar down to 0.1, so an unchanged value
  // shows that no such movement was left running.
  frames.StepSeconds(1);
  EXPECT_FLOAT_EQ(hud->ShownFraction(), 0.1f);
}

}  // namespace
}  // namespace lorimend::testing
