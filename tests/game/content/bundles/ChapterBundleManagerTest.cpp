/*
 * Runs the chapter package path from end to end against a loopback server: ChapterBundleManager
 * downloads a zip, unpacks it and keeps it in the media cache, while ChapterPredownloader stages
 * the next chapter early so that the manager can claim it instead of fetching. A test starts a
 * task and then steps frames by hand until the task ends or a frame limit is reached. The manager,
 * the predownloader and the reachability flag are used through static calls, so their state
 * outlives a test and the fixtures put it back in TearDown.
 */
#include "engine/io/Folders.h"
#include "engine/platform/Reachability.h"
#include "game/analytics/AnalyticsFixture.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/bundles/ChapterPredownloader.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/media/R2MediaCache.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <stdexcept>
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

// A bound for the waiting loops, so that a task which never ends fails its test instead of hanging
// it. At 60 frames a second it is 50 s of stepped time.
constexpr int MAX_FRAMES = 3000;
// Long enough for twenty failed attempts with their pauses.
constexpr int GIVE_UP_FRAMES = 60 * 300;
constexpr const char* STORY = "wexborne";
// The colons matter: they stay in the version a request carries, but become underscores in the
// folder name, as in Chapter1_2026-01-02T03_04_05Z.
constexpr const char* TOKEN = "2026-01-02T03:04:05Z";
constexpr const char* PACKAGE_PATH = "/pkg/ch1.zip";
// Has to equal the path the router asks for, or the manifest load in
// ChapterPredownloaderTest::SetUp fails.
constexpr const char* MANIFEST_PATH = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";

std::vector<testing::ZipEntry> Package() {
  return {{"Chapter_1.json", "{}"}, {"Videos/intro.mp4", std::string(5000, 'v')}, {".version", "1"}};
}

// Tells two kinds of failure apart. A task that threw or is still running fails the test, while a
// task that ended with false is a valid answer and is passed on. Result() is read only once the
// task has succeeded.
bool Finish(SteppedFrames& frames, const Task<bool>& task, int maxFrames = MAX_FRAMES) {
  for (int frame = 0; frame < maxFrames && !task.IsDone(); ++frame) frames.Step();
  EXPECT_TRUE(task.Succeeded());
  return task.Succeeded() && task.Result();
}

// The fetching panel's side of the hook, as the calls it received. Progress between 0 and 1, and a repeat of the
// same progress, is left out: how many reports a download gives depends on how its body arrives.
class RecordingPanel final : public FetchingPanelView {
 public:
  void Show() override { calls.emplace_back("show"); }
  void SetProgress(float progress) override {
    std::string call = fmt::format("progress {}", progress);
    // Only a repeat directly after itself is dropped, so "progress 0" can appear again once
    // another call has come between.
    if ((progress == 0 || progress == 1) && (calls.empty() || calls.back() != call)) calls.push_back(std::move(call));
  }
  void CreepToDownloadCap() override { calls.emplace_back("creep"); }
  void Hide() override { calls.emplace_back("hide"); }

  std::vector<std::string> calls;
};

class ChapterBundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folders are redirected first, so everything the manager writes afterwards lands under
    // this test's temporary folder.
    Folders::Install(Folders::Resolve(FolderOptions{temp.Path(), std::nullopt}));
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
  }
  void TearDown() override {
    // The hook may still hold a reference to a panel that was local to the test body, so it has to
    // go before anything else can call it.
    ChapterBundleManager::UseFetchingPanel(nullptr);
    ChapterBundleManager::SetSuppressFetchingPanel(false);
    Reachability::Set(true);
  }

  void ShowOn(RecordingPanel& panel) {
    // Keeps a reference, not a copy: the panel has to outlive every fetch that may report to it.
    ChapterBundleManager::UseFetchingPanel([&panel]() -> FetchingPanelView* { return &panel; });
  }

  ChapterManifestEntry Entry(float chapterId, const std::string& path) const {
    ChapterManifestEntry entry;
    entry.chapterId = chapterId;
    entry.bundle.url = server.Url(path);
    entry.publishedAtUtc = TOKEN;
    return entry;
  }

  bool Await(const Task<bool>& task, int maxFrames = MAX_FRAMES) { return Finish(frames, task, maxFrames); }

  // Members are destroyed in reverse order, so the server has stopped before the temporary folder
  // object goes.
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
  // Asked for before any frame is stepped, while the first call is still under way. It has to join
  // that fetch, which the single entry in the request list below confirms.
  Task<bool> joiner = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  EXPECT_TRUE(Await(first));
  EXPECT_TRUE(Await(joiner));

  // The whole list is compared, which checks both the number of downloads and the version in the
  // query.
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
  // The package does hold Chapter_1.json one level above Videos, so a lookup that followed ".."
  // would find it. The name must be refused and no target file written.
  EXPECT_FALSE(ChapterBundleManager::TryRecoverFromZip(STORY, 1, R2MediaCache::LaneKind::Video, "../Chapter_1.json",
                                                       temp.Path() / "escape"));
  EXPECT_FALSE(fs::exists(temp.Path() / "escape"));
}

