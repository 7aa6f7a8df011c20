/*
 * Checks how one save carries several stories: the live one sits in the main record and the others
 * in a stash, and activating a story swaps them, saves, tells listeners and points the library
 * router at it. Story ids are normalized first, so blanks and an older alias lead to the built-in
 * story. Queries and edits by id reach a stashed story without making it live. Many checks read
 * the stored document rather than memory, to show that a change was saved.
 */
#include "engine/core/Json.h"
#include "game/content/LibraryRouter.h"
#include "game/state/SaveFixture.h"
#include "game/state/save/UserDataManager.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lorimend {
namespace {

TEST(StoryContextNormalizing, TheOlderAliasAndEmptyIdsNameTheBuiltInStory) {
  // Surrounding blanks are trimmed, and the alias matches in any case but only as a whole, so
  // "legacy_ovrin2" stays itself. Other ids keep their case, which makes "Wexborne" and "wexborne"
  // two stories.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"legacy_ovrin", "ProjectOVRIN"},
      {"  LEGACY_Ovrin\t", "ProjectOVRIN"},
      {"", "ProjectOVRIN"},
      {"   ", "ProjectOVRIN"},
      {" wexborne ", "wexborne"},
      {"Wexborne", "Wexborne"},
      {"legacy_ovrin2", "legacy_ovrin2"},
  };
  for (const auto& [id, expected] : cases) EXPECT_EQ(UserDataManager::NormalizeStoryId(id), expected) << id;
}

class StoryContextTest : public testing::SaveFixture {};

TEST_F(StoryContextTest, SwitchingAwayAndBackRestoresAStoryAsItWasLeft) {
  UserDataManager& save = Launch();
  std::vector<std::pair<std::string, std::string>> switches;
  ScopedConnection watching = UserDataManager::OnActiveStoryChanged.Connect(
      [&](const std::string& from, const std::string& to) { switches.emplace_back(from, to); });

  save.ActivateStoryContext("A");
  save.SaveProgress(4, 2);
  save.Data().characteristics.SetStat("courage", 3);
  std::string leftA = WriteJson(save.Data().progress) + WriteJson(save.Data().characteristics);
  // The stepped clock stands still between this reading and the switch, so the stash time can be
  // compared exactly.
  int64_t leftAt = UserDataManager::NowUnix();

  save.ActivateStoryContext(" B ");
  EXPECT_EQ(save.Data().progress.lastEpisode, 1) << "a story never played starts fresh";
  EXPECT_EQ(save.GetStoryLastPlayedUnix("A"), leftAt);
  save.SaveProgress(2, 0);
  // Gives B a leaving time 60 seconds after A's, so the two cannot be confused.
  frames.Clock().SkipUtc(60);
  save.ActivateStoryContext("A");

  EXPECT_EQ(WriteJson(save.Data().progress) + WriteJson(save.Data().characteristics), leftA);
  GameData stored = Stored();
  EXPECT_EQ(stored.currentStoryId, "A");
  // A leaves the stash when it becomes live again; otherwise it would exist twice and the copies
  // could drift apart.
  ASSERT_EQ(stored.stashedStories.size(), 2u) << "the first launch's profile and B, once each";
  EXPECT_EQ(stored.stashedStories[0].storyId, "ProjectOVRIN");
  EXPECT_EQ(stored.stashedStories[1].storyId, "B");
  EXPECT_EQ(stored.stashedStories[1].progress.lastEpisode, 2);
  EXPECT_EQ(stored.stashedStories[1].lastPlayedAtUnix, leftAt + 60);
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "A");
  std::vector<std::pair<std::string, std::string>> expected = {{"ProjectOVRIN", "A"}, {"A", "B"}, {"B", "A"}};
  EXPECT_EQ(switches, expected);
}

TEST_F(StoryContextTest, ActivatingTheLiveStoryAgainChangesNothingButTheRouter) {
  UserDataManager& save = Launch();
  save.ActivateStoryContext("A");
  // Points the router elsewhere, so the last check shows that it is set even when the story is
  // already live.
  LibraryRouter::SetActiveStoryId("elsewhere");
  int switches = 0;
  ScopedConnection watching =
      UserDataManager::OnActiveStoryChanged.Connect([&](const std::string&, const std::string&) { ++switches; });
  // An unsaved change shows whether the activation saved.
  save.Data().progress.lastSceneIndex = 9;

  save.ActivateStoryContext("A");

  EXPECT_EQ(switches, 0);
  // Still 0, not the 9 in memory: activating the live story writes no save.
  EXPECT_EQ(Stored().progress.lastSceneIndex, 0);
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), "A");
}

TEST_F(StoryContextTest, TheStartUpRoutineActivatesTheRoutersStory) {
  // Set before Launch, because the start-up routine reads it there; SetUp has cleared it.
  LibraryRouter::SetActiveStoryId("wexborne");
  UserDataManager& save = Launch();
  EXPECT_EQ(save.CurrentStoryId(), "wexborne");
  EXPECT_EQ(Stored().currentStoryId, "wexborne");
}

