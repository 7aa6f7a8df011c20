/*
 * Checks how the Missions tab draws the running mission and what its nudge, complete and
 * show-popup commands do to it. StartMission launches the save, adds the player if wanted, fills
 * in the mission and builds the tab last; it returns a reference into the live save. Tests change
 * the mission through that reference and refresh the tab or step frames to see the card follow.
 * The commands are called on the tab directly, not tapped.
 */
#include "devtools/panel/DevToolsMissionsTab.h"
#include "devtools/panel/DevToolsTabFixture.h"
#include "game/missions/MissionManager.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/PlainPanels.h"
#include "game/state/MissionState.h"
#include "game/state/currency/CurrencyManager.h"
#include "testing/LogCapture.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::PlainLabel;

// Expected when a command needs the mission manager and the scene has no player through which to
// reach it.
constexpr std::string_view NO_MANAGER = "[DevTools] No MissionManager — is ZB_EpisodePlayer in the scene?";

// Only the number of stats matters to these tests, so each entry is the same. Zero gems and zero
// stats make a tier that rewards nothing.
MissionRewardTier Tier(float goal, int gems, int stats) {
  MissionRewardTier tier;
  tier.goalPercent = goal;
  tier.gems = gems;
  for (int i = 0; i < stats; ++i) tier.stats.push_back({.key = "POWER", .value = 1});
  return tier;
}

// The start popup with only the labels Setup writes.
Node& PlainStart(Node& container) {
  // PlainRoot fills this pointer in, so it must run before the labels are hung on the root.
  Node* root = nullptr;
  auto& start = testing::PlainRoot<MissionStartPanel>(container, "MissionStartPanel", root);
  start.titleText = &PlainLabel(*root, "titleText");
  start.missionNameText = &PlainLabel(*root, "missionNameText");
  start.percentText = &PlainLabel(*root, "percentText");
  return *root;
}

class DevToolsMissionsTabTest : public testing::DevToolsTabFixture<DevToolsMissionsTab> {
 protected:
  // A running mission in the save and, unless told otherwise, a player whose mission manager reaches it.
  MissionState& StartMission(float current, float highest, std::vector<MissionRewardTier> tiers = {},
                             bool withPlayer = true) {
    UserDataManager& save = Launch();
    if (withPlayer) AddPlayer();
    MissionState& mission = save.Data().progress.activeMission;
    mission.active = true;
    mission.missionId = "7";
    mission.missionName = "Seal the harbour";
    // The start equals the current progress; a test that needs them apart changes the start
    // afterwards.
    mission.startProgress = current;
    mission.currentProgress = current;
    mission.highestProgress = highest;
    mission.rewardTiers = std::move(tiers);
    // Reads the mission's own list, because the argument has just been moved from. A mission
    // without tiers counts as having no reward table.
    mission.rewardTableSet = !mission.rewardTiers.empty();
    // Built last, so the tab finds the mission and the player already in place.
    BuildTab();
    return mission;
  }
};

// One nudge: the progress before it, the step, and what must follow. The colour is expected on
// both the percentage and the bar.
struct NudgeCase {
  float current, highest, delta, expectCurrent, expectHighest;
  std::string text;
  Color color;
};

// The fixture already derives from a gtest test, so the parameter comes in through the interface
// class alone.
class DevToolsMissionsNudgeTest : public DevToolsMissionsTabTest, public ::testing::WithParamInterface<NudgeCase> {};

// Lowering the progress lowers the high-water mark with it; raising it stops at 100 and the bar turns to success.
TEST_P(DevToolsMissionsNudgeTest, ANudgeMovesTheSavedMissionWithinItsBoundsAndRecoloursTheBar) {
  const NudgeCase& c = GetParam();
  MissionState& mission = StartMission(c.current, c.highest);
  panel->Open();
  tab->NudgeMission(c.delta);
  EXPECT_FLOAT_EQ(mission.currentProgress, c.expectCurrent);
  EXPECT_FLOAT_EQ(mission.highestProgress, c.expectHighest);
  EXPECT_EQ(Named("missionPct").Text(), c.text);
  EXPECT_EQ(Named("missionPct").TextColor(), c.color);
  EXPECT_EQ(Named("missionBarFill").Background(), c.color);
  EXPECT_TRUE(panel->IsOpen());
}