// These failures are final: each case makes one request and no second try, unlike the server
// errors in the next test. No chapter folder may remain.
TEST_F(ChapterBundleManagerTest, BadPackagesFailAndLeaveNothingBehind) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    int requests;
    const char* logged;
  };
  // The first entry is harmless and the second climbs out of the folder. The package has to fail
  // as a whole, without keeping the good entry.
  std::string hostile = testing::ZipBytes({{"Videos/a.mp4", "a"}, {"../../outside.txt", "x"}});
  for (const auto& [name, status, body, requests, logged] :
       {Case{"not found", 404, "missing", 1, "bundle NOT FOUND (404) for chapter 1"},
        Case{"corrupt", 200, "this is no zip", 1, "unzip failed for chapter 1"},
        Case{"hostile entries", 200, hostile, 1, "unzip failed for chapter 1"}}) {
    LogCapture log;
    // Each case makes one request, so the count gives every case a path of its own.
    std::string path = fmt::format("/pkg/case{}.zip", server.Requests().size());
    server.Serve(path, body, status);
    size_t before = server.Requests().size();
    EXPECT_FALSE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, path)))) << name;
    EXPECT_EQ(server.Requests().size() - before, static_cast<size_t>(requests)) << name;
    EXPECT_TRUE(log.Contains(logged)) << name;
    fs::path root = R2MediaCache::ChapterRoot(STORY, 1);
    EXPECT_FALSE(fs::exists(root)) << name;
    // "../../outside.txt" from the chapter folder would land in the cache root; no folder above holds it either.
    for (fs::path above = root.parent_path(); above != temp.Path().parent_path(); above = above.parent_path())
      EXPECT_FALSE(fs::exists(above / "outside.txt")) << name << " " << above;
  }
}

