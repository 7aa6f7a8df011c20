#include "engine/io/Folders.h"
#include "engine/io/TempFolder.h"
#include "engine/platform/Reachability.h"
#include "game/content/ContentServer.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/media/R2MediaCache.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::ContentServer;
using testing::LogCapture;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;

constexpr int MAX_FRAMES = 3000;
constexpr const char* STORY = "wexborne";
constexpr const char* TOKEN = "2026-01-02T03:04:05Z";
constexpr const char* PACKAGE_PATH = "/pkg/ch1.zip";
constexpr const char* MANIFEST_PATH = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";

std::vector<testing::ZipEntry> Package() {
  return {{"Chapter_1.json", "{}"}, {"Videos/intro.mp4", std::string(5000, 'v')}, {".version", "1"}};
}

class ChapterBundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve(FolderOptions{temp.Path(), std::nullopt}));
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
  }

  ChapterManifestEntry Entry(float chapterId, const std::string& path) const {
    ChapterManifestEntry entry;
    entry.chapterId = chapterId;
    entry.bundle.url = server.Url(path);
    entry.publishedAtUtc = TOKEN;
    return entry;
  }

  bool Await(const Task<bool>& task, int maxFrames = MAX_FRAMES) {
    for (int frame = 0; frame < maxFrames && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() && task.Result();
  }

  SteppedFrames frames;
  TempFolder temp;
  ContentServer server;
  R2CloudConfig config;
};

TEST_F(ChapterBundleManagerTest, APackageIsDownloadedOnceExtractedAndKeptInItsVersionedFolder) {
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  std::vector<float> progress;
  std::vector<float> ready;
  ScopedConnection onProgress =
      ChapterBundleManager::OnFetchProgress().Connect([&](float p) { progress.push_back(p); });
  ScopedConnection onReady = ChapterBundleManager::OnBundleReady().Connect([&](float id) { ready.push_back(id); });

  Task<bool> first = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  Task<bool> joiner = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  EXPECT_TRUE(Await(first));
  EXPECT_TRUE(Await(joiner));

  EXPECT_EQ(server.Requests(), std::vector<std::string>{"/pkg/ch1.zip?v=2026-01-02T03:04:05Z"});
  fs::path root = R2MediaCache::ChapterRoot(STORY, 1);
  EXPECT_EQ(root, R2MediaCache::CacheRoot() / "wexborne" / "Chapter1_2026-01-02T03_04_05Z");
  EXPECT_EQ(ReadFile(root / "Videos" / "intro.mp4"), std::string(5000, 'v'));
  EXPECT_TRUE(fs::is_regular_file(ChapterBundleManager::GetLocalZipPath(STORY, 1)));
  EXPECT_EQ(ready, std::vector<float>{1});
  EXPECT_EQ(progress.back(), 1);
  // No temporary download is left at the top of the cache.
  for (const auto& item : fs::directory_iterator(R2MediaCache::CacheRoot())) EXPECT_TRUE(item.is_directory());

  // The kept package answers a single missing file.
  fs::path again = temp.Path() / "recovered.mp4";
  EXPECT_TRUE(ChapterBundleManager::TryRecoverFromZip(STORY, 1, R2MediaCache::LaneKind::Video, "intro.mp4", again));
  EXPECT_FALSE(ChapterBundleManager::TryRecoverFromZip(STORY, 1, R2MediaCache::LaneKind::Video, "../Chapter_1.json",
                                                       temp.Path() / "escape"));
  EXPECT_FALSE(fs::exists(temp.Path() / "escape"));
}