// 60 - 5 gives 55 and pulls the highest down from 80 to 55; 90 + 25 would be 115 and stops at 100;
// 10 + 5 gives 15 and lifts the highest along with it. The results fall into the three colours: 15
// primary, 55 warning, 100 success.
INSTANTIATE_TEST_SUITE_P(Steps, DevToolsMissionsNudgeTest,
                         ::testing::Values(NudgeCase{60, 80, -5, 55, 55, "55%", DevToolsUI::Warning},
                                           NudgeCase{90, 90, 25, 100, 100, "100%", DevToolsUI::Success},
                                           NudgeCase{10, 10, 5, 15, 15, "15%", DevToolsUI::Primary}));

// The colour follows the unrounded progress: 49.6 reads as 50 but is still below half.
TEST_F(DevToolsMissionsTabTest, TheCardShowsTheMissionRoundedAndColouredByTheExactProgress) {
  MissionState& mission = StartMission(49.6f, 49.6f);
  tab->RefreshMissions();
  EXPECT_TRUE(Named("missionCard").Displayed());
  EXPECT_EQ(Named("missionName").Text(), "Seal the harbour");
  EXPECT_EQ(Named("missionId").Text(), "id: 7   ·   started at 50%");
  EXPECT_EQ(Named("missionPct").Text(), "50%");
  EXPECT_EQ(Named("missionPct").TextColor(), DevToolsUI::Primary);
  EXPECT_EQ(Named("missionHighest").Text(), "highest 50%");
  EXPECT_EQ(Named("missionTiers").Text(), "no reward tiers authored");
  // Exactly 50 already counts as half: the text stays "50%" while the colour moves on.
  mission.currentProgress = 50;
  tab->RefreshMissions();
  EXPECT_EQ(Named("missionPct").TextColor(), DevToolsUI::Warning);

  // An inactive mission hides the card and its buttons, even though its name and progress are
  // still in the save.
  mission.active = false;
  tab->RefreshMissions();
  EXPECT_FALSE(Named("missionCard").Displayed());
  EXPECT_FALSE(Named("missionButtons").Displayed());
}

// The open tab follows a mission that moves in play, within a quarter second.
TEST_F(DevToolsMissionsTabTest, TheOpenTabFollowsTheMissionAsItMoves) {
  MissionState& mission = StartMission(40, 40);
  panel->Open();
  panel->SwitchTab(DevToolsPanel::Tab::Missions);
  frames.Step(2);
  // The same node is read before and after the change, so the tab has to update it in place rather
  // than replace it.
  Node* percent = panel->GetNode().FindDescendant("missionPct");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->Get<DevElement>()->Text(), "40%");
  mission.currentProgress = 80;
  mission.highestProgress = 80;
  // No refresh is called here; 0.3 seconds is just longer than the quarter second the tab may
  // take.
  frames.StepSeconds(0.3);
  EXPECT_EQ(percent->Get<DevElement>()->Text(), "80%");
  EXPECT_EQ(percent->Get<DevElement>()->TextColor(), DevToolsUI::Warning);
}

// TierLines is static and works from the mission alone, so no scene or save is launched.
TEST(DevToolsMissionsTab, TierLinesNameEachTiersRewardAndMarkThoseReached) {
  MissionState mission;
  // Only the highest progress is set, since that decides which tiers are reached. A goal is
  // reached at equality: 50 marks the 50% tier but not the 75% one.
  mission.highestProgress = 50;
  mission.rewardTiers = {Tier(25, 0, 1), Tier(50, 3, 2), Tier(75, 0, 0)};
  EXPECT_EQ(DevToolsMissionsTab::TierLines(mission), "✓ 25% → 1 stat     ✓ 50% → 3 gems + 2 stats     · 75% → nothing");
  mission.highestProgress = 10;
  EXPECT_EQ(DevToolsMissionsTab::TierLines(mission), "· 25% → 1 stat     · 50% → 3 gems + 2 stats     · 75% → nothing");
}

TEST_F(DevToolsMissionsTabTest, CompletingPaysTheReachedTiersAndCloses) {
  // At 60 the 50% tier is reached and the 75% one is not, so 3 gems are due and not 43.
  MissionState& mission = StartMission(60, 60, {Tier(50, 3, 0), Tier(75, 40, 0)});
  auto& currency = *DependencyResolver::Resolve<CurrencyManager>();
  const float before = currency.Diamond();
  // One entry per completion, holding its number of paid tiers; a single 1 proves both that the
  // event came once and that one tier was paid.
  std::vector<size_t> paid;
  ScopedConnection watch = MissionManager::OnMissionCompleted.Connect(
      [&paid](const MissionState&, const std::vector<MissionRewardTier>& tiers) { paid.push_back(tiers.size()); });
  panel->Open();
  tab->CompleteMissionNow();
  EXPECT_EQ(paid, (std::vector<size_t>{1}));
  EXPECT_FLOAT_EQ(currency.Diamond(), before + 3);
  EXPECT_FALSE(mission.active);
  EXPECT_FALSE(panel->IsOpen());
}