TEST_F(ChapterBundleManagerTest, ServerErrorsAreTriedAgainWithBackOffUntilTheyPass) {
  LogCapture log;
  server.Serve(PACKAGE_PATH, "busy", 500);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  // Three tries of the client with their pauses, then the first outer pause of 2 s.
  frames.StepSeconds(3);
  // One outer attempt is made up of three tries by the client. The fourth request, after the outer
  // pause, opens the second attempt and finds the good package served below.
  EXPECT_EQ(server.Count(PACKAGE_PATH), 3);
  EXPECT_TRUE(log.Contains("[ChapterBundleManager] download failed (ServerError"));
  EXPECT_TRUE(log.Contains("retrying in 2000ms (outer #1)"));
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download FAILED (ServerError"));
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  EXPECT_TRUE(Await(fetch));
  EXPECT_EQ(server.Count(PACKAGE_PATH), 4);
}

TEST_F(ChapterBundleManagerTest, ABodyCutShortIsTriedAgainAndNeverUnpacked) {
  LogCapture log;
  std::string package = testing::ZipBytes(Package());
  // The declared length is that of the whole package, so the client can tell that half of it is
  // missing. That makes this a failed download, which is tried again, and not a corrupt package,
  // which would be final.
  server.Cut(PACKAGE_PATH, package, package.size() / 2);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  frames.StepSeconds(3);
  EXPECT_EQ(server.Count(PACKAGE_PATH), 3);
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download FAILED"));
  EXPECT_TRUE(log.Contains("retrying in 2000ms (outer #1)"));
  EXPECT_FALSE(log.Contains("unzip failed")) << "a short body is never taken for a package";
  server.Serve(PACKAGE_PATH, package);
  EXPECT_TRUE(Await(fetch));
  EXPECT_EQ(server.Count(PACKAGE_PATH), 4);
}

TEST_F(ChapterBundleManagerTest, OfflineTheRequestWaitsWithoutCountingAttempts) {
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  Reachability::Set(false);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  // A minute offline would use up several attempts and pauses if they counted. Instead no request
  // leaves, and the same task completes once the network is back.
  frames.StepSeconds(60);
  EXPECT_FALSE(fetch.IsDone());
  EXPECT_TRUE(server.Requests().empty());
  Reachability::Set(true);
  EXPECT_TRUE(Await(fetch));
}

TEST_F(ChapterBundleManagerTest, TheFetchingPanelIsShownFedAndHiddenOnEveryFailureAfterItWasShown) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    // Suppressing affects only the panel: the download still runs and succeeds, with no panel call
    // at all.
    bool suppress;
    bool failingSubscriber;
    bool ready;
    // The exact sequence the panel must receive. On success it ends with "progress 1" and no
    // "hide", so the manager leaves the panel up; each failure ends with "hide".
    std::vector<std::string> calls;
  };
  std::string package = testing::ZipBytes(Package());
  for (const auto& [name, status, body, suppress, failingSubscriber, ready, calls] : {
           // "creep" tells how far a case got. It follows a completed download, so the 404 has
           // none, while the body that is no zip has it and fails afterwards.
           Case{"ready", 200, package, false, false, true, {"show", "progress 0", "creep", "progress 1"}},
           Case{"not found", 404, "missing", false, false, false, {"show", "progress 0", "hide"}},
           Case{"no package", 200, "this is no zip", false, false, false, {"show", "progress 0", "creep", "hide"}},
           Case{"a subscriber fails at the end",
                200,
                package,
                false,
                true,
                false,
                {"show", "progress 0", "creep", "hide"}},
           Case{"suppressed", 200, package, true, false, true, {}},
       }) {
    LogCapture log;
    RecordingPanel panel;
    ShowOn(panel);
    ChapterBundleManager::SetSuppressFetchingPanel(suppress);
    std::vector<float> progress;
    ScopedConnection onProgress = ChapterBundleManager::OnFetchProgress().Connect([&](float p) {
      progress.push_back(p);
      // Throws at the final report, when the package is already unpacked. The task must still end
      // normally with false, because Finish accepts no thrown error.
      if (failingSubscriber && p == 1) throw std::runtime_error("subscriber failed");
    });
    std::string path = fmt::format("/pkg/panel{}.zip", server.Requests().size());
    server.Serve(path, body, status);
    EXPECT_EQ(Await(ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, path))), ready) << name;
    EXPECT_EQ(panel.calls, calls) << name;
    if (failingSubscriber) EXPECT_TRUE(log.Contains("[ChapterBundleManager] exception: ")) << name;
    // With the panel up, the end is announced twice: once for every subscriber, once with the panel's own value.
    if (ready) EXPECT_EQ(std::ranges::count(progress, 1.f), suppress ? 1 : 2) << name;
  }
}

TEST_F(ChapterBundleManagerTest, AfterTwentyFailedAttemptsTheRequestGivesUp) {
  LogCapture log;
  server.Serve(PACKAGE_PATH, "busy", 500);
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  // 236 s of outer pauses, and the client's own pauses between its three tries of each attempt.
  EXPECT_FALSE(Await(fetch, GIVE_UP_FRAMES));
  // Twenty outer attempts of three tries each make 60 requests.
  EXPECT_EQ(server.Count(PACKAGE_PATH), ChapterBundleManager::OUTER_ATTEMPTS * ChapterBundleManager::DOWNLOAD_TRIES);
  // Twenty attempts have nineteen pauses between them, so #19 is the last that may be logged. The
  // 236 s fit pauses of 2, 4, 6 and so on up to 14 s, which make 56 s, followed by twelve of 15 s,
  // which make 180 s. The 300 s limit leaves the rest for the client's own pauses.
  EXPECT_TRUE(log.Contains("retrying in 15000ms (outer #19)"));
  EXPECT_TRUE(log.Contains("[ChapterBundleManager] giving up after 20 outer attempts — last error: ServerError"));
  EXPECT_FALSE(log.Contains("(outer #20)"));
}