TEST_F(ChapterBundleManagerTest, BadPackagesFailAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    int requests;
    const char* logged;
  };
  std::string hostile = testing::ZipBytes({{"Videos/a.mp4", "a"}, {"../../outside.txt", "x"}});
  for (const auto& [name, status, body, requests, logged] :
       {Case{"not found", 404, "missing", 1, "bundle NOT FOUND (404) for chapter 1"},
        Case{"corrupt", 200, "this is no zip", 1, "unzip failed for chapter 1"},
        Case{"hostile entries", 200, hostile, 1, "unzip failed for chapter 1"}}) {
    LogCapture log;
    std::string path = fmt::format("/pkg/case{}.zip", server.Requests().size());
    server.Serve(path, body, status);
    size_t before = server.Requests().size();
    EXPECT_FALSE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, path)))) << name;
    EXPECT_EQ(server.Requests().size() - before, static_cast<size_t>(requests)) << name;
    EXPECT_TRUE(log.Contains(logged)) << name;
    EXPECT_FALSE(fs::exists(R2MediaCache::ChapterRoot(STORY, 1))) << name;
    EXPECT_FALSE(fs::exists(temp.Path() / "outside.txt")) << name;
    EXPECT_FALSE(fs::exists(temp.Path() / "temp" / "outside.txt")) << name;
  }
}

TEST_F(ChapterBundleManagerTest, ServerErrorsAreTriedAgainWithBackOffUntilTheyPass) {
  LogCapture log;
  server.Serve(PACKAGE_PATH, "busy", 500);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  // Three tries of the client with their pauses, then the first outer pause of 2 s.
  frames.StepSeconds(3);
  EXPECT_EQ(server.Count(PACKAGE_PATH), 3);
  EXPECT_TRUE(log.Contains("[ChapterBundleManager] download failed (ServerError"));
  EXPECT_TRUE(log.Contains("retrying in 2000ms (outer #1)"));
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download FAILED (ServerError"));
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  EXPECT_TRUE(Await(fetch));
  EXPECT_EQ(server.Count(PACKAGE_PATH), 4);
}

TEST_F(ChapterBundleManagerTest, OfflineTheRequestWaitsWithoutCountingAttempts) {
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  Reachability::Set(false);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  frames.StepSeconds(60);
  EXPECT_FALSE(fetch.IsDone());
  EXPECT_TRUE(server.Requests().empty());
  Reachability::Set(true);
  EXPECT_TRUE(Await(fetch));
}

TEST_F(ChapterBundleManagerTest, CleaningAChapterSparesChaptersWhoseIdsBeginTheSame) {
  fs::create_directories(R2MediaCache::CacheRoot());
  fs::path otherDownload = R2MediaCache::CacheRoot() / "Chapter10.638000000000000000.zip.tmp";
  fs::path halfDownload = R2MediaCache::CacheRoot() / "Chapter1.5.638000000000000000.zip.tmp";
  fs::path oldOwn = R2MediaCache::CacheRoot() / "Chapter1.638000000000000000.zip.tmp";
  for (const auto& file : {otherDownload, halfDownload, oldOwn}) testing::WriteFile(file, "partial");
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync("", Entry(1, PACKAGE_PATH))));
  EXPECT_TRUE(fs::exists(otherDownload));
  EXPECT_TRUE(fs::exists(halfDownload));
  EXPECT_FALSE(fs::exists(oldOwn));
}

class ChapterPredownloaderTest : public ChapterBundleManagerTest {
 protected:
  void SetUp() override {
    ChapterBundleManagerTest::SetUp();
    std::string manifest =
        fmt::format(R"({{"chapters":[{{"chapterId":2,"bundle":{{"url":"{}"}},"publishedAtUtc":"{}"}}]}})",
                    server.Url("/pkg/ch2.zip"), TOKEN);
    server.Serve(MANIFEST_PATH, manifest);
    ASSERT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync(STORY)));
  }

  std::optional<ChapterPredownloader::StageState> StateOf() const {
    for (const auto& record : ChapterPredownloader::GetSnapshot()) return record->state;
    return std::nullopt;
  }
};