// The parameter says whether a player is in the scene.
class DevToolsMissionsStartPopupTest : public DevToolsMissionsTabTest, public ::testing::WithParamInterface<bool> {};

// The popup shows the running mission as it stands, also from the save alone when no player is in the scene.
TEST_P(DevToolsMissionsStartPopupTest, TheStartPopupShowsTheRunningMissionWithoutRestartingItAndCloses) {
  MissionState& mission = StartMission(60, 70, {Tier(25, 3, 0), Tier(75, 10, 0)}, GetParam());
  // Start, current and highest now all differ (20, 60, 70), so a restart that set them to one
  // value would show.
  mission.startProgress = 20;
  // A copy, because the reference follows whatever the popup does to the live mission.
  const MissionState before = mission;
  Node& canvas = SceneManager::Get().Active()->Root().AddChild("popups");
  canvas.Stretch();
  canvas.Add<Canvas>();
  // The manager needs a template to create the popup from; the plain one replaces the full design.
  UIManager& ui = testing::AddPanelManager(canvas, {PanelTemplate::Of<MissionStartPanel>(PlainStart)});
  panel->Open();
  LogCapture log;

  tab->ShowMissionStartPanel();
  auto* start = ui.GetActivePanel<MissionStartPanel>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->titleText->Text(), "Mission 7");
  EXPECT_EQ(start->missionNameText->Text(), "SEAL THE HARBOUR");
  EXPECT_EQ(start->percentText->Text(), "60%");
  EXPECT_FALSE(panel->IsOpen());
  // Gives the popup frames to run in before the mission is compared, so a late restart would be
  // caught too.
  frames.Step(2);
  EXPECT_TRUE(mission.active);
  EXPECT_FLOAT_EQ(mission.startProgress, before.startProgress);
  EXPECT_FLOAT_EQ(mission.currentProgress, before.currentProgress);
  EXPECT_FLOAT_EQ(mission.highestProgress, before.highestProgress);
  // Showing from the save alone is a normal case and must not warn about the absent player.
  EXPECT_FALSE(log.Contains("[DevTools]"));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutPlayer, DevToolsMissionsStartPopupTest, ::testing::Bool());

// Without a player the card reads the save's mission; a mission without name or id says so.
TEST_F(DevToolsMissionsTabTest, WithoutAPlayerTheCardShowsTheSavedMission) {
  MissionState& mission = StartMission(30, 30, {}, false);
  tab->RefreshMissions();
  EXPECT_TRUE(Named("missionCard").Displayed());
  EXPECT_EQ(Named("missionName").Text(), "Seal the harbour");
  EXPECT_EQ(Named("missionPct").Text(), "30%");

  // Empty texts, unlike an inactive mission, keep the card visible with placeholders.
  mission.missionName.clear();
  mission.missionId.clear();
  tab->RefreshMissions();
  EXPECT_EQ(Named("missionName").Text(), "(unnamed mission)");
  EXPECT_EQ(Named("missionId").Text(), "id: —   ·   started at 30%");
}

TEST_F(DevToolsMissionsTabTest, WithoutAMissionOrAPlayerTheCommandsWarnAndThePanelStaysOpen) {
  Launch();
  BuildTab();
  panel->Open();
  LogCapture log;
  // No player yet, so these two calls meet the missing manager.
  tab->NudgeMission(5);
  tab->CompleteMissionNow();
  // From here the manager exists but has no active mission, which leads to the other two warnings.
  AddPlayer();
  tab->CompleteMissionNow();
  tab->ShowMissionStartPanel();
  EXPECT_TRUE(log.Contains(NO_MANAGER));
  EXPECT_TRUE(log.Contains("[DevTools] No active mission to complete."));
  EXPECT_TRUE(log.Contains("[DevTools] No active mission to show."));
  EXPECT_TRUE(panel->IsOpen());
  tab->RefreshMissions();
  EXPECT_FALSE(Named("missionCard").Displayed());
}

}  // namespace
}  // namespace lorimend