TEST_F(ChapterBundleManagerTest, ANetworkLostMidDownloadWaitsAndStartsTheDownloadAgain) {
  LogCapture log;
  // The body holds back until released, so the network can go while it is under way.
  server.Trickle(PACKAGE_PATH, 1, true);
  std::vector<float> progress;
  ScopedConnection onProgress =
      ChapterBundleManager::OnFetchProgress().Connect([&](float p) { progress.push_back(p); });
  Task<bool> fetch = ChapterBundleManager::EnsureBundleAsync(STORY, Entry(1, PACKAGE_PATH));
  // The server counts a request before it sends any body. Stepping until the count moves makes
  // sure the network goes during the download and not before it.
  for (int frame = 0; frame < MAX_FRAMES && server.Count(PACKAGE_PATH) == 0; ++frame) frames.Step();
  Reachability::Set(false);
  frames.StepSeconds(10);
  EXPECT_TRUE(
      log.Contains("[ChapterBundleManager] internet lost during download — will retry when restored (outer #1)"));
  // The reported progress has to fall back to 0, since the download will start over and not
  // resume.
  EXPECT_EQ(progress.back(), 0);
  EXPECT_FALSE(fetch.IsDone());
  EXPECT_EQ(server.Count(PACKAGE_PATH), 1);
  // The abandoned partial file must be gone from the top of the cache already while offline.
  for (const auto& item : fs::directory_iterator(R2MediaCache::CacheRoot())) EXPECT_TRUE(item.is_directory());

  Reachability::Set(true);
  // One release for the abandoned body, one for the new one.
  server.Release();
  server.Release();
  // The trickled body is no package: the point is that it was asked for again, from the beginning.
  EXPECT_FALSE(Await(fetch));
  EXPECT_EQ(server.Count(PACKAGE_PATH), 2);
  EXPECT_TRUE(log.Contains("unzip failed for chapter 1"));
}

TEST_F(ChapterBundleManagerTest, AnEntryWithoutAVersionGetsANewFolderOnEveryCall) {
  server.Serve(PACKAGE_PATH, testing::ZipBytes(Package()));
  ChapterManifestEntry entry = Entry(1, PACKAGE_PATH);
  // Without a publishing time there is no version to recognise a kept folder by, so the manager
  // has to fetch again on each call, and the newer folder replaces the older one.
  entry.publishedAtUtc.clear();
  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, entry)));
  fs::path first = R2MediaCache::ChapterRoot(STORY, 1);
  frames.Step();
  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, entry)));
  fs::path second = R2MediaCache::ChapterRoot(STORY, 1);
  EXPECT_NE(first, second);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::is_regular_file(second / "Videos" / "intro.mp4"));
  // Neither request carries a "v" parameter, since there is no version to put in it.
  EXPECT_EQ(server.Requests(), (std::vector<std::string>{PACKAGE_PATH, PACKAGE_PATH}));
}