TEST_F(ChapterPredownloaderTest, TheNextChapterIsStagedAndClaimedWithoutAFetch) {
  LogCapture log;
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(Package()));
  ChapterPredownloader::OnChapterLoaded(STORY, 1.5f);
  frames.StepSeconds(3);
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 0);
  for (int frame = 0; frame < MAX_FRAMES && StateOf() != ChapterPredownloader::StageState::Extracted; ++frame)
    frames.Step();
  ASSERT_EQ(StateOf(), ChapterPredownloader::StageState::Extracted);
  EXPECT_FALSE(fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2)));

  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, *R2ManifestRouter::GetChapter(STORY, 2))));
  EXPECT_TRUE(log.Contains("served pre-extracted"));
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 1);
  EXPECT_EQ(ReadFile(R2MediaCache::ChapterRoot(STORY, 2) / "Videos" / "intro.mp4"), std::string(5000, 'v'));
  EXPECT_TRUE(ChapterPredownloader::GetSnapshot().empty());
}

TEST_F(ChapterPredownloaderTest, AClaimDuringPreExtractionStopsItAndTakesTheZip) {
  LogCapture log;
  // Big enough that extraction outlasts the frame in which the download was staged.
  std::vector<testing::ZipEntry> big = Package();
  for (int file = 0; file < 40; ++file) big.push_back({fmt::format("Videos/{}.mp4", file), std::string(1 << 20, 'b')});
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(big));
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  for (int frame = 0; frame < MAX_FRAMES && StateOf() != ChapterPredownloader::StageState::Ready; ++frame)
    frames.Step();
  ASSERT_EQ(StateOf(), ChapterPredownloader::StageState::Ready);

  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, *R2ManifestRouter::GetChapter(STORY, 2))));
  frames.Step(10);
  EXPECT_TRUE(log.Contains("served from predownload cache"));
  EXPECT_FALSE(log.Contains("pre-extracted — next switch is instant"));
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 1);
  EXPECT_TRUE(fs::is_regular_file(R2MediaCache::ChapterRoot(STORY, 2) / "Videos" / "39.mp4"));
  EXPECT_TRUE(fs::is_regular_file(ChapterBundleManager::GetLocalZipPath(STORY, 2)));
  EXPECT_FALSE(fs::exists(ChapterPredownloader::ExtractedDir(STORY, 2)));
}

TEST_F(ChapterPredownloaderTest, BundleUrlsAreBuiltFromTheContentRootAndCarryTheirVersion) {
  std::string root = config.GetContentRootUrl(STORY, "1.0");
  struct Case {
    std::string url;
    std::string published;
    std::string story;
    std::string expected;
  };
  for (const auto& [url, published, story, expected] :
       {Case{"/chapter_002/pkg.zip", "a b", STORY, root + "/chapter_002/pkg.zip?v=a%20b"},
        Case{"", "", STORY, config.GetChapterZipUrl(STORY, "1.0", 2)},
        Case{"HTTPS://cdn.example/p.zip?x=1", "7", STORY, "HTTPS://cdn.example/p.zip?x=1&v=7"},
        Case{"relative.zip", "7", "", ""}, Case{"relative.zip", "7", "unloaded", ""}}) {
    ChapterManifestEntry entry;
    entry.chapterId = 2;
    entry.bundle.url = url;
    entry.publishedAtUtc = published;
    EXPECT_EQ(ChapterBundleManager::ResolveBundleUrl(story, entry, &config), expected) << url << " " << story;
  }
}

TEST_F(ChapterPredownloaderTest, AStagedCopyOfAnotherVersionIsNotClaimed) {
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(Package()));
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  for (int frame = 0; frame < MAX_FRAMES && StateOf() != ChapterPredownloader::StageState::Extracted; ++frame)
    frames.Step();
  EXPECT_FALSE(ChapterPredownloader::TryClaimExtracted(STORY, 2, "other"));
  EXPECT_TRUE(ChapterPredownloader::TryClaimExtracted(STORY, 2, TOKEN));
  EXPECT_FALSE(ChapterPredownloader::TryClaimStaged(STORY, 2, TOKEN));
  // The last chapter has no next one: nothing starts.
  ChapterPredownloader::OnChapterLoaded(STORY, 2);
  EXPECT_TRUE(ChapterPredownloader::GetSnapshot().empty());
  EXPECT_EQ(ChapterPredownloader::FormatBytes(1536), "2 KB");
  EXPECT_EQ(ChapterPredownloader::FormatBytes(512), "512 B");
}

}  // namespace
}  // namespace lorimend
