/*
 * Runs the media cache against a local content server and a temp folder, with time moving only
 * when a test steps frames. The fixture installs the folders, makes its cloud configuration
 * current and adds the cache to a node of the loaded scene. A test then names a file by story,
 * chapter and name, registers it, requests it and steps frames until the returned task is done.
 * Results are checked from several sides: the answer, the file on disk, the requests the server
 * saw, and the cache's events and counters.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/io/Folders.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/media/R2MediaCache.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "testing/ZipFiles.h"

#include <gtest/gtest.h>

#include <optional>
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

// Upper bound for Await: a task that never finishes ends its loop after 600 steps instead of
// hanging the run.
constexpr int MAX_FRAMES = 600;
constexpr const char* STORY = "wexborne";
constexpr float CHAPTER = 2;

// Makes the parent folders first, since the tests put files into chapter folders that nothing has
// created yet.
void Put(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  testing::WriteFile(path, content);
}

class R2MediaCacheTest : public ::testing::Test {
 protected:
  // The order matters: adding the cache component already cleans the disk, so the folders must
  // point into the temp folder before that. The scene has to be loaded as well, because the
  // component needs a node to live on.
  void SetUp() override {
    Folders::Install(Folders::Resolve(FolderOptions{temp.Path(), std::nullopt}));
    config.devBaseUrl = server.BaseUrl();
    // OnEnable makes this object the current cloud configuration; the cache is never handed it
    // directly.
    config.OnEnable();
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
    cache = &SceneManager::Get().Active()->Root().AddChild("media").Add<R2MediaCache>();
  }

  // The server path of a chapter's media file.
  std::string PathOf(R2MediaCache::LaneKind kind, std::string_view file) const {
    // The server is addressed by path, while the config builds whole URLs. Cutting off the base
    // URL's length leaves the path, so the tests need not spell out the remote layout themselves.
    std::string url = kind == R2MediaCache::LaneKind::Video ? config.GetVideoUrl(STORY, CHAPTER, file)
                                                            : config.GetAudioUrl(STORY, CHAPTER, file);
    return url.substr(server.BaseUrl().size());
  }

  // Steps frames until the task is done; a finished task costs no frame. The check is that the
  // task did not fail, which is separate from its answer: a request answered with nullopt still
  // counts as succeeded.
  template <typename T>
  T Await(const Task<T>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Result();
  }

  // Joins kind and note with a space, oldest event first, so a whole history compares as one list:
  // kind "cached" with note "video" becomes "cached video".
  std::vector<std::string> EventKinds() const {
    std::vector<std::string> kinds;
    for (const auto& event : cache->RecentEvents()) kinds.push_back(event.kind + " " + event.note);
    return kinds;
  }

  SteppedFrames frames;
  TempFolder temp;
  ContentServer server;
  R2CloudConfig config;
  // Owned by its scene node, not by the fixture. Once that node is destroyed the pointer must not
  // be used again.
  R2MediaCache* cache = nullptr;
};

TEST_F(R2MediaCacheTest, CallersOfOneMissingFileShareOneDownload) {
  server.Serve(PathOf(R2MediaCache::LaneKind::Video, "intro.mp4"), "video bytes");
  server.Serve(PathOf(R2MediaCache::LaneKind::Audio, "theme.ogg"), "audio bytes");
  cache->RegisterVideo(STORY, CHAPTER, "intro.mp4");
  cache->RegisterAudio(STORY, CHAPTER, "theme.ogg");

  // Both requests are made before a frame is stepped, so the second arrives while the first is
  // still unfinished and has to join it.
  Task<std::optional<std::string>> first = cache->RequestVideo(STORY, CHAPTER, "intro.mp4");
  Task<std::optional<std::string>> second = cache->RequestVideo(STORY, CHAPTER, "intro.mp4");
  fs::path video = R2MediaCache::VideosDir(STORY, CHAPTER) / "intro.mp4";
  // A video is answered as a file URL, whereas the audio request below is answered with the plain
  // path.
  EXPECT_EQ(Await(first), "file://" + video.string());
  EXPECT_EQ(Await(second), "file://" + video.string());
  EXPECT_EQ(ReadFile(video), "video bytes");
  EXPECT_EQ(server.Count(PathOf(R2MediaCache::LaneKind::Video, "intro.mp4")), 1);

  fs::path audio = R2MediaCache::AudioDir(STORY, CHAPTER) / "theme.ogg";
  EXPECT_EQ(Await(cache->RequestAudio(STORY, CHAPTER, "theme.ogg")), audio.string());
  // Once on disk, requests are answered from it, and their hit is noted once.
  EXPECT_EQ(Await(cache->RequestVideo(STORY, CHAPTER, "intro.mp4")), "file://" + video.string());
  EXPECT_EQ(Await(cache->RequestVideo(STORY, CHAPTER, "intro.mp4")), "file://" + video.string());
  // One request for the video and one for the audio; the two later video requests added none.
  EXPECT_EQ(server.Requests().size(), 2U);
  EXPECT_EQ(EventKinds(), (std::vector<std::string>{"download video", "download audio", "cached video"}));
  EXPECT_EQ(cache->SessionDownloadsCompleted(), 2);
  // Both bodies are 11 bytes long, so 22 also shows that the shared download was counted once and
  // disk hits add nothing.
  EXPECT_EQ(cache->SessionBytesDownloaded(), 22);
}

TEST_F(R2MediaCacheTest, AFailedDownloadAnswersNoneAndIsTriedAgainOnTheNextRequest) {
  std::string path = PathOf(R2MediaCache::LaneKind::Video, "gone.mp4");
  server.Serve(path, "missing", 404);
  cache->RegisterVideo(STORY, CHAPTER, "gone.mp4");
  EXPECT_EQ(Await(cache->RequestVideo(STORY, CHAPTER, "gone.mp4")), std::nullopt);
  EXPECT_EQ(cache->SessionDownloadsFailed(), 1);
  // The note of a failed download begins with the kind of error, followed by a colon.
  EXPECT_TRUE(cache->RecentEvents().back().note.starts_with("NotFound:"));

  // The route is replaced only after the first download has ended, because routes may not change
  // while the server is serving.
  server.Serve(path, "found");
  EXPECT_TRUE(Await(cache->RequestVideo(STORY, CHAPTER, "gone.mp4")).has_value());
  // One hit for the 404 and one for the good answer: the failure is not remembered against the
  // file.
  EXPECT_EQ(server.Count(path), 2);
  // Unregistered keys are no request at all.
  EXPECT_EQ(Await(cache->RequestVideo(STORY, CHAPTER, "never.mp4")), std::nullopt);
}

TEST_F(R2MediaCacheTest, AStalledBodyIsAbandonedAfterTheStallLimitAndTriedAgain) {
  LogCapture log;
  std::string path = PathOf(R2MediaCache::LaneKind::Video, "stuck.mp4");
  server.Stall(path);
  cache->RegisterVideo(STORY, CHAPTER, "stuck.mp4");
  Task<std::optional<std::string>> request = cache->RequestVideo(STORY, CHAPTER, "stuck.mp4");
  // One second past the limit: the first attempt is given up at 30 seconds, and the remaining
  // second is enough for the next attempt to reach the server, hence a count of 2.
  frames.StepSeconds(R2CloudConfig::requestTimeoutSeconds + 1);
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download FAILED (Offline — stalled: no progress for 30s)"));
  EXPECT_EQ(server.Count(path), 2);
  // The caller is not told about the abandoned attempt; its task stays open while the download is
  // tried again.
  EXPECT_FALSE(request.IsDone());
  // A body that never arrived in full must leave nothing under the final name, or later requests
  // would take it for a cached file.
  EXPECT_FALSE(fs::exists(R2MediaCache::VideosDir(STORY, CHAPTER) / "stuck.mp4"));
  // The route still stalls, so the retries would go on. The wipe ends them and answers the waiting
  // caller with none.
  cache->WipeChapter(STORY, CHAPTER);
  EXPECT_EQ(Await(request), std::nullopt);
  frames.StepSeconds(1);
}

TEST_F(R2MediaCacheTest, DownloadsWaitForTheirLaneAndAWipeStopsThem) {
  struct Case {
    R2MediaCache::LaneKind kind;
    // How many downloads of this kind may run at the same time.
    size_t lanes;
  };
  // More files than either kind has lanes, so some requests must queue: 7 of the videos and 8 of
  // the audio files.
  constexpr int FILES = 10;
  // Every route is in place before the first request: the server's routes are not to change while it serves.
  for (auto kind : {R2MediaCache::LaneKind::Video, R2MediaCache::LaneKind::Audio}) {
    for (int file = 0; file < FILES; ++file) server.Stall(PathOf(kind, fmt::format("{}.bin", file)));
  }
  server.Serve(PathOf(R2MediaCache::LaneKind::Video, "after.mp4"), "after");
  for (auto [kind, lanes] : {Case{R2MediaCache::LaneKind::Video, 3}, Case{R2MediaCache::LaneKind::Audio, 2}}) {
    // The server counts over both passes, so each one measures from its own start. The video pass
    // leaves 3 requests behind, and the audio pass then expects 5 in total, a difference of 2.
    size_t before = server.Requests().size();
    std::vector<Task<std::optional<std::string>>> requests;
    for (int file = 0; file < FILES; ++file) {
      std::string name = fmt::format("{}.bin", file);
      if (kind == R2MediaCache::LaneKind::Video) {
        cache->RegisterVideo(STORY, CHAPTER, name);
        requests.push_back(cache->RequestVideo(STORY, CHAPTER, name));
      } else {
        cache->RegisterAudio(STORY, CHAPTER, name);
        requests.push_back(cache->RequestAudio(STORY, CHAPTER, name));
      }
    }
    // Long enough for the lanes to fill, yet far below the stall limit, so no retry adds to the
    // count.
    frames.StepSeconds(1);
    EXPECT_EQ(server.Requests().size() - before, lanes);
    // Queued files have entries too, not just those being downloaded.
    EXPECT_EQ(cache->GetEntries().size(), static_cast<size_t>(FILES));

    // The wipe stops the downloads: their callers get none, and nothing brings the chapter's folder back.
    cache->WipeChapter(STORY, CHAPTER);
    // Covers the queued callers as well as those whose download had started; none may be left
    // waiting.
    for (const auto& request : requests) EXPECT_EQ(Await(request), std::nullopt);
    // Gives queued downloads a chance to start in the lanes just freed. The unchanged request
    // count below shows that they do not.
    frames.StepSeconds(1);
    EXPECT_TRUE(cache->GetEntries().empty());
    // is_empty reports an error for a missing folder, so this also requires the story's own folder
    // to remain.
    EXPECT_TRUE(fs::is_empty(R2MediaCache::StoryRoot(STORY)));
    EXPECT_EQ(server.Requests().size() - before, lanes);
  }
  // The lanes were given back: a fresh registration downloads at once.
  cache->RegisterVideo(STORY, CHAPTER, "after.mp4");
  EXPECT_TRUE(Await(cache->RequestVideo(STORY, CHAPTER, "after.mp4")).has_value());
}

TEST_F(R2MediaCacheTest, AMissingFileIsTakenFromTheKeptPackageBeforeTheNetwork) {
  // The token is part of the chapter's folder name, here Chapter2_v1, so it is set before a path
  // is asked for.
  R2MediaCache::SetChapterToken(STORY, CHAPTER, "v1");
  fs::create_directories(R2MediaCache::ChapterRoot(STORY, CHAPTER));
  // Entry names begin with the folder of their kind. The assertion is fatal because without the
  // package the requests below would have to go to the server, which has no route for them.
  ASSERT_TRUE(testing::WriteZip(ChapterBundleManager::GetLocalZipPath(STORY, CHAPTER),
                                {{"Videos/intro.mp4", "from zip"}, {"Audio/theme.ogg", "sound"}}));
  cache->RegisterVideo(STORY, CHAPTER, "intro.mp4");
  cache->RegisterAudio(STORY, CHAPTER, "theme.ogg");

  EXPECT_TRUE(Await(cache->RequestVideo(STORY, CHAPTER, "intro.mp4")).has_value());
  EXPECT_EQ(Await(cache->RequestAudio(STORY, CHAPTER, "theme.ogg")),
            (R2MediaCache::AudioDir(STORY, CHAPTER) / "theme.ogg").string());
  EXPECT_EQ(ReadFile(R2MediaCache::VideosDir(STORY, CHAPTER) / "intro.mp4"), "from zip");
  EXPECT_TRUE(server.Requests().empty());
  // A file recovered from the package is noted as cached, not as a download.
  EXPECT_EQ(EventKinds(),
            (std::vector<std::string>{"cached video · recovered from zip", "cached audio · recovered from zip"}));

  cache->WipeChapter(STORY, CHAPTER);
  EXPECT_FALSE(fs::exists(R2MediaCache::StoryRoot(STORY) / "Chapter2_v1"));
  // The wipe's event reports how much it took, here the one video and the one audio file.
  EXPECT_EQ(cache->RecentEvents().back().note, "2 files");
  // The token goes with the chapter. Until a new one is set, the folder name has no suffix.
  EXPECT_EQ(R2MediaCache::GetChapterToken(STORY, CHAPTER), "");
}

TEST_F(R2MediaCacheTest, NamesFromOutsideStayInsideTheCache) {
  LogCapture log;
  // The names climb up, are absolute, are the parent folder itself, or climb with backslashes. An
  // absolute name matters because appending one to a std::filesystem path replaces the whole path.
  for (const char* name : {"../../escape.mp4", "/etc/passwd", "..", "a\\..\\b.mp4"})
    cache->RegisterVideo(STORY, CHAPTER, name);
  EXPECT_TRUE(cache->GetEntries().empty());
  EXPECT_EQ(log.Errors().size(), 4U);
  // The refused name has no entry, so the request gets the same answer as any unregistered key.
  EXPECT_EQ(Await(cache->RequestVideo(STORY, CHAPTER, "../../escape.mp4")), std::nullopt);

  // A hostile story id is one folder below the cache.
  fs::path root = R2MediaCache::ChapterRoot("../..", CHAPTER);
  // The first parent is the story's folder and the second must be the cache root. Had "../.." been
  // used as it stands, the path would have more parts and end up elsewhere.
  EXPECT_EQ(root.parent_path().parent_path(), R2MediaCache::CacheRoot());
  EXPECT_EQ(R2MediaCache::ChapterRoot("wexborne", 1.5f), R2MediaCache::CacheRoot() / "wexborne" / "Chapter1.5");
}

TEST_F(R2MediaCacheTest, ANewCacheCleansInterruptedLeftoversAndAStartWipesEverything) {
  // The cleaning happens when a cache is added, and the fixture's cache was added to an empty
  // disk. It has to go first so that a new one can find the leftovers.
  cache->GetNode().Destroy();
  frames.Step();
  fs::path story = R2MediaCache::StoryRoot(STORY);
  fs::create_directories(story / "Chapter1_a" / "Videos");
  fs::create_directories(story / "Chapter2_b");
  fs::create_directories(story / "Chapter3_c");
  // Three states are laid out: Chapter1_a has content but no .version marker, Chapter2_b has the
  // marker, and Chapter3_c is empty.
  testing::WriteFile(story / "Chapter1_a" / "Videos" / "half.mp4", "x");
  testing::WriteFile(story / "Chapter2_b" / ".version", "1");
  testing::WriteFile(R2MediaCache::CacheRoot() / "Chapter1.5.zip.tmp", "partial");

  // No frame is stepped before the checks, so the cleaning must be finished by the time Add
  // returns.
  SceneManager::Get().Active()->Root().AddChild("again").Add<R2MediaCache>();
  ASSERT_NE(R2MediaCache::Instance(), nullptr);
  // Without its marker a filled folder is a broken extraction; a marked or empty one stays.
  EXPECT_FALSE(fs::exists(story / "Chapter1_a"));
  EXPECT_TRUE(fs::exists(story / "Chapter2_b"));
  EXPECT_TRUE(fs::exists(story / "Chapter3_c"));
  EXPECT_FALSE(fs::exists(R2MediaCache::CacheRoot() / "Chapter1.5.zip.tmp"));

  // Static, so it needs no cache object. It removes the root folder itself, not just its contents.
  R2MediaCache::WipeDisk();
  EXPECT_FALSE(fs::exists(R2MediaCache::CacheRoot()));
}

TEST_F(R2MediaCacheTest, PrefetchStartsEveryNamedVideoAndDeleteTakesOneAway) {
  for (const char* name : {"a.mp4", "b.mp4"}) server.Serve(PathOf(R2MediaCache::LaneKind::Video, name), name);
  // The names were not registered beforehand; prefetching does that too. The empty name in the
  // middle is skipped and does not stop b.mp4.
  cache->PrefetchAll(STORY, CHAPTER, {"a.mp4", "", "b.mp4"});
  frames.StepSeconds(1);
  EXPECT_EQ(server.Count(PathOf(R2MediaCache::LaneKind::Video, "a.mp4")), 1);
  EXPECT_EQ(server.Count(PathOf(R2MediaCache::LaneKind::Video, "b.mp4")), 1);
  fs::path a = R2MediaCache::VideosDir(STORY, CHAPTER) / "a.mp4";
  EXPECT_EQ(ReadFile(a), "a.mp4");

  cache->DeleteVideo(STORY, CHAPTER, "a.mp4");
  // A name that was never registered is ignored: the counter stays at 1 and the latest event is
  // still a.mp4's.
  cache->DeleteVideo(STORY, CHAPTER, "never.mp4");
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(cache->SessionDeletes(), 1);
  EXPECT_EQ(cache->RecentEvents().back().kind, "delete");
  EXPECT_EQ(cache->RecentEvents().back().fileName, "a.mp4");
  // Whichever entries are listed, b.mp4's must be marked as on disk and no other.
  for (const auto& entry : cache->GetEntries()) EXPECT_EQ(entry.onDisk, entry.fileName == "b.mp4") << entry.fileName;
  // Deleting it again finds no file: nothing is counted.
  cache->DeleteVideo(STORY, CHAPTER, "a.mp4");
  EXPECT_EQ(cache->SessionDeletes(), 1);
}

TEST_F(R2MediaCacheTest, ChapterStatsCountOnlyFilesThatAreThereAndHoldSomething) {
  // On disk with content; on disk but empty; written after registration, so its flag is off.
  R2MediaCache::SetChapterToken("b", 1, "t");
  R2MediaCache::SetChapterToken("A", 3, "t");
  Put(R2MediaCache::VideosDir("b", 1) / "full.mp4", "1234");
  Put(R2MediaCache::AudioDir("b", 1) / "full.ogg", "12");
  Put(R2MediaCache::VideosDir("b", 1) / "empty.mp4", "");
  cache->RegisterVideo("b", 1, "full.mp4");
  cache->RegisterAudio("b", 1, "full.ogg");
  cache->RegisterVideo("b", 1, "empty.mp4");
  cache->RegisterVideo("b", 1, "later.mp4");
  Put(R2MediaCache::VideosDir("b", 1) / "later.mp4", "late");
  // Chapters whose files are missing still get a line in the statistics, with zeros.
  cache->RegisterVideo("A", 3, "missing.mp4");
  cache->RegisterVideo("b", 0.5f, "missing.mp4");

  std::vector<std::string> stats;
  // Chapter 1 of story b has four entries, but full.mp4 with 4 bytes and full.ogg with 2 are the
  // ones that count, which gives 1v 1a 6B.
  for (const auto& stat : cache->GetChapterStats()) {
    stats.push_back(fmt::format("{} {} {}v {}a {}B", stat.storyId, ShortestText(stat.chapterId), stat.videosOnDisk,
                                stat.audioOnDisk, stat.totalBytes));
  }
  // Story ids sort ignoring letter case, then chapters by id.
  EXPECT_EQ(stats, (std::vector<std::string>{"A 3 0v 0a 0B", "b 0.5 0v 0a 0B", "b 1 1v 1a 6B"}));
}

TEST_F(R2MediaCacheTest, RegisteringAgainKeepsTheFirstEntryEvenAfterTheTokenChanged) {
  R2MediaCache::SetChapterToken(STORY, CHAPTER, "v1");
  cache->RegisterVideo(STORY, CHAPTER, "intro.mp4");
  R2MediaCache::SetChapterToken(STORY, CHAPTER, "v2");
  cache->RegisterVideo(STORY, CHAPTER, "intro.mp4");
  ASSERT_EQ(cache->GetEntries().size(), 1U);
  // The local path is fixed at the first registration, so it still points into the v1 folder
  // although the token is now v2.
  EXPECT_EQ(cache->GetEntries().front().localPath,
            R2MediaCache::StoryRoot(STORY) / "Chapter2_v1" / "Videos" / "intro.mp4");
}

TEST_F(R2MediaCacheTest, WipesTakeOnlyWhatTheyName) {
  // The empty story id lives directly in the cache root, beside the stories' folders.
  for (const char* story : {"", STORY}) {
    // Both stories get the same chapter, token and file name, so nothing but the story id tells
    // them apart.
    R2MediaCache::SetChapterToken(story, CHAPTER, "t");
    Put(R2MediaCache::VideosDir(story, CHAPTER) / "intro.mp4", "v");
    cache->RegisterVideo(story, CHAPTER, "intro.mp4");
  }
  // With an empty id the story's folder is the cache root itself, so this must remove just
  // Chapter2_t there and leave the folder wexborne beside it alone.
  cache->WipeChapter("", CHAPTER);
  EXPECT_FALSE(fs::exists(R2MediaCache::CacheRoot() / "Chapter2_t"));
  EXPECT_TRUE(fs::exists(R2MediaCache::StoryRoot(STORY) / "Chapter2_t" / "Videos" / "intro.mp4"));
  ASSERT_EQ(cache->GetEntries().size(), 1U);
  EXPECT_EQ(cache->GetEntries().front().storyId, STORY);
  EXPECT_EQ(R2MediaCache::GetChapterToken("", CHAPTER), "");
  EXPECT_EQ(R2MediaCache::GetChapterToken(STORY, CHAPTER), "t");

  cache->WipeAll();
  EXPECT_TRUE(cache->GetEntries().empty());
  // Wiping everything clears the event list too, so not even the wipe leaves an event.
  EXPECT_TRUE(cache->RecentEvents().empty());
  EXPECT_EQ(R2MediaCache::GetChapterToken(STORY, CHAPTER), "");
  EXPECT_FALSE(fs::exists(R2MediaCache::CacheRoot()));
}

TEST_F(R2MediaCacheTest, TheEventRingKeepsTheLatestTwoHundred) {
  // Files 0 to 200 make 201 events, one more than the ring holds, so "0" drops out and "1" becomes
  // the oldest. Even numbers are logged as successes.
  for (int file = 0; file < 201; ++file) cache->LogJsonDownload(STORY, CHAPTER, std::to_string(file), 1, file % 2 == 0);
  auto events = cache->RecentEvents();
  ASSERT_EQ(events.size(), R2MediaCache::MAX_EVENTS);
  EXPECT_EQ(events.front().fileName, "1");
  EXPECT_EQ(events.back().fileName, "200");
  // The counters are not cut with the ring: 0 to 200 holds 101 even and 100 odd numbers.
  EXPECT_EQ(cache->SessionDownloadsCompleted(), 101);
  EXPECT_EQ(cache->SessionDownloadsFailed(), 100);
  cache->ResetSession();
  EXPECT_TRUE(cache->RecentEvents().empty());
}

TEST_F(R2MediaCacheTest, FileUrlsFollowTheirPathsShape) {
  struct Case {
    const char* path;
    std::optional<std::string> url;
  };
  for (const auto& [path, url] :
       {Case{"/tmp/a.mp4", "file:///tmp/a.mp4"}, Case{"C:\\v\\a.mp4", "file:///C:/v/a.mp4"}, Case{"", std::nullopt}}) {
    EXPECT_EQ(R2MediaCache::FileUrl(path), url) << path;
  }
  // Returns the token in the form used for folder names: colons become underscores, since Windows
  // does not allow them there.
  EXPECT_EQ(R2MediaCache::SetChapterToken(STORY, 3, "2026-01-02T03:04:05Z"), "2026-01-02T03_04_05Z");
}

}  // namespace
}  // namespace lorimend