TEST_F(ChapterBundleManagerTest, CleaningAChapterSparesChaptersWhoseIdsBeginTheSame) {
  fs::create_directories(R2MediaCache::CacheRoot());
  // These names are traps for a match by prefix. "Chapter1" also begins "Chapter10", and even
  // "Chapter1." begins "Chapter1.5.", the partial file of chapter 1.5. Only the third name belongs
  // to chapter 1 and may be deleted.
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

// The download reports go to the sandbox's analytics services, whose journals show what was sent.
class ChapterDownloadAnalyticsTest : public testing::AnalyticsFixture {
 protected:
  ChapterDownloadAnalyticsTest() {
    StartServices();
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
  }

  // The parameters of the last event of that name.
  std::optional<JsonValue> LastEvent(std::string_view name) const {
    std::vector<std::string> events = Events(name);
    // An event that was never sent gives nullopt, so callers assert the result before they read a
    // parameter.
    if (events.empty()) return std::nullopt;
    return JsonValue::Parse(events.back());
  }

  ContentServer server;
  R2CloudConfig config;
};

TEST_F(ChapterDownloadAnalyticsTest, EachOutcomeSendsItsDownloadEvents) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    // The names in the order they must be sent. They are reported per call and not per attempt:
    // the busy case goes through all its retries, yet sends one start and one error.
    std::vector<std::string> events;
    const char* errorStage;
    const char* errorCode;
  };
  std::string package = testing::ZipBytes(Package());
  for (const auto& [name, status, body, events, errorStage, errorCode] : {
           Case{"ready",
                200,
                package,
                {"chapter_download_start", "chapter_download_complete", "chapter_unzip_complete"},
                "",
                ""},
           Case{"not found", 404, "missing", {"chapter_download_start", "startup_error"}, "chapter_download", "404"},
           Case{"no package",
                200,
                "this is no zip",
                {"chapter_download_start", "chapter_download_complete", "startup_error"},
                "chapter_unzip",
                "NotAZip"},
           Case{"busy until it gives up",
                500,
                "busy",
                {"chapter_download_start", "startup_error"},
                "chapter_download",
                "ServerError"},
       }) {
    // The journal grows across the cases, so this mark separates the events of this case from
    // earlier ones. It also makes the path unique.
    size_t before = EventNames().size();
    std::string path = fmt::format("/pkg/{}.zip", before);
    server.Serve(path, body, status);
    ChapterManifestEntry entry;
    entry.chapterId = 3;
    entry.bundle.url = server.Url(path);
    // The answer is not checked, as it differs by case. Finish still fails the test if the task
    // does not end in time.
    Finish(frames, ChapterBundleManager::EnsureBundleAsync(STORY, entry), GIVE_UP_FRAMES);
    std::vector<std::string> names = EventNames();
    EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<std::ptrdiff_t>(before), names.end()), events)
        << name;
    if (std::ranges::find(events, "chapter_download_complete") != events.end()) {
      std::optional<JsonValue> complete = LastEvent("chapter_download_complete");
      ASSERT_TRUE(complete) << name;
      // The size is that of the downloaded body, so it is also sent for a body that later turns
      // out to be no zip. Chapter 3 is written with three digits, as chapter_003.
      EXPECT_EQ(complete->Get("size_bytes")->AsInt(), static_cast<int64_t>(body.size())) << name;
      EXPECT_EQ(complete->Get("chapter")->AsString(), "chapter_003") << name;
    }
    if (*errorStage) {
      std::optional<JsonValue> error = LastEvent("startup_error");
      ASSERT_TRUE(error) << name;
      EXPECT_EQ(error->Get("error_stage")->AsString(), errorStage) << name;
      EXPECT_EQ(error->Get("error_code")->AsString(), errorCode) << name;
    }
  }
}

// Adds a loaded manifest whose only chapter is 2. Chapter 2 is therefore what follows chapter 1 or
// 1.5, and nothing follows chapter 2 itself.
class ChapterPredownloaderTest : public ChapterBundleManagerTest {
 protected:
  void SetUp() override {
    ChapterBundleManagerTest::SetUp();
    std::string manifest =
        fmt::format(R"({{"chapters":[{{"chapterId":2,"bundle":{{"url":"{}"}},"publishedAtUtc":"{}"}}]}})",
                    server.Url("/pkg/ch2.zip"), TOKEN);
    server.Serve(MANIFEST_PATH, manifest);
    // The manifest has to be loaded before a test calls OnChapterLoaded, because the next chapter
    // is looked up in it. A fatal failure here keeps the test body from running.
    ASSERT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync(STORY)));
  }

  void TearDown() override {
    // One test switches the predownloader off, and both the switch and the records would carry
    // over to the next test. They are reset before the base class puts back its own state.
    ChapterPredownloader::SetEnabled(true);
    ChapterPredownloader::ClearAll();
    ChapterBundleManagerTest::TearDown();
  }

  // Gives the first record or none, which is enough here, since chapter 2 is the only one that can
  // be staged.
  std::optional<ChapterPredownloader::StageInfo> Record() const {
    for (const auto& record : ChapterPredownloader::GetSnapshot()) return record;
    return std::nullopt;
  }
  std::optional<ChapterPredownloader::StageState> StateOf() const {
    if (auto record = Record()) return record->state;
    return std::nullopt;
  }
  // The fatal check returns from this helper only; the calling test carries on after it.
  void StepUntil(ChapterPredownloader::StageState state) {
    for (int frame = 0; frame < MAX_FRAMES && StateOf() != state; ++frame) frames.Step();
    ASSERT_EQ(StateOf(), state);
  }
};

