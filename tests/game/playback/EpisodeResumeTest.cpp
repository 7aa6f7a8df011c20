/*
 * Checks how the game picks a chapter to resume: first as plain calls on hand-built manifests,
 * then end to end with a player, a loopback server and a stored save. The usual path is to publish
 * packages, launch, write the save, finish the boot prep, add the player and step frames. The
 * outcome is read from three places: the chapters announced as started, what the player holds, and
 * what is stored. An empty start list next to a loaded chapter is how a restored end panel is told
 * apart from playback.
 */
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/panels/EndPanelFixture.h"
#include "game/panels/gates/GateScene.h"
#include "game/playback/EpisodePlayerFixture.h"
#include "testing/LogCapture.h"

#include <vector>

namespace lorimend {
namespace {

using testing::Scenes;

// Simulated time for a manifest fetch and a chapter load to finish. Checks that something did not
// happen lean on it too: a request count of 0 means little unless a request had time to be made.
constexpr double SETTLE_SECONDS = 3;

// Keeps the chapters in the order given, so a case can list them unsorted. A total of 0 stands for
// a manifest that sets no limit.
MasterManifest ManifestOf(std::vector<float> chapters, int total = 0) {
  MasterManifest manifest;
  manifest.totalChaptersCount = total;
  for (float chapter : chapters) {
    ChapterManifestEntry entry;
    entry.chapterId = chapter;
    manifest.chapters.emplace_back(entry);
  }
  // Each manifest built here ends in an entry without a value, so the lookups under test also have
  // to step over an absent row.
  manifest.chapters.emplace_back(std::nullopt);
  return manifest;
}

TEST(EpisodeResumeChoice, TheSavedChapterWhenTheManifestListsItElseTheFirstWholeChapter) {
  struct Case {
    float saved;
    std::vector<float> chapters;
    float expected;
  };
  // An interlude such as 1.5 is resumed when it is saved and listed, but is never the fallback.
  // With nothing usable saved, {2.5, 3, 2} gives 2: the lowest whole chapter, not the first row.
  // With only 1.5 listed and 4 saved, no whole chapter exists and the answer is 1.
  for (const auto& [saved, chapters, expected] :
       {Case{0, {1, 1.5f, 2}, 1}, Case{2, {1, 2}, 2}, Case{3, {1, 2}, 1}, Case{1.5f, {1, 1.5f}, 1.5f},
        Case{0, {2.5f, 3, 2}, 2}, Case{4, {1.5f}, 1}}) {
    MasterManifest manifest = ManifestOf(chapters);
    EXPECT_EQ(EpisodeResume::ResumeChapter(saved, &manifest), expected) << saved;
  }
  // Without a manifest even a saved chapter 3 gives 1, so a caller that wants to keep the save has
  // to notice the missing manifest itself.
  EXPECT_EQ(EpisodeResume::ResumeChapter(3, nullptr), 1);
}

TEST(EpisodeResumeChoice, TheHighestWholeChapterWithinTheTotal) {
  struct Case {
    std::vector<float> chapters;
    int total;
    float expected;
  };
  // A total of 2 cuts off the listed chapter 3, while a total of 0 sets no limit. In {1, 2, 2.5}
  // the answer is 2 because 2.5 is not whole, and a list with no whole chapter falls back to 1.
  for (const auto& [chapters, total, expected] :
       {Case{{1, 1.5f, 2}, 2, 2}, Case{{1, 2, 3}, 2, 2}, Case{{1, 2, 2.5f}, 0, 2}, Case{{1.5f}, 0, 1}}) {
    MasterManifest manifest = ManifestOf(chapters, total);
    EXPECT_EQ(EpisodeResume::HighestManifestChapter(&manifest), expected) << total;
  }
}

class EpisodeResumeTest : public testing::EpisodePlayerFixture {
 protected:
  // The extra text lands right after the id's value, so it has to bring its own leading comma. The
  // scene has no segments, which is enough for a chapter to load and start.
  static std::string OneScene(const std::string& extra = "") {
    return Scenes({R"("id":"only")" + extra + R"(,"segments":[])"});
  }
  // The chapters a start or a resume began, in order.
  std::vector<float> started;
  // Declared after the list it writes to: members are destroyed in reverse order, so the
  // connection goes before the list does.
  ScopedConnection startWatch =
      ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float chapter) { started.push_back(chapter); });
};

