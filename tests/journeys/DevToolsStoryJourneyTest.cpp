/*
 * Plays the developer panel's story, mission and cloud tabs against a running chapter and checks
 * each effect in the live game, in the save and on screen. Every test launches, waits with
 * PlayUntil for the state its tool acts on, opens a tab through OpenOn and taps entries by their
 * caption. Each then plays on, to show that the tool left the story able to continue. Live objects
 * come from the DependencyResolver, so they are looked up only after Launch.
 */
#include "devtools/panel/DevToolsPanel.h"
#include "engine/core/DependencyResolver.h"
#include "game/content/media/R2MediaCache.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/UIManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/stats/ZB_VariableSystem.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lorimend::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* STORY = "wexborne";
// Must agree with the number in the caption of the stats button tapped below.
constexpr int STAT_TARGET = 50;
// Four taps of 25 % reach 100 even from 0; a mission already under way must stop at 100 and not
// pass it.
constexpr int BIG_NUDGES_TO_THE_TOP = 4;
constexpr int SETTLE_STEPS = 8;
constexpr std::string_view DEV_TOOLS_BUTTON = "devToolsButton";
constexpr std::string_view HUD_STAT_VALUE = "statValuePillBg/valueText";

// Can be null while no player is registered, so the first wait checks it before use.
ZB_EpisodePlayer* Player() { return DependencyResolver::Resolve<ZB_EpisodePlayer>(); }

class DevToolsStoryJourneyTest : public StoryJourney {
 protected:
  void SetUp() override {
    StoryJourney::SetUp();
    UseDevTools();
  }

  // Dereferences without a check, so it may be called only after a launch with the tools on.
  static DevToolsPanel& Panel() { return *DependencyResolver::Resolve<DevToolsPanel>(); }

  // The first time through the hidden hold and the DEV button it reveals; afterwards the button alone.
  void OpenOn(std::string_view tab) {
    if (Find(DEV_TOOLS_BUTTON)) {
      ASSERT_TRUE(TapItem(DEV_TOOLS_BUTTON)) << DescribeScreen();
      driver->Step(STEP_SECONDS);
    } else {
      OpenDevTools();
    }
    ASSERT_TRUE(Panel().IsOpen());
    ASSERT_TRUE(TapText(tab)) << DescribeScreen();
    Settle();
  }

  void Settle() {
    for (int step = 0; step < SETTLE_STEPS; ++step) driver->Step(STEP_SECONDS);
  }

  bool TapText(std::string_view text) {
    if (!TapItem("", text)) return false;
    driver->Step(STEP_SECONDS);
    return true;
  }

  bool ScreenShows(std::string_view text) const {
    for (const auto& item : driver->Screen()) {
      if (item.text == text) return true;
    }
    return false;
  }

  bool ChoiceOnScreen() const {
    for (const auto& item : driver->Screen()) {
      // The shortened word matches both "Choice" and "choice" in a path, whichever case the node's
      // name uses.
      if (item.tappable && item.path.find("hoice") != std::string::npos) return true;
    }
    return false;
  }

  float Diamonds() const {
    std::optional<GameData> saved = SavedGame();
    // A missing save gives -1, which cannot be mistaken for an empty balance.
    return saved ? saved->currency.diamond : -1;
  }
};

// Chapter 2 plays at once without a ticket; a jump leaves the waiting choice behind; the stats land at 50 in the
// save; and the story goes on from there as in normal play.
TEST_F(DevToolsStoryJourneyTest, ForcePlaySceneJumpAndStatsActThroughTheGame) {
  Launch();
  // Chapter 1 is left while its choice still waits, so the forced chapter has an open choice to
  // clear away.
  ASSERT_TRUE(PlayUntil([&] { return Player() && Player()->IsChoiceActive(); })) << DescribeScreen();
  const float tickets = SavedGame()->currency.ticket;
  OpenOn("Story");
  ASSERT_TRUE(TapText("CH2")) << DescribeScreen();
  EXPECT_FALSE(Panel().IsOpen());
  // The chapter number alone is not enough: the steps below need a scene under way, so the index
  // must have reached 0 too.
  ASSERT_TRUE(PlayUntil([&] { return Chapter() == 2 && Player()->CurrentSceneIndex() >= 0; })) << DescribeScreen();
  EXPECT_EQ(SavedGame()->currency.ticket, tickets);

  // Seeing the choice on screen here gives meaning to the later check that it is gone.
  ASSERT_TRUE(PlayUntil([&] { return Player()->IsChoiceActive() && ChoiceOnScreen(); })) << DescribeScreen();
  const int target = Player()->CurrentSceneIndex() + 1;
  OpenOn("Story");
  // The list numbers scenes from 1 while the player counts from 0: waiting at index 3, the target
  // is 4 and its row begins with "5".
  ASSERT_TRUE(TapText(std::to_string(target + 1) + "   " + Player()->Chapter()->scenes[target].name))
      << DescribeScreen();
  Settle();
  EXPECT_EQ(Player()->CurrentSceneIndex(), target);
  EXPECT_FALSE(ChoiceOnScreen()) << DescribeScreen();
  EXPECT_EQ(SavedGame()->progress.lastSceneIndex, target);

  OpenOn("Story");
  ASSERT_TRUE(TapText("All Stats → 50")) << DescribeScreen();
  Settle();
  auto* variables = DependencyResolver::Resolve<ZB_VariableSystem>();
  ASSERT_NE(variables, nullptr);
  const std::optional<GameData> saved = SavedGame();
  // Each stat is compared twice, in the running variable system and in the save, so a change that
  // reached only one of them fails.
  for (const std::string& name : variables->AllNames()) {
    EXPECT_EQ(variables->Get(name), STAT_TARGET) << name;
    EXPECT_EQ(saved->characteristics.GetStat(name), STAT_TARGET) << name;
  }
  int shown = 0;
  for (const auto& item : driver->Screen()) {
    if (!item.path.ends_with(HUD_STAT_VALUE)) continue;
    EXPECT_EQ(item.text, std::to_string(STAT_TARGET)) << item.path;
    ++shown;
  }
  // At least one stat pill must have been compared, or the loop above would pass on an empty
  // screen.
  EXPECT_GT(shown, 0) << DescribeScreen();

  // The target may be the chapter's last scene, so leaving chapter 2 counts as progress too.
  ASSERT_TRUE(PlayUntil([&] { return Player()->CurrentSceneIndex() > target || Chapter() != 2; })) << DescribeScreen();
}

