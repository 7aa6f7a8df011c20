// Chapters that leave the straight line, played through taps alone on variant trees of the fixture story: a choice
// that jumps into an interlude chapter (2.5) and the interlude's last scene that branches back, the chapter that
// follows an interlude, when a story counts as finished, a relaunch on the end panel of a branching chapter, a
// replay behind a rewarded advertisement, and what a pick reports and how it answers the finger.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "journeys/StoryJourney.h"
#include "journeys/VariantChapters.h"
#include "story/StoryCreatorData.h"
#include "vendors/sandbox/SandboxAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace lorimend::testing {
namespace {

constexpr float INTERLUDE = 2.5f;
constexpr int STARTER_TICKETS = 5;
constexpr const char* JUMP_OPTION = "Keep it hidden";
// The point of courage that the fixture's mission pays at its 90 % goal.
constexpr int MISSION_COURAGE = 1;
constexpr const char* REPLAY = "replayButton";
constexpr const char* PLAY_NEXT = "playNextButton";
constexpr const char* AD_CLOSE = "adCloseButton";
constexpr double AD_LIMIT_SECONDS = 30;
constexpr int SWELL_FRAMES = 40;

// The chapter whose data plays, not the one being loaded.
float Playing() {
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  return player && player->Chapter() ? player->Chapter()->chapterId : 0;
}

class ChapterBranchJourneyTest : public StoryJourney {
 protected:
  Json Source(float id) { return Json::parse(ChapterJson(id)); }

  void Publish(float id, Json chapter, float mediaFrom) {
    chapter["chapterId"] = id;
    PublishChapter(id, chapter.dump(), mediaFrom);
  }

  // The fixture's first chapter cut down to its last two scenes, published as `id`; its last scene goes on to
  // `nextChapter` (0 for none) at `nextScene`.
  void PublishInterlude(float id, float nextChapter, const std::string& nextScene) {
    Json chapter = Source(1);
    Json scenes = Json::array({SceneOf(chapter, "refuse"), SceneOf(chapter, "crossing")});
    scenes.back()["nextChapterId"] = nextChapter;
    scenes.back()["nextSceneId"] = nextScene;
    chapter["scenes"] = scenes;
    chapter["chapterNumber"] = "Interlude";
    Publish(id, chapter, 1);
  }

  // The first chapter's free option that keeps the letter hidden jumps to `chapter` at `scene`.
  void JumpFromTheChoiceTo(float chapter, const std::string& scene) {
    Json first = Source(1);
    Json& option = OptionOf(first, JUMP_OPTION);
    option["toChapterId"] = chapter;
    option["toSceneId"] = scene;
    Publish(1, first, 1);
  }

  void ExpectNoErrors() const {
    for (const auto& line : log.Errors()) ADD_FAILURE() << "error logged: " << line;
  }
};

TEST_F(ChapterBranchJourneyTest, AChoiceJumpsIntoAnInterludeWhoseLastSceneBranchesBack) {
  JumpFromTheChoiceTo(INTERLUDE, "crossing");
  PublishInterlude(INTERLUDE, 2, "stairs");
  picks = {JUMP_OPTION, "Leave it dark"};
  playNext = true;
  Launch();

  ASSERT_TRUE(PlayUntil([] { return Playing() == INTERLUDE; })) << DescribeScreen();
  std::optional<GameData> jumped = SavedGame();
  ASSERT_TRUE(jumped);
  // The jump starts at the named scene, and remembers where the branch was entered.
  EXPECT_EQ(jumped->progress.lastEpisode, INTERLUDE);
  EXPECT_EQ(jumped->progress.lastSceneIndex, 1);
  EXPECT_EQ(jumped->progress.branchOriginEpisode, 1);
  EXPECT_EQ(jumped->progress.branchOriginSceneIndex, 1);

  playNext = false;
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel() && Find(PLAY_NEXT); }, 60)) << "the branch back is a next chapter\n"
                                                                              << DescribeScreen();
  playNext = true;
  ASSERT_TRUE(PlayUntil([] { return Playing() == 2; })) << DescribeScreen();
  std::optional<GameData> back = SavedGame();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->progress.lastSceneIndex, 1) << "chapter 2 starts at the stairs";

  ASSERT_TRUE(PlayUntil([&] { return OnStoryEndPanel(); })) << DescribeScreen();
  EXPECT_TRUE(picks.empty()) << "a choice never showed";
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  // Chapter 2's own first point of courage is in the scene the branch skipped; the mission, at 90 % after the
  // interlude's crossing and chapter 2's stairs, pays one more at its 90 % goal.
  EXPECT_EQ(game->characteristics.GetStat("Courage"), 3 + MISSION_COURAGE);
  EXPECT_EQ(game->characteristics.GetStat("Trust"), 0);
  EXPECT_EQ(game->currency.ticket, STARTER_TICKETS);
  // The listed interlude lies past the stated total of 2 and is not the completion marker: chapter 2 finished it.
  EXPECT_EQ(game->progress.completedUpTo, 2);
  EXPECT_EQ(game->progress.lastEpisode, 3);
  ExpectNoErrors();
}