TEST_F(EpisodeResumeTest, ItWaitsForStartUpBeforeChoosing) {
  Publish({{1, OneScene()}});
  Launch();
  ZB_EpisodePlayer& player = AddPlayer();
  // The player is already active here but the boot prep is not finished, so the manifest must not
  // have been requested yet.
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(server.Count(ManifestPath()), 0);
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  // At least one rather than exactly one, because loading the chapter may fetch the manifest again
  // after the choice has read it.
  EXPECT_GE(server.Count(ManifestPath()), 1);
  EXPECT_EQ(player.CurrentChapter(), 1);
  EXPECT_EQ(started, std::vector<float>{1});
}

// Once the manifest lists chapters the whole decision runs again: the saved chapter plays, or its end panel comes back.
TEST_F(EpisodeResumeTest, WithoutAManifestTheSavedProgressIsKeptUntilOneArrives) {
  struct Case {
    LastUiState state;
    std::vector<float> expectedStarts;
  };
  for (const auto& [state, expectedStarts] : {Case{LastUiState::InScene, {3}}, Case{LastUiState::OnEndPanel, {}}}) {
    SCOPED_TRACE(static_cast<int>(state));
    // The loader and the manifest router keep static state, so each round clears what the previous
    // one loaded before the server starts to answer 404.
    R2ChapterLoader::UnloadEverything();
    R2ManifestRouter::ResetAll();
    server.Serve(ManifestPath(), "", 404);
    UserDataManager& save = Relaunch();
    save.SaveProgress(3, 0);
    save.SaveLastUiState(static_cast<int32_t>(state));
    started.clear();
    LibraryBootPrep::Finish();
    ZB_EpisodePlayer& player = AddPlayer();
    frames.StepSeconds(SETTLE_SECONDS * 2);
    EXPECT_TRUE(player.IsWaitingForInternet());
    EXPECT_EQ(Stored().progress.lastEpisode, 3);

    // Replaces the 404 and forgets the held manifest. Chapter 1 is published as well, so a start
    // of 3 shows that the save was followed and not the fallback.
    Publish({{1, OneScene()}, {3, OneScene()}});
    // A whole retry interval covers the worst case, a manifest that appears just after an attempt;
    // the settle time then covers the load.
    frames.StepSeconds(EpisodeResume::PENDING_RESUME_RETRY_MS / 1000.0 + SETTLE_SECONDS);
    EXPECT_EQ(started, expectedStarts);
    EXPECT_FALSE(player.IsWaitingForInternet());
    EXPECT_EQ(player.CurrentChapter(), 3);
    EXPECT_NE(player.Chapter(), nullptr);
  }
}

TEST_F(EpisodeResumeTest, OfflineItChoosesNothingAndKeepsTheSave) {
  Publish({{1, OneScene()}, {2, OneScene()}});
  UserDataManager& save = Launch();
  save.SaveProgress(2, 1);
  // Set before the boot prep finishes, so the first decision already sees the device offline. The
  // server would still answer, hence the count of 0 below shows that no request was even tried.
  Reachability::Set(false);
  LibraryBootPrep::Finish();
  ZB_EpisodePlayer& player = AddPlayer();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(player.IsWaitingForInternet());
  EXPECT_EQ(server.Count(ManifestPath()), 0);
  EXPECT_EQ(Stored().progress.lastEpisode, 2);
}

// A finished story resumes on the last chapter's end panel; a branch interlude the manifest lists, although past the
// total, is played like any other, while a whole chapter past the total is the marker even when it is listed.
TEST_F(EpisodeResumeTest, PastTheTotalOnlyAListedInterludeIsNoCompletionMarker) {
  struct Case {
    float saved;
    float expectedChapter;
    std::vector<float> expectedStarts;
  };
  // With a total of 2, a saved 3 brings back chapter 2 without a start, while a saved 2.5 starts
  // 2.5. Both have a package on the server, so a failed load cannot explain the difference.
  for (const auto& [saved, expectedChapter, expectedStarts] : {Case{3, 2, {}}, Case{2.5f, 2.5f, {2.5f}}}) {
    Publish({{1, OneScene()}, {1.5f, OneScene()}, {2, OneScene()}, {2.5f, OneScene()}, {3, OneScene()}}, 2);
    UserDataManager& save = Relaunch();
    save.SaveProgress(saved, 0);
    started.clear();
    LibraryBootPrep::Finish();
    ZB_EpisodePlayer& player = AddPlayer();
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_EQ(player.CurrentChapter(), expectedChapter) << saved;
    EXPECT_NE(player.Chapter(), nullptr) << saved;
    EXPECT_EQ(started, expectedStarts) << saved;
    EXPECT_EQ(Stored().progress.lastEpisode, saved) << "nothing is saved over the marker";
  }
}

