/*
 * Drives R2ManifestRouter against a loopback content server and checks what it fetches, caches and
 * logs. The fixture points a config at the server and serves one manifest; each test then starts
 * loads, steps frames until the tasks end, and reads the result through the router's static
 * lookups. The router is static and finds its config through DependencyResolver, so the tests pass
 * it no object. Request counts on the server tell a cached or shared answer from a new fetch.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::ContentServer;
using testing::LogCapture;
using testing::SteppedFrames;

// Bounds the wait, so a task that never ends fails the test and does not hang it.
constexpr int MAX_FRAMES = 600;
constexpr const char* MANIFEST_PATH = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";
// Deliberately awkward input that must still load: a byte order mark, an unknown key, a null
// entry, two chapters with id 1.5 and a third that differs from them by 0.00001.
constexpr const char* MANIFEST =
    "\xEF\xBB\xBF"
    R"({"schemaVersion":2,"totalChaptersCount":0,"unknownKey":true,"chapters":[)"
    R"({"chapterId":1,"bundle":{"url":"chapter_001/chapter_001.zip"},"publishedAtUtc":"2026-01-02T03:04:05Z"},)"
    R"(null,{"chapterId":1.5,"title":"first"},{"chapterId":1.5,"title":"second"},{"chapterId":1.50001}],)"
    R"("remoteConfig":{"skipInterstitialEpisodes":[2],"statStartValues":[{"name":"POWER","startValue":3}]}})";

class R2ManifestRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server picks its address at run time, so the base URL is set before the config is
    // enabled.
    config.devBaseUrl = server.BaseUrl();
    config.OnEnable();
    server.Serve(MANIFEST_PATH, MANIFEST);
  }

  // A task that throws or outlasts the frame limit records a failure here, so
  // EXPECT_FALSE(Await(...)) still demands a normal end with the result false. Result() is read
  // only after success.
  bool Await(const Task<bool>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() && task.Result();
  }

  SteppedFrames frames;
  ContentServer server;
  R2CloudConfig config;
};

TEST_F(R2ManifestRouterTest, CallersShareOneFetchAndTheCacheAnswersAfterwards) {
  // Both calls are made before a frame is stepped, so the second finds the first still running.
  // Story ids are matched without regard to case or outer spaces, which is why three spellings
  // lead to one request.
  Task<bool> first = R2ManifestRouter::EnsureLoadedAsync("wexborne");
  Task<bool> second = R2ManifestRouter::EnsureLoadedAsync(" WexBorne ");
  EXPECT_TRUE(Await(first));
  EXPECT_TRUE(Await(second));
  Task<bool> third = R2ManifestRouter::EnsureLoadedAsync("WEXBORNE");
  // No frame is stepped after this call: a cached manifest must give a task that is already done.
  ASSERT_TRUE(third.IsDone());
  EXPECT_TRUE(third.Result());
  EXPECT_EQ(server.Count(MANIFEST_PATH), 1);

  auto manifest = R2ManifestRouter::GetManifest("wexborne ");
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->schemaVersion, 2);
  // The manifest declares a total of 0, so the length of the list counts instead, the null entry
  // included: 1, null, 1.5, 1.5 and 1.50001 make five.
  EXPECT_EQ(manifest->TotalChapters(), 5);
  EXPECT_EQ(manifest->remoteConfig.statStartValues.at(0).startValue, 3);
  EXPECT_EQ(R2ManifestRouter::ResolvedContentVersion("Wexborne"), "1.0");

  auto chapter = R2ManifestRouter::GetChapter("wexborne", 1.5f);
  ASSERT_TRUE(chapter);
  // Among chapters with the same id the first in the list wins.
  EXPECT_EQ(chapter->title, "first");
  EXPECT_EQ(R2ManifestRouter::GetChapter("wexborne", 1)->bundle.url, "chapter_001/chapter_001.zip");
  // The null entry is no chapter 0.
  EXPECT_FALSE(R2ManifestRouter::Has("wexborne", 0));
  EXPECT_FALSE(R2ManifestRouter::Has("wexborne", 2));
  EXPECT_FALSE(R2ManifestRouter::Has("other", 1));
}

TEST_F(R2ManifestRouterTest, EveryFetchBreaksCachesWithTheTimeInTicks) {
  int64_t before = UtcTicksNow();
  EXPECT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
  frames.Step();
  // The second argument forces a refresh; without it the cache would answer and there would be no
  // second request to compare.
  EXPECT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne", true)));
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  std::vector<int64_t> ticks;
  for (const std::string& request : requests) {
    std::string prefix = std::string(MANIFEST_PATH) + "?t=";
    ASSERT_EQ(request.substr(0, prefix.size()), prefix) << request;
    ticks.push_back(std::stoll(request.substr(prefix.size())));
  }
  EXPECT_GE(ticks[0], before);
  EXPECT_GT(ticks[1], ticks[0]);
}

TEST_F(R2ManifestRouterTest, AFailedFetchSaysWhyAndTheNextCallFetchesAgain) {
  struct Case {
    std::string body;
    int status;
    int requests;
    std::string line;
  };
  for (const auto& [body, status, requests, line] : {
           // A 500 is asked three times before the router gives up, while a 404 or an unreadable
           // body ends after one request. Wrong types, such as a number for the chapter list,
           // count as parse errors, and so does a bare null document.
           Case{"", 404, 1,
                "[R2ManifestRouter] pathrouter_internal.json fetch failed NotFound url=" + server.Url(MANIFEST_PATH) +
                    "?t="},
           {"", 500, 3, "[R2ManifestRouter] pathrouter_internal.json fetch failed ServerError url="},
           {"{\"chapters\":[", 200, 1, "[R2ManifestRouter] content manifest parse error: "},
           {R"({"chapters":5})", 200, 1, "[R2ManifestRouter] content manifest parse error: chapters"},
           {R"({"chapters":[{"chapterId":"one"}]})", 200, 1, "[R2ManifestRouter] content manifest parse error: "},
           {"null", 200, 1, "[R2ManifestRouter] content manifest parse error: empty document"},
       }) {
    SCOPED_TRACE(line);
    server.Serve(MANIFEST_PATH, body, status);
    // The server's count runs on across the cases, so each one measures the difference.
    int before = server.Count(MANIFEST_PATH);
    LogCapture log;
    EXPECT_FALSE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
    EXPECT_EQ(server.Count(MANIFEST_PATH) - before, requests);
    EXPECT_TRUE(log.Contains(line));
    EXPECT_FALSE(R2ManifestRouter::IsLoadedFor("wexborne"));
  }
  server.Serve(MANIFEST_PATH, MANIFEST);
  // The failures above must leave nothing behind that blocks a later load of the same story.
  EXPECT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
}

TEST_F(R2ManifestRouterTest, AFailedRefreshKeepsTheManifestAndResetForgetsIt) {
  EXPECT_TRUE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
  server.Serve(MANIFEST_PATH, "", 404);
  // The refresh itself reports false, yet the chapters loaded earlier stay available, so a lost
  // connection does not empty a running story.
  EXPECT_FALSE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne", true)));
  EXPECT_TRUE(R2ManifestRouter::Has("wexborne", 1));

  // A forced refresh does not join the fetch in flight.
  server.Serve(MANIFEST_PATH, MANIFEST);
  Task<bool> plain = R2ManifestRouter::EnsureLoadedAsync("other");
  Task<bool> forced = R2ManifestRouter::EnsureLoadedAsync("other", true);
  // Nothing is served for this story, so the results are ignored and just the number of requests
  // matters: two, one for each call.
  Await(plain);
  Await(forced);
  EXPECT_EQ(server.Count("/stories/other/content/1.0/development/pathrouter_internal.json"), 2);

  R2ManifestRouter::Reset(" WEXBORNE");
  EXPECT_FALSE(R2ManifestRouter::IsLoadedFor("wexborne"));
  EXPECT_FALSE(R2ManifestRouter::ResolvedContentVersion("wexborne"));
  R2ManifestRouter::ResetAll();
  EXPECT_FALSE(R2ManifestRouter::IsLoadedFor("other"));
}

TEST_F(R2ManifestRouterTest, TheActiveStoryIsTheDefault) {
  LogCapture log;
  // A missing story is an ordinary false with a log line, not an exception; Await would record a
  // throw as a failure.
  EXPECT_FALSE(Await(R2ManifestRouter::EnsureActiveLoadedAsync()));
  EXPECT_TRUE(log.Contains("[R2ManifestRouter] EnsureLoadedAsync() called with no active story."));
  EXPECT_FALSE(R2ManifestRouter::IsLoaded());
  EXPECT_FALSE(R2ManifestRouter::GetChapter(1));

  LibraryRouter::SetActiveStoryId("wexborne");
  EXPECT_TRUE(Await(R2ManifestRouter::EnsureActiveLoadedAsync()));
  EXPECT_TRUE(R2ManifestRouter::IsLoaded());
  EXPECT_EQ(R2ManifestRouter::Current()->chapters.size(), 5u);
  EXPECT_TRUE(R2ManifestRouter::GetChapter(1.5f));
  // Without an argument the reset applies to the active story, like the lookups above.
  R2ManifestRouter::Reset();
  EXPECT_FALSE(R2ManifestRouter::IsLoaded());
}

TEST_F(R2ManifestRouterTest, MissingSettingsOrStoryEndInFalseWithAReason) {
  LogCapture log;
  // The three refusals, a blank story id, an empty content version and an unregistered config,
  // must come before any request is sent, as the count of 0 at the end confirms.
  EXPECT_FALSE(Await(R2ManifestRouter::EnsureLoadedAsync("  ")));
  EXPECT_TRUE(log.Contains("[R2ManifestRouter] storyId is required."));
  config.contentVersion.clear();
  EXPECT_FALSE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
  EXPECT_TRUE(log.Contains(
      "[R2ManifestRouter] R2CloudConfig.contentVersion is empty — cannot resolve content folder. story=wexborne"));
  DependencyResolver::Unregister<R2CloudConfig>();
  EXPECT_FALSE(Await(R2ManifestRouter::EnsureLoadedAsync("wexborne")));
  EXPECT_TRUE(log.Contains("[R2ManifestRouter] R2CloudConfig not registered."));
  EXPECT_EQ(server.Count(MANIFEST_PATH), 0);
}

}  // namespace
}  // namespace lorimend
