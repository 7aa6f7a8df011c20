/*
 * Checks which chapter a story opens with, first through the static ResumeChapter on manifests
 * built by hand, then through the component in a running scene that asks a test server for the
 * manifest. The fixture points the cloud config at that server and makes one story active. A test
 * then launches, may save progress, and finishes the boot preparation; the order of these steps
 * decides what the component finds when it chooses. Outcomes are read from request counts, the
 * current chapter and the stored progress.
 */
#include "engine/platform/Reachability.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/ContentServer.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/playback/EpisodeStartDecision.h"
#include "game/state/SaveFixture.h"

#include <vector>

namespace lorimend {
namespace {

constexpr const char* STORY = "wexborne";
// The path contains the id in STORY, so the two have to change together.
constexpr const char* MANIFEST_PATH = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";
constexpr const char* MANIFEST_THREE_CHAPTERS = R"({"chapters":[{"chapterId":1},{"chapterId":2},{"chapterId":3}]})";
// Stepped time in which a request can be made and answered. Tests that expect no request watch for
// the same span.
constexpr double SETTLE_SECONDS = 3;

MasterManifest ManifestOf(std::vector<float> chapters) {
  MasterManifest manifest;
  for (float chapter : chapters) {
    ChapterManifestEntry entry;
    entry.chapterId = chapter;
    manifest.chapters.emplace_back(entry);
  }
  // A manifest may hold empty entries. One is put at the end of each list here, so ResumeChapter
  // has to step over it.
  manifest.chapters.emplace_back(std::nullopt);
  return manifest;
}

TEST(EpisodeStartDecisionChoice, TheSavedChapterWhenTheManifestListsItElseTheFirstWholeChapter) {
  struct Case {
    float saved;
    std::vector<float> chapters;
    float expected;
  };
  // A listed chapter is kept even when fractional, as with 1.5. Otherwise the lowest whole chapter
  // wins, not the first in the list: {2.5, 3, 2} gives 2. With no whole chapter listed, as in
  // {1.5}, the answer is 1.
  for (const auto& [saved, chapters, expected] :
       {Case{0, {1, 1.5f, 2}, 1}, Case{2, {1, 2}, 2}, Case{3, {1, 2}, 1}, Case{1.5f, {1, 1.5f}, 1.5f},
        Case{0, {2.5f, 3, 2}, 2}, Case{4, {1.5f}, 1}}) {
    MasterManifest manifest = ManifestOf(chapters);
    EXPECT_EQ(EpisodeStartDecision::ResumeChapter(saved, &manifest), expected) << saved;
  }
  EXPECT_EQ(EpisodeStartDecision::ResumeChapter(3, nullptr), 1);
}

class EpisodeStartDecisionTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    cloud.devBaseUrl = server.BaseUrl();
    cloud.OnEnable();
    LibraryRouter::SetActiveStoryId(STORY);
  }
  void TearDown() override {
    // Reachability is static state that the offline test switches off, so it is put back for the
    // tests that follow.
    Reachability::Set(true);
    SaveFixture::TearDown();
  }
  EpisodeStartDecision& AddDecision() {
    return SceneManager::Get().Active()->Root().AddChild("EpisodeStartDecision").Add<EpisodeStartDecision>();
  }

  testing::ContentServer server;
  R2CloudConfig cloud;
};

TEST_F(EpisodeStartDecisionTest, ItWaitsForStartUpBeforeChoosing) {
  server.Serve(MANIFEST_PATH, MANIFEST_THREE_CHAPTERS);
  Launch();
  EpisodeStartDecision& decision = AddDecision();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(server.Count(MANIFEST_PATH), 0);
  LibraryBootPrep::Finish();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_GE(server.Count(MANIFEST_PATH), 1);
  EXPECT_EQ(decision.CurrentChapter(), 1);
}

TEST_F(EpisodeStartDecisionTest, WithoutAManifestTheSavedProgressIsKeptUntilOneArrives) {
  server.Serve(MANIFEST_PATH, "", 404);
  UserDataManager& save = Launch();
  save.SaveProgress(3, 2);
  LibraryBootPrep::Finish();
  EpisodeStartDecision& decision = AddDecision();
  frames.StepSeconds(SETTLE_SECONDS * 2);
  EXPECT_TRUE(decision.IsWaitingForInternet());
  EXPECT_EQ(Stored().progress.lastEpisode, 3);
  EXPECT_EQ(Stored().progress.lastSceneIndex, 2);

  // Once the manifest lists the saved chapter, that is the one asked for.
  server.Serve(MANIFEST_PATH, MANIFEST_THREE_CHAPTERS);
  // The retry constant is in milliseconds and the frames step in seconds. Waiting one full retry
  // interval plus the settling time leaves room for the second request and its answer.
  frames.StepSeconds(EpisodeStartDecision::PENDING_RESUME_RETRY_MS / 1000.0 + SETTLE_SECONDS);
  EXPECT_EQ(decision.CurrentChapter(), 3);
  EXPECT_EQ(Stored().progress.lastEpisode, 3);
}

TEST_F(EpisodeStartDecisionTest, AFinishedStoryKeepsItsCompletionMarkerWhileTheFirstChapterIsTried) {
  server.Serve(MANIFEST_PATH,
               R"({"totalChaptersCount":3,"chapters":[{"chapterId":1},{"chapterId":2},{"chapterId":3}]})");
  UserDataManager& save = Launch();
  // Chapter 4 of a story with 3 chapters is the completion marker: one past the last chapter.
  save.SaveProgress(4, 0);
  LibraryBootPrep::Finish();
  EpisodeStartDecision& decision = AddDecision();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_EQ(decision.CurrentChapter(), 1);
  EXPECT_EQ(Stored().progress.lastEpisode, 4) << "nothing is saved over the marker before a chapter loads";
}

TEST_F(EpisodeStartDecisionTest, OfflineItChoosesNothingAndKeepsTheSave) {
  server.Serve(MANIFEST_PATH, MANIFEST_THREE_CHAPTERS);
  UserDataManager& save = Launch();
  save.SaveProgress(2, 1);
  // Going offline before the boot preparation ends leaves no moment in which a request could go
  // out. The manifest is served all the same, so a count of zero means that nobody asked.
  Reachability::Set(false);
  LibraryBootPrep::Finish();
  EpisodeStartDecision& decision = AddDecision();
  frames.StepSeconds(SETTLE_SECONDS);
  EXPECT_TRUE(decision.IsWaitingForInternet());
  EXPECT_EQ(server.Count(MANIFEST_PATH), 0);
  EXPECT_EQ(Stored().progress.lastEpisode, 2);
}

}  // namespace
}  // namespace lorimend