TEST_F(DevToolsStoryJourneyTest, TheMissionIsPushedToTheTopAndCompletedWithItsPayout) {
  Launch();
  // The mission must be running and its start panel gone, so that the panel does not stand over
  // the game when the tools open.
  ASSERT_TRUE(PlayUntil([&] {
    std::optional<GameData> saved = SavedGame();
    return saved && saved->progress.activeMission.active && UIManager::HasInstance() &&
           !UIManager::Instance().IsPanelActive<MissionStartPanel>();
  })) << DescribeScreen();
  OpenOn("Missions");
  for (int nudge = 0; nudge < BIG_NUDGES_TO_THE_TOP; ++nudge) ASSERT_TRUE(TapText("+25 %")) << DescribeScreen();
  EXPECT_EQ(SavedGame()->progress.activeMission.currentProgress, 100);
  EXPECT_TRUE(ScreenShows("100%")) << DescribeScreen();
  // At the top every authored tier pays.
  const std::optional<GameData> topped = SavedGame();
  // Summed from the save before completion, while the mission is still active; tiers of 5 and 10
  // gems would make 15.
  float payout = 0;
  for (const MissionRewardTier& tier : topped->progress.activeMission.rewardTiers)
    payout += static_cast<float>(tier.gems);
  ASSERT_GT(payout, 0);
  const float diamonds = Diamonds();
  ASSERT_TRUE(TapText("Complete Mission Instantly")) << DescribeScreen();
  Settle();
  EXPECT_TRUE(UIManager::Instance().IsPanelActive<MissionCompletePanel>()) << DescribeScreen();
  EXPECT_FALSE(SavedGame()->progress.activeMission.active);
  EXPECT_FLOAT_EQ(Diamonds(), diamonds + payout);

  const int scene = Player()->CurrentSceneIndex();
  ASSERT_TRUE(PlayUntil([&] { return Player()->CurrentSceneIndex() > scene || Chapter() != 1; })) << DescribeScreen();
}

TEST_F(DevToolsStoryJourneyTest, AWipedChapterLeavesTheCacheListAndTheDisk) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] {
    auto* cache = R2MediaCache::Instance();
    // The list is checked for emptiness before front() is read, and a video must be on disk or the
    // wipe would have nothing to remove.
    return cache && !cache->GetChapterStats().empty() && cache->GetChapterStats().front().videosOnDisk > 0;
  })) << DescribeScreen();
  OpenOn("Cloud");
  ASSERT_TRUE(ScreenShows("Ch 1")) << DescribeScreen();
  const fs::path videos = R2MediaCache::VideosDir(STORY, 1);
  // Confirmed before the wipe, so that the folder's absence afterwards is the wipe's doing.
  ASSERT_TRUE(fs::exists(videos));
  ASSERT_TRUE(TapText("Wipe")) << DescribeScreen();
  EXPECT_FALSE(ScreenShows("Ch 1")) << DescribeScreen();
  EXPECT_FALSE(fs::exists(videos));

  ASSERT_TRUE(TapItem("DevToolsClose")) << DescribeScreen();
  driver->Step(STEP_SECONDS);
  EXPECT_FALSE(Panel().IsOpen());
  // Play must get past the current scene even though the chapter's stored videos have just been
  // removed.
  const int scene = Player()->CurrentSceneIndex();
  ASSERT_TRUE(PlayUntil([&] { return Player()->CurrentSceneIndex() > scene || Chapter() != 1; })) << DescribeScreen();
}

}  // namespace
}  // namespace lorimend::testing