TEST_F(StoryContextTest, AFailingHandlerIsLoggedAndTheSwitchStands) {
  UserDataManager& save = Launch();
  ScopedConnection failing = UserDataManager::OnActiveStoryChanged.Connect(
      [](const std::string&, const std::string&) { throw std::runtime_error("display gone"); });
  testing::LogCapture log;

  save.ActivateStoryContext("A");

  // The handler's exception must not leave the switch. The story it left is already stashed, hence
  // the count of 1, and the new id is stored.
  EXPECT_TRUE(log.Contains("[UserDataManager] OnActiveStoryChanged handler threw: display gone"));
  EXPECT_TRUE(log.Contains("[UserDataManager] SwitchActiveStory: 'ProjectOVRIN' → 'A'  (stash count: 1)"));
  EXPECT_EQ(Stored().currentStoryId, "A");
}

TEST_F(StoryContextTest, CompletionFollowsTheRecordedCountOrThePositionPastTheLastChapter) {
  struct Case {
    float completedUpTo;
    float lastEpisode;
    int totalChapters;
    bool completed;
  };
  // With nothing recorded the position decides: 13 is past 12 chapters, while 12 is still inside
  // the last one. A total of 0 is never completed. Once a count is recorded it wins: 12 of 12 is
  // completed even at position 1, and 11 is not, even at 13.
  const Case cases[] = {
      {0, 13, 12, true}, {0, 12, 12, false}, {0, 13, 0, false}, {12, 1, 12, true}, {11, 13, 12, false},
  };
  UserDataManager& save = Launch();
  for (const Case& c : cases) {
    save.Data().progress.completedUpTo = c.completedUpTo;
    save.Data().progress.lastEpisode = c.lastEpisode;
    EXPECT_EQ(save.IsStoryCompleted("ProjectOVRIN", c.totalChapters), c.completed)
        << c.completedUpTo << " / " << c.lastEpisode << " of " << c.totalChapters;
  }
  EXPECT_FALSE(save.IsStoryCompleted("never-played", 12));
}

TEST_F(StoryContextTest, AnEmptyIdNamesTheBuiltInStoryForCompletionReplayAndReset) {
  UserDataManager& save = Launch();
  // Belongs to chapter 3, so the replay of that chapter below has an entry to drop.
  save.Data().progress.activeMission.ledger = {{.chapterId = 3, .sceneIndex = 0, .clipId = "a", .delta = 10}};

  save.MarkStoryCompleted("", 12);
  EXPECT_EQ(Stored().progress.completedUpTo, 12);
  EXPECT_TRUE(save.IsStoryCompleted("", 12));

  save.MarkChapterReplayInProgress(" ", 3);
  EXPECT_EQ(Stored().progress.lastEpisode, 3);
  EXPECT_TRUE(Stored().progress.activeMission.ledger.empty());
  // A replay also takes back the completion, or the story would still count as finished while a
  // chapter is being played again.
  EXPECT_FALSE(save.IsStoryCompleted("", 12));

  save.SaveProgress(5, 2);
  save.ResetStoryProgress("");
  EXPECT_EQ(Stored().progress.lastEpisode, 1);
}

TEST_F(StoryContextTest, AStashedStoryIsCompletedRewoundAndResetInPlace) {
  UserDataManager& save = Launch();
  save.ActivateStoryContext("A");
  // Filled while A is live; activating B moves it into the stash, where the calls below must find
  // it.
  save.Data().progress.activeMission.ledger = {{.chapterId = 0.5f, .sceneIndex = 0, .clipId = "a", .delta = 10},
                                               {.chapterId = 2, .sceneIndex = 0, .clipId = "b", .delta = 5}};
  save.ActivateStoryContext("B");

  save.MarkStoryCompleted("A", 12);
  EXPECT_TRUE(save.IsStoryCompleted("A", 12));
  // Completing 12 chapters puts the position one past the last, at 13.
  EXPECT_EQ(save.GetStoryProgressOrNull("A")->lastEpisode, 13);

  save.MarkChapterReplayInProgress("A", 0.5f);
  const ChapterProgress& replay = *save.GetStoryProgressOrNull("A");
  // The position does not go below 1, though the replayed chapter is 0.5. The ledger still goes by
  // the exact 0.5, so only that chapter's entry is dropped and chapter 2 stays.
  EXPECT_EQ(replay.lastEpisode, 1);
  EXPECT_EQ(replay.completedUpTo, 0);
  ASSERT_EQ(replay.activeMission.ledger.size(), 1u);
  EXPECT_EQ(replay.activeMission.ledger[0].chapterId, 2);
  // A was stashed after the built-in story, so it is the last entry. Reading it from the store
  // shows that edits to a stashed story are saved too.
  EXPECT_EQ(Stored().stashedStories.back().progress.activeMission.ledger.size(), 1u);

  save.ResetStoryProgress("A");
  EXPECT_FALSE(save.HasStoryProgress("A"));
  // The reset keeps A's record and only makes it fresh, so the pointer is not null although A no
  // longer counts as having progress.
  EXPECT_TRUE(save.GetStoryProgressOrNull("A")->activeMission.ledger.empty());
  // Unlike the calls that complete, rewind or reset, this lookup does not take an empty id for the
  // built-in story, which is in the stash here.
  EXPECT_EQ(save.GetStoryProgressOrNull(""), nullptr);
}

}  // namespace
}  // namespace lorimend
