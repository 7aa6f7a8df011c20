// The fixture story played through taps alone: consent, each option of each choice, the chapter-end panel, on into
// chapter 2 and the end of the story; relaunches on the same data folder; damaged videos.

#include "journeys/StoryJourney.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

constexpr int STARTER_DIAMONDS = 10;
constexpr int STARTER_TICKETS = 5;
constexpr const char* CHAPTER_END = "[STUCK][TL] CHAPTER 1 COMPLETE";

struct ChoiceRun {
  const char* name;
  std::vector<std::string> picks;
  float courage;
  float trust;
  int diamonds;
};

void PrintTo(const ChoiceRun& run, std::ostream* out) { *out << run.name; }

float Stat(const GameData& game, const char* name) { return game.characteristics.GetStat(name); }

class StoryJourneyTest : public StoryJourney {
 protected:
  void ExpectNoErrors() const {
    for (const auto& line : log.Errors()) ADD_FAILURE() << "error logged: " << line;
  }
  // The chapter package with one entry replaced (or removed, when `body` is absent), and the loose copy too.
  void DamageVideo(int chapter, const std::string& video, const std::optional<std::string>& body) {
    const std::string number = std::to_string(chapter);
    std::vector<ZipEntry> entries;
    for (auto& entry : PackageEntries(static_cast<float>(chapter))) {
      if (entry.name != "Videos/" + video)
        entries.push_back(std::move(entry));
      else if (body)
        entries.push_back({entry.name, *body});
    }
    tree[PackagePath(static_cast<float>(chapter))] = ZipBytes(entries);
    const std::string loose = "/legacy/development/wexborne/Chapter" + number + "/Videos/" + video;
    if (body)
      tree[loose] = *body;
    else
      tree.erase(loose);
  }
};

class ChapterOneChoiceTest : public StoryJourneyTest, public ::testing::WithParamInterface<ChoiceRun> {};

TEST_P(ChapterOneChoiceTest, EachOptionReachesTheChapterEndWithItsStatsAndPrice) {
  picks = GetParam().picks;
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  EXPECT_TRUE(picks.empty()) << "the choice never showed";
  EXPECT_EQ(Chapter(), 1);
  EXPECT_TRUE(log.Contains(CHAPTER_END));
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(Stat(*game, "Courage"), GetParam().courage);
  EXPECT_EQ(Stat(*game, "Trust"), GetParam().trust);
  EXPECT_EQ(game->currency.diamond, GetParam().diamonds);
  EXPECT_EQ(game->progress.gemSpentTotal, STARTER_DIAMONDS - GetParam().diamonds);
  ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Options, ChapterOneChoiceTest,
                         ::testing::Values(ChoiceRun{"FreeTrust", {"Hand it over"}, 0, 2, STARTER_DIAMONDS},
                                           ChoiceRun{"FreeCourage", {"Keep it hidden"}, 2, 0, STARTER_DIAMONDS},
                                           ChoiceRun{"TenDiamonds", {"Break the seal"}, 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class WholeStoryTest : public StoryJourneyTest, public ::testing::WithParamInterface<ChoiceRun> {};

// Chapter 2 opens on a tap-to-start segment, holds a loop for its hold window, plays a trimmed segment that fades
// out, and asks its question with icons; the story ends on the end panel and is marked complete.
TEST_P(WholeStoryTest, PlaysIntoChapterTwoAndToTheEndOfTheStory) {
  picks = GetParam().picks;
  playNext = true;
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnStoryEndPanel(); })) << DescribeScreen();
  EXPECT_EQ(Chapter(), 2);
  EXPECT_TRUE(picks.empty()) << "a choice never showed";
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(Stat(*game, "Courage"), GetParam().courage);
  EXPECT_EQ(Stat(*game, "Trust"), GetParam().trust);
  EXPECT_EQ(game->currency.diamond, GetParam().diamonds);
  // Both chapters are within the configured free chapters.
  EXPECT_EQ(game->currency.ticket, STARTER_TICKETS);
  EXPECT_EQ(game->progress.completedUpTo, 2);
  // A finished story resumes past its last chapter.
  EXPECT_EQ(game->progress.lastEpisode, 3);
  ExpectNoErrors();
}