struct AfterInterlude {
  const char* name;
  bool halfListed;
  float next;
  int tickets;
};

void PrintTo(const AfterInterlude& run, std::ostream* out) { *out << run.name; }

class AfterInterludeTest : public ChapterBranchJourneyTest, public ::testing::WithParamInterface<AfterInterlude> {};

// 2.5 + 1 when the manifest lists it, else the next whole chapter. Three chapters are free; 3.5 costs a ticket.
TEST_P(AfterInterludeTest, TheEndPanelPlaysTheChapterThatFollows) {
  JumpFromTheChoiceTo(INTERLUDE, "");
  PublishInterlude(INTERLUDE, 0, "");
  Publish(3, Source(1), 1);
  if (GetParam().halfListed) Publish(3.5f, Source(1), 1);
  SetTotalChapters(3);
  picks = {JUMP_OPTION};
  playNext = true;
  Launch();
  ASSERT_TRUE(PlayUntil([] { return Playing() == INTERLUDE; })) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([] { return Playing() != INTERLUDE && Playing() != 0; })) << DescribeScreen();
  EXPECT_EQ(Playing(), GetParam().next);
  EXPECT_FALSE(OnStoryEndPanel());
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.lastEpisode, GetParam().next);
  EXPECT_EQ(game->currency.ticket, GetParam().tickets);
  EXPECT_EQ(game->progress.completedUpTo, 0);
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Manifests, AfterInterludeTest,
                         ::testing::Values(AfterInterlude{"HalfListed", true, 3.5f, STARTER_TICKETS - 1},
                                           AfterInterlude{"WholeOnly", false, 3, STARTER_TICKETS}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last published chapter ends a story whose stated total is not reached yet: the end-of-story panel shows, but
// the story is not marked finished, so the chapters still to come are not skipped once they appear.
TEST_F(ChapterBranchJourneyTest, AStoryShortOfItsStatedTotalIsNotMarkedFinished) {
  SetTotalChapters(3);
  playNext = true;
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnStoryEndPanel(); })) << DescribeScreen();
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.completedUpTo, 0);
  EXPECT_EQ(game->progress.lastEpisode, 2);
  EXPECT_EQ(game->progress.lastUiState, LastUiState::OnEndPanel);
  ExpectNoErrors();
}

// A listed interlude past the stated total is a chapter to resume, not the marker of a finished story.
TEST_F(ChapterBranchJourneyTest, ARelaunchInsideAnInterludePastTheTotalResumesIt) {
  JumpFromTheChoiceTo(INTERLUDE, "");
  PublishInterlude(INTERLUDE, 0, "");
  picks = {JUMP_OPTION};
  Launch();
  ASSERT_TRUE(PlayUntil([] { return Playing() == INTERLUDE; })) << DescribeScreen();
  driver->Step(2);
  Close();

  const std::string relaunch = RelaunchProgram("relaunch", 30);
  EXPECT_NE(relaunch.find("[R2ChapterLoader] Chapter 2.5 (story=wexborne) loaded"), std::string::npos) << relaunch;
  EXPECT_EQ(relaunch.find("completion marker"), std::string::npos) << relaunch;
  EXPECT_EQ(relaunch.find("\nE "), std::string::npos) << relaunch;
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.lastEpisode, INTERLUDE);
  EXPECT_EQ(game->progress.completedUpTo, 0);
}

// The scene that names the next chapter is behind the end panel; a relaunch there must still offer that chapter at
// that scene, not the chapter after the finished one.
TEST_F(ChapterBranchJourneyTest, ARelaunchOnTheEndPanelKeepsThePendingBranch) {
  Json first = Source(1);
  SceneOf(first, "crossing")["nextChapterId"] = INTERLUDE;
  SceneOf(first, "crossing")["nextSceneId"] = "crossing";
  Publish(1, first, 1);
  PublishInterlude(INTERLUDE, 0, "");
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel() && Find(PLAY_NEXT); })) << DescribeScreen();
  std::optional<playtest::ScreenItem> playNextButton = Find(PLAY_NEXT);
  ASSERT_TRUE(playNextButton) << DescribeScreen();
  Close();

  const std::string tap = "tap " + std::to_string(playNextButton->x + playNextButton->width / 2) + " " +
                          std::to_string(playNextButton->y + playNextButton->height / 2);
  // The loading overlay lifts off the restored end panel at once, so the tap reaches the button.
  const std::string relaunch = RelaunchProgram("relaunch", {"step 10", tap, "step 20"}, nullptr);
  EXPECT_NE(relaunch.find("[R2ChapterLoader] Chapter 2.5 (story=wexborne) loaded"), std::string::npos) << relaunch;
  EXPECT_EQ(relaunch.find("\nE "), std::string::npos) << relaunch;
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.lastEpisode, INTERLUDE);
  EXPECT_EQ(game->progress.lastSceneIndex, 1);
  EXPECT_EQ(game->progress.lastUiState, LastUiState::InScene);
}