// The load fetches the manifest anew; a chapter the fresh one no longer lists gives way to the first chapter.
TEST_F(EpisodeResumeTest, ASavedChapterDroppedFromTheManifestMeanwhileStartsTheFirstChapter) {
  Publish({{1, OneScene()}, {3, OneScene()}}, 0, {2});
  UserDataManager& save = Relaunch();
  save.SaveProgress(2, 0);
  // Makes the router hold the manifest that still lists chapter 2, so the choice settles on 2
  // before the load finds it gone.
  Task<bool> held = R2ManifestRouter::EnsureLoadedAsync(STORY);
  ASSERT_TRUE(StepUntil([&held] { return held.IsDone(); }));
  // The held manifest is kept on purpose. Forgetting it would let the choice itself read the new
  // list, and the load would never meet a dropped chapter.
  Publish({{1, OneScene()}, {3, OneScene()}}, 0, {}, true);
  testing::LogCapture log;
  LibraryBootPrep::Finish();
  ZB_EpisodePlayer& player = AddPlayer();
  frames.StepSeconds(SETTLE_SECONDS);
  // A start of chapter 1 could also come from the choice; the message shows that it came from the
  // load.
  EXPECT_TRUE(log.Contains("Chapter 2 not in manifest — starting at first chapter 1."));
  EXPECT_EQ(started, std::vector<float>{1});
  EXPECT_FALSE(player.IsWaitingForInternet());
}

TEST_F(EpisodeResumeTest, ARelaunchOnTheEndPanelOffersTheBranchTheLastSceneNamed) {
  Publish({{1, Scenes({R"("id":"a","segments":[])", R"("id":"b","nextChapterId":2.5,"nextSceneId":"fork")"})},
           {2.5f, OneScene()}});
  UserDataManager& save = Launch();
  // Scene index 1 is the chapter's last scene, the one that names chapter 2.5 and the scene
  // "fork". That scene is not played again, so the branch has to be read from the loaded chapter.
  save.SaveProgress(1, 1);
  save.SaveLastUiState(static_cast<int32_t>(LastUiState::OnEndPanel));
  LibraryBootPrep::Finish();
  ZB_EpisodePlayer& player = AddPlayer();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(started.empty()) << "the end panel comes back instead of the scene";
  EXPECT_NE(player.Chapter(), nullptr);
  EXPECT_EQ(player.PendingNextChapterId(), 2.5f);
  EXPECT_EQ(player.PendingNextChapterScene(), "fork");
}

// No video plays behind a restored end panel; the loading overlay must not wait out its stall limit over it.
TEST_F(EpisodeResumeTest, TheLoadingOverlayLiftsOffARestoredEndPanel) {
  struct Case {
    const char* name;
    float saved;
    LastUiState state;
  };
  // The second case is saved as in a scene, yet 3 lies past the total of 2, so it too ends on an
  // end panel.
  for (const auto& [name, saved, state] :
       {Case{"chapter end", 1, LastUiState::OnEndPanel}, Case{"finished story", 3, LastUiState::InScene}}) {
    SCOPED_TRACE(name);
    Publish({{1, OneScene()}, {2, OneScene()}}, 2);
    UserDataManager& save = Relaunch();
    save.SaveProgress(saved, 0);
    save.SaveLastUiState(static_cast<int32_t>(state));
    // Held through a reference that turns empty when the overlay removes itself, which may happen
    // while the frames are stepped.
    Ref<BootLoadingProgress> overlay(
        SceneManager::Get().Active()->Root().AddChild("BootLoading").Add<BootLoadingProgress>());
    LibraryBootPrep::Finish();
    AddPlayer();
    frames.StepSeconds(SETTLE_SECONDS);
    EXPECT_TRUE(started.empty());
    // Faded out and gone, or on its way.
    EXPECT_TRUE(!overlay || overlay->IsHiding());
    if (overlay) overlay->GetNode().Destroy();
    frames.Step();
  }
}