TEST_F(ChapterPredownloaderTest, TheNextChapterIsStagedAndClaimedWithoutAFetch) {
  LogCapture log;
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(Package()));
  // From chapter 1.5 the next one is 2: it is the next entry in the manifest, not the id plus one,
  // which would be 2.5.
  ChapterPredownloader::OnChapterLoaded(STORY, 1.5f);
  frames.StepSeconds(3);
  // The background download waits before its first request, to give the chapter just opened a head
  // start. Three seconds in, nothing has been asked for.
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 0);
  StepUntil(ChapterPredownloader::StageState::Extracted);
  // Once the package is unpacked in advance, the staged zip is removed and only the folder is
  // kept.
  EXPECT_FALSE(fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2)));
  // What the snapshot hands out is a copy: changing it changes no record.
  ChapterPredownloader::StageInfo copy = *Record();
  copy.state = ChapterPredownloader::StageState::Failed;
  EXPECT_EQ(StateOf(), ChapterPredownloader::StageState::Extracted);

  // The manager is asked in the usual way and finds the staged folder itself. The request count
  // stays at 1, and the claim removes the record.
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
  // Ready means that the zip is staged and its extraction has not finished, which is the moment
  // this test needs for its claim.
  ASSERT_EQ(StateOf(), ChapterPredownloader::StageState::Ready);

  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, *R2ManifestRouter::GetChapter(STORY, 2))));
  // Extra frames after the claim give a stopped extraction the chance to report late, so the
  // checks below would catch a message or a folder it left behind.
  frames.Step(10);
  EXPECT_TRUE(log.Contains("served from predownload cache"));
  EXPECT_FALSE(log.Contains("pre-extracted — next switch is instant"));
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 1);
  EXPECT_TRUE(fs::is_regular_file(R2MediaCache::ChapterRoot(STORY, 2) / "Videos" / "39.mp4"));
  EXPECT_TRUE(fs::is_regular_file(ChapterBundleManager::GetLocalZipPath(STORY, 2)));
  EXPECT_FALSE(fs::exists(ChapterPredownloader::ExtractedDir(STORY, 2)));
}

TEST_F(ChapterPredownloaderTest, ACancelDuringTheHeadStartEndsQuietlyWithoutADownload) {
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(Package()));
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  frames.StepSeconds(1);
  ChapterPredownloader::Cancel(STORY, 3);  // not the active one: nothing happens
  frames.StepSeconds(1);
  // The record already says Downloading during the head start, before any request is sent. The
  // cancel below therefore has something to stop although the server has seen nothing.
  EXPECT_EQ(StateOf(), ChapterPredownloader::StageState::Downloading);
  ChapterPredownloader::Cancel(STORY, 2);
  frames.StepSeconds(5);
  // A cancelled record goes to Idle, not Failed.
  EXPECT_EQ(StateOf(), ChapterPredownloader::StageState::Idle);
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 0);
}

TEST_F(ChapterPredownloaderTest, AFailedDownloadLeavesNoZipAndSaysWhy) {
  LogCapture log;
  server.Serve("/pkg/ch2.zip", "missing", 404);
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  StepUntil(ChapterPredownloader::StageState::Failed);
  // The text starts with the kind of error and a space, followed by details that this test leaves
  // open.
  EXPECT_TRUE(Record()->error.starts_with("NotFound ")) << Record()->error;
  EXPECT_FALSE(fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2)));
  EXPECT_TRUE(log.Contains("[ChapterPredownloader] chapter 2 predownload failed: NotFound"));
  EXPECT_FALSE(ChapterPredownloader::TryClaimStaged(STORY, 2, TOKEN));
}

TEST_F(ChapterPredownloaderTest, AStagedFileThatIsNoUsablePackageIsNotClaimed) {
  struct Case {
    const char* name;
    std::string body;
  };
  // The second body is a well-formed archive without entries. It has to be refused like the text
  // that is no archive at all.
  for (const auto& [name, body] : {Case{"not a zip", "this is no zip"}, Case{"no entries", testing::ZipBytes({})}}) {
    // Drops the record and the zip of the case before, so that the wait for the file below cannot
    // be met by an old one.
    ChapterPredownloader::ClearAll();
    server.Serve("/pkg/ch2.zip", body);
    ChapterPredownloader::OnChapterLoaded(STORY, 1);
    frames.StepSeconds(5);
    for (int frame = 0; frame < MAX_FRAMES && !fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2)); ++frame)
      frames.Step();
    frames.Step(10);
    // Its pre-extraction failed, so the record waits, Ready, with its zip; the claim checks that zip itself.
    EXPECT_EQ(StateOf(), ChapterPredownloader::StageState::Ready) << name;
    EXPECT_TRUE(fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2))) << name;
    EXPECT_FALSE(ChapterPredownloader::TryClaimStaged(STORY, 2, TOKEN)) << name;
  }
}