// Chapter 2's first segment adds a point of courage by itself.
INSTANTIATE_TEST_SUITE_P(
    Options, WholeStoryTest,
    ::testing::Values(ChoiceRun{"StatCost", {"Hand it over", "Light the lamp"}, 0, 3, STARTER_DIAMONDS},
                      ChoiceRun{"Free", {"Hand it over", "Leave it dark"}, 2, 2, STARTER_DIAMONDS}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoryJourneyTest, ARelaunchMidChapterResumesAtTheSavedSceneWithoutChargingAgain) {
  picks = {"Break the seal"};
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return picks.empty(); })) << DescribeScreen();
  driver->Step(3);
  Close();
  std::optional<GameData> before = SavedGame();
  ASSERT_TRUE(before);
  ASSERT_EQ(before->currency.diamond, 0);

  const std::string relaunch = RelaunchProgram("relaunch", 30);
  EXPECT_NE(relaunch.find("[R2ChapterLoader] Chapter 1 (story=wexborne) loaded"), std::string::npos);
  EXPECT_EQ(relaunch.find("\nE "), std::string::npos) << relaunch;
  std::optional<GameData> after = SavedGame();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->progress.lastEpisode, 1);
  EXPECT_GE(after->progress.lastSceneIndex, before->progress.lastSceneIndex);
  EXPECT_EQ(after->currency.diamond, 0);
  EXPECT_EQ(after->progress.gemSpentTotal, STARTER_DIAMONDS);
  EXPECT_EQ(Stat(*after, "Courage"), Stat(*before, "Courage"));
  EXPECT_EQ(Stat(*after, "Trust"), Stat(*before, "Trust"));
  ExpectNoErrors();
}

TEST_F(StoryJourneyTest, ARelaunchOnTheEndPanelComesBackToTheEndPanel) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  Close();
  std::optional<GameData> before = SavedGame();
  ASSERT_TRUE(before);
  ASSERT_EQ(before->progress.lastUiState, LastUiState::OnEndPanel);

  const std::string relaunch = RelaunchProgram("relaunch", 30);
  EXPECT_EQ(relaunch.find("\nE "), std::string::npos) << relaunch;
  std::optional<GameData> after = SavedGame();
  ASSERT_TRUE(after);
  EXPECT_EQ(after->progress.lastUiState, LastUiState::OnEndPanel);
  EXPECT_EQ(after->progress.lastEpisode, before->progress.lastEpisode);
  EXPECT_EQ(after->progress.lastSceneIndex, before->progress.lastSceneIndex);
  EXPECT_EQ(after->currency, before->currency);
  ExpectNoErrors();
}

struct DamagedVideo {
  const char* name;
  std::optional<std::string> body;
};

void PrintTo(const DamagedVideo& damage, std::ostream* out) { *out << damage.name; }

class DamagedVideoTest : public StoryJourneyTest, public ::testing::WithParamInterface<DamagedVideo> {};

// The damaged video is bad server data and earns its clear error; nothing else may go wrong on the way.
TEST_P(DamagedVideoTest, TheChapterStillReachesItsEnd) {
  const std::string video = "stranger.mp4";
  DamageVideo(1, video, GetParam().body);
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  EXPECT_TRUE(log.Contains(CHAPTER_END));
  for (const auto& line : log.Errors()) EXPECT_NE(line.find(video), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Videos, DamagedVideoTest,
                         ::testing::Values(DamagedVideo{"Missing", std::nullopt},
                                           DamagedVideo{"Corrupt", std::string(4096, '\x5a')}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lorimend::testing