// The rating prompt belongs to a chapter's end: a relaunch on a rating chapter's end panel offers it again, a relaunch
// on the finished story, whose last chapter is that same chapter, does not.
TEST_F(EpisodeResumeTest, ARelaunchOffersTheRatingPromptOnAChaptersEndPanelOnly) {
  struct Case {
    const char* name;
    float saved;
    LastUiState state;
    bool offered;
  };
  for (const auto& [name, saved, state, offered] : {Case{"chapter end", 2, LastUiState::OnEndPanel, true},
                                                    Case{"finished story", 3, LastUiState::InScene, false}}) {
    SCOPED_TRACE(name);
    Publish({{1, OneScene()}, {2, OneScene()}}, 2);
    CommonRemoteConfig config;
    config.rateUsChapters = {2};
    UserDataManager& save = Relaunch({.containers = true, .config = config});
    save.SaveProgress(saved, 0);
    save.SaveLastUiState(static_cast<int32_t>(state));
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>();
    // The panels are in place before the boot prep finishes, so the restore has something to show.
    UIManager& panels =
        testing::AddPanelManager(canvas, {PanelTemplate::Of<EpisodeEndPanel>(testing::BuildTestEndPanel),
                                          PanelTemplate::Of<ComingSoonPanel>(testing::BuildTestComingSoon),
                                          PanelTemplate::Of<RateUsPanel>(testing::PlainRateUs)});
    LibraryBootPrep::Finish();
    AddPlayer();
    frames.StepSeconds(SETTLE_SECONDS);
    // Which of the two panels appears does not matter here. One of them must, or a missing rating
    // prompt would prove nothing.
    EXPECT_TRUE(panels.IsPanelActive<EpisodeEndPanel>() || panels.IsPanelActive<ComingSoonPanel>());
    EXPECT_EQ(panels.IsPanelActive<RateUsPanel>(), offered);
  }
}

TEST_F(EpisodeResumeTest, AnEndPanelChapterThatFailsToLoadFallsThroughToTheScene) {
  // Chapter 2 is listed but its package is missing, so the choice accepts it and only the load
  // fails.
  Publish({{1, OneScene()}}, 0, {2});
  UserDataManager& save = Launch();
  save.SaveProgress(2, 0);
  save.SaveLastUiState(static_cast<int32_t>(LastUiState::OnEndPanel));
  testing::LogCapture log;
  LibraryBootPrep::Finish();
  ZB_EpisodePlayer& player = AddPlayer();
  // Twice the usual time, since two loads fail in turn: one for the end panel, then one for the
  // scene.
  frames.StepSeconds(SETTLE_SECONDS * 2);
  EXPECT_TRUE(
      log.Contains("[ZB_EpisodePlayer] couldn't load chapter 2 for EndPanel restore — falling through to "
                   "scene resume."));
  EXPECT_TRUE(log.Contains("[ZB_EpisodePlayer] Chapter 2 failed to load."));
  EXPECT_TRUE(player.IsWaitingForInternet()) << "it keeps trying the saved chapter";
  EXPECT_EQ(Stored().progress.lastEpisode, 2);
}

// A chapter asked for on purpose that fails to load waits for the network instead of leaving a dead screen; a paid
// next chapter also becomes the resume point, so a relaunch does not charge for it again.
TEST_F(EpisodeResumeTest, AChapterAskedForThatFailsToLoadWaitsForTheNetwork) {
  Publish({{1, OneScene()}}, 0, {2});
  UserDataManager& save = Launch();
  save.SaveProgress(1, 0);
  save.SaveLastUiState(static_cast<int32_t>(LastUiState::OnEndPanel));
  ZB_EpisodePlayer& player = AddPlayer();
  // The boot prep is not finished in this test, so this call alone asks for chapter 2.
  player.PlayEpisode(2);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(player.IsWaitingForInternet());
  EXPECT_EQ(player.CurrentChapter(), 2);
  // The save moves from chapter 1's end panel to chapter 2 in a scene although nothing was loaded.
  EXPECT_EQ(Stored().progress.lastEpisode, 2);
  EXPECT_EQ(Stored().progress.lastUiState, LastUiState::InScene);

  // Once the chapter can be had, the waiting resume plays exactly it.
  Publish({{1, OneScene()}, {2, OneScene()}});
  frames.StepSeconds(EpisodeResume::PENDING_RESUME_RETRY_MS / 1000.0 + SETTLE_SECONDS);
  EXPECT_EQ(started, std::vector<float>{2});
  EXPECT_FALSE(player.IsWaitingForInternet());
}

TEST_F(EpisodeResumeTest, TheSavedChapterThatFailsToLoadKeepsItsSavedScene) {
  Publish({{1, OneScene()}}, 0, {2});
  UserDataManager& save = Launch();
  save.SaveProgress(2, 3);
  ZB_EpisodePlayer& player = AddPlayer();
  // Asks for the chapter that is already saved. Writing it as a new resume point would put the
  // scene back to the start, so index 3 has to survive the failure.
  player.PlayEpisode(2);
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(player.IsWaitingForInternet());
  EXPECT_EQ(Stored().progress.lastEpisode, 2);
  EXPECT_EQ(Stored().progress.lastSceneIndex, 3);
}

}  // namespace
}  // namespace lorimend