TEST_F(ChapterPredownloaderTest, WhileDisabledNothingStartsAndNothingIsClaimed) {
  server.Serve("/pkg/ch2.zip", testing::ZipBytes(Package()));
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  StepUntil(ChapterPredownloader::StageState::Extracted);
  ChapterPredownloader::SetEnabled(false);
  // The copy is unpacked and its version matches, so only the switch can be the reason for this
  // refusal.
  EXPECT_FALSE(ChapterPredownloader::TryClaimExtracted(STORY, 2, TOKEN));
  // Removes the finished record, so that an empty snapshot below proves that OnChapterLoaded
  // started nothing. Six seconds is longer than the head start.
  ChapterPredownloader::MarkConsumed(STORY, 2);
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  frames.StepSeconds(6);
  EXPECT_TRUE(ChapterPredownloader::GetSnapshot().empty());
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 1);
}

TEST_F(ChapterPredownloaderTest, AForegroundLoadStopsTheBackgroundDownloadOfItsOwnChapter) {
  LogCapture log;
  // The stalled body keeps the background download open for as long as the server runs, so only
  // the foreground load can end it.
  server.Stall("/pkg/ch2.zip");
  server.Serve("/pkg/ch2-now.zip", testing::ZipBytes(Package()));
  ChapterPredownloader::OnChapterLoaded(STORY, 1);
  for (int frame = 0; frame < MAX_FRAMES && server.Count("/pkg/ch2.zip") == 0; ++frame) frames.Step();
  ASSERT_EQ(StateOf(), ChapterPredownloader::StageState::Downloading);

  // The foreground entry names another path for the same chapter. It is matched by story and
  // chapter, so the background download stops even though the URLs differ.
  EXPECT_TRUE(Await(ChapterBundleManager::EnsureBundleAsync(STORY, Entry(2, "/pkg/ch2-now.zip"))));
  frames.Step(10);
  EXPECT_EQ(StateOf(), ChapterPredownloader::StageState::Idle);
  EXPECT_FALSE(fs::exists(ChapterPredownloader::StagedZipPath(STORY, 2)));
  // Being stopped in favour of the foreground is no failure: the record is Idle, no partial zip
  // stays, and nothing is logged as failed.
  EXPECT_FALSE(log.Contains("predownload failed"));
  EXPECT_EQ(server.Count("/pkg/ch2.zip"), 1);
}

TEST_F(ChapterPredownloaderTest, BundleUrlsAreBuiltFromTheContentRootAndCarryTheirVersion) {
  std::string root = config.GetContentRootUrl(STORY, "1.0");
  struct Case {
    std::string url;
    std::string published;
    std::string story;
    std::string expected;
  };
  // A path under the content root gets the root in front and its version escaped, so "a b" becomes
  // a%20b. An empty URL gives the standard chapter zip address. An absolute URL is kept, its
  // scheme recognised in capitals, and the version joins an existing query with "&". A relative
  // path gives nothing when the story is empty or has no loaded manifest.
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
  // The refusal must leave the copy in place, since the claim with the right version on the next
  // line still has to succeed.
  EXPECT_FALSE(ChapterPredownloader::TryClaimExtracted(STORY, 2, "other"));
  EXPECT_TRUE(ChapterPredownloader::TryClaimExtracted(STORY, 2, TOKEN));
  // The successful claim used up the staged chapter, so there is no zip left to claim either.
  EXPECT_FALSE(ChapterPredownloader::TryClaimStaged(STORY, 2, TOKEN));
  // The last chapter has no next one: nothing starts.
  ChapterPredownloader::OnChapterLoaded(STORY, 2);
  EXPECT_TRUE(ChapterPredownloader::GetSnapshot().empty());
  // 1536 bytes are 1.5 KB and are shown rounded to 2; sizes below 1024 stay in bytes.
  EXPECT_EQ(ChapterPredownloader::FormatBytes(1536), "2 KB");
  EXPECT_EQ(ChapterPredownloader::FormatBytes(512), "512 B");
}

}  // namespace
}  // namespace lorimend