struct ReplayRun {
  const char* name;
  std::string firstPick, replayPick;
  float courage, trust;
};

void PrintTo(const ReplayRun& run, std::ostream* out) { *out << run.name; }

class ReplayJourneyTest : public ChapterBranchJourneyTest, public ::testing::WithParamInterface<ReplayRun> {};

// The replay waits for the sandbox advertisement's close, then plays the chapter again from its first scene. An
// option picked before pays nothing the second time; another option of the same choice pays its own.
TEST_P(ReplayJourneyTest, TheEndPanelReplaysTheChapterBehindARewardedAd) {
  picks = {GetParam().firstPick};
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  picks = {GetParam().replayPick};
  ASSERT_TRUE(PlayUntil([&] { return TapItem(REPLAY); }, 10)) << DescribeScreen();
  // A player who closes the ad early earns nothing; this one watches until the reward is earned.
  const auto shows = [&](std::string_view text) {
    return std::ranges::any_of(driver->Screen(), [&](const auto& item) { return item.text == text; });
  };
  for (double waited = 0; waited < AD_LIMIT_SECONDS && !shows("Reward earned"); waited += STEP_SECONDS)
    driver->Step(STEP_SECONDS);
  ASSERT_TRUE(TapItem(AD_CLOSE)) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([&] { return !OnEndPanel(); }, AD_LIMIT_SECONDS)) << DescribeScreen();
  EXPECT_TRUE(log.Contains("[EpisodeEndPanel] DoReplay → replaying chapter 1"));
  std::optional<GameData> replaying = SavedGame();
  ASSERT_TRUE(replaying);
  EXPECT_EQ(replaying->progress.lastEpisode, 1);
  EXPECT_EQ(replaying->progress.lastUiState, LastUiState::InScene);

  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  EXPECT_TRUE(picks.empty()) << "the replayed choice never showed";
  EXPECT_EQ(Chapter(), 1);
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->characteristics.GetStat("Courage"), GetParam().courage);
  EXPECT_EQ(game->characteristics.GetStat("Trust"), GetParam().trust);
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Picks, ReplayJourneyTest,
                         ::testing::Values(ReplayRun{"SameOption", "Hand it over", "Hand it over", 0, 2},
                                           ReplayRun{"OtherOption", "Hand it over", "Keep it hidden", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The free middle option of the first chapter's only choice: the squash and swell of the picked button, the selection
// haptic, and the event with the choice's place in the story.
TEST_F(ChapterBranchJourneyTest, APickIsFeltAtTheTapAndReportedWithItsPlace) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Find("", JUMP_OPTION).has_value(); })) << DescribeScreen();
  driver->Step(2);
  std::optional<playtest::ScreenItem> option = Find("", JUMP_OPTION);
  ASSERT_TRUE(option) << DescribeScreen();
  // The middle of the three buttons is the picked one.
  ZB_ChoiceHandler& handler = *DependencyResolver::Resolve<ZB_EpisodePlayer>()->choiceHandler;
  ASSERT_EQ(handler.SpawnedButtons().size(), 3U);
  Ref<Node> picked(*handler.SpawnedButtons()[1]);
  driver->Tap({option->x + option->width / 2, option->y + option->height / 2});
  float smallest = 1, largest = 1;
  for (int frame = 0; frame < SWELL_FRAMES && picked; ++frame) {
    driver->Step(PlaytestDriver::FRAME_SECONDS);
    if (!picked) break;
    smallest = std::min(smallest, picked->Scale().y);
    largest = std::max(largest, picked->Scale().x);
  }
  EXPECT_LT(smallest, 1) << "the picked button squashes down";
  EXPECT_NEAR(largest, ZB_ChoiceHandler::SELECTED_CHOICE_HOLD_SCALE, 0.01f) << "then swells";
  EXPECT_TRUE(log.Contains("cue=Selection"));
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  Close();

  std::vector<std::string> reported;
  std::istringstream journal(
      Files::Read(folder.Path() / "persistent" / "sandbox" / SandboxProductAnalytics::FILE_NAME).value_or(""));
  for (std::string line; std::getline(journal, line);) {
    std::optional<JsonValue> entry = JsonValue::Parse(line);
    if (!entry || entry->Get("call")->AsString() != "LogEvent") continue;
    std::optional<JsonValue> details = entry->Get("details");
    if (details->Get("name")->AsString() == "choice_selected") reported.push_back(details->Get("parameters")->Write());
  }
  EXPECT_EQ(reported,
            std::vector<std::string>{R"({"story_id":"wexborne","chapter":"chapter_001","choice_index":"choice_001",)"
                                     R"("selected_option":"option_002","choice_type":"free","total_options":3,)"
                                     R"("scene":"scene_002","scene_name":"The stranger"})"});
  ExpectNoErrors();
}

}  // namespace
}  // namespace lorimend::testing
