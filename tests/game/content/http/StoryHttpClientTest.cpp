/*
 * Runs story downloads against a local content server and checks what the caller gets back, how
 * many requests were made and what is left on disk. Calls go through the static helpers or through
 * a client built with its own limits, and each gives a task that advances as frames are stepped. A
 * failed transfer is a finished task whose Result carries an error kind and a message, so waiting
 * for a task and judging its outcome are separate steps. The last two tests pin the error names
 * and the lenient JSON reader, and need neither server nor frames.
 */
#include "engine/core/Scheduler.h"
#include "engine/render/Bitmap.h"
#include "game/content/http/SdkError.h"
#include "game/content/http/SdkHttp.h"
#include "game/content/http/SdkJson.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::ContentServer;
using testing::LogCapture;
using testing::SteppedFrames;
using testing::TempFolder;

// 1200 steps at most for one wait, after which the loop gives up on a task or condition that never
// comes.
constexpr int MAX_FRAMES = 60 * 20;

// LORIMEND_TEST_DATA has to be set, because a string cannot be built from the null that getenv
// returns otherwise.
std::string TestData(const std::string& name) {
  return testing::ReadFile(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/" + name);
}

class StoryHttpClientTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture and so its own server, which is why request counts can be
  // compared with plain numbers such as 0 or 1.
  void SetUp() override {
    server.Serve("/ok.txt", "hello");
    server.Serve("/missing.json", "", 404);
    server.Serve("/broken.json", "", 500);
    server.Serve("/cover.png", TestData("quadrants.png"));
    server.Serve("/cover-text.png", "not a picture");
    server.Stall("/stall.zip");
  }

  // The expectation concerns the task, not the transfer: an HTTP 404 passes here and is judged by
  // the caller from the Result. A task that was stopped or ran out of steps must not be passed in.
  template <typename T>
  T Await(const Task<T>& task) {
    for (int frame = 0; frame < MAX_FRAMES && !task.IsDone(); ++frame) frames.Step();
    EXPECT_TRUE(task.Succeeded());
    return task.Result();
  }

  SteppedFrames frames;
  ContentServer server;
  TempFolder folder;
};

TEST_F(StoryHttpClientTest, RetriesAreTotalAttemptsAndNotFoundIsFinalAtOnce) {
  struct Case {
    std::string path;
    int maxRetries;
    SdkErrorKind kind;
    int requests;
  };
  // The limit counts all attempts, the first included: 3 on a 500 gives three requests, and 0 or
  // -2 still gives one. A 404 ends after one request whatever the limit.
  for (const auto& [path, maxRetries, kind, requests] : {
           Case{"/ok.txt", 3, SdkErrorKind::None, 1},
           {"/missing.json", 3, SdkErrorKind::NotFound, 1},
           {"/broken.json", 3, SdkErrorKind::ServerError, 3},
           {"/broken.json", 0, SdkErrorKind::ServerError, 1},
           {"/broken.json", -2, SdkErrorKind::ServerError, 1},
       }) {
    SCOPED_TRACE(path + " x" + std::to_string(maxRetries));
    // Several cases use the same path and the server keeps counting, so only the difference
    // belongs to this case.
    int before = server.Count(path);
    double start = frames.Clock().RealSeconds();
    Result<std::string> result = Await(SdkHttp::GetStringAsync(server.Url(path), 15, maxRetries));
    EXPECT_EQ(result.Kind(), kind);
    EXPECT_EQ(result.Ok(), kind == SdkErrorKind::None);
    EXPECT_EQ(server.Count(path) - before, requests);
    // Half a second between attempts, none after the last.
    EXPECT_GE(frames.Clock().RealSeconds() - start, 0.5 * (requests - 1));
    // With three requests there are two pauses, so the time must lie from 1.0 up to 1.5 seconds;
    // with one request it must stay below 0.5.
    EXPECT_LT(frames.Clock().RealSeconds() - start, 0.5 * requests);
  }
  Result<std::string> failed = Await(SdkHttp::GetStringAsync(server.Url("/broken.json"), 15, 2));
  EXPECT_EQ(failed.Message(), "HTTP 500");
  EXPECT_EQ(failed.Value(), "");
}

TEST_F(StoryHttpClientTest, ConnectionFailuresAreOfflineAndTriedAgain) {
  StoryHttpClient client(15, 2, 0.25);
  // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
  // without any outside network.
  Result<std::string> refused = Await(client.GetStringAsync("http://127.0.0.1:1/manifest.json"));
  EXPECT_EQ(refused.Kind(), SdkErrorKind::Offline);
  EXPECT_FALSE(refused.Message().empty());
  // A time-out below one second counts as one second: the whole request is cut there.
  Result<std::string> slow = Await(StoryHttpClient(0, 1).GetStringAsync(server.Url("/stall.zip")));
  EXPECT_EQ(slow.Kind(), SdkErrorKind::Offline);
  EXPECT_GE(frames.Clock().RealSeconds(), 1.0);
  EXPECT_EQ(server.Count("/stall.zip"), 1);
}

TEST_F(StoryHttpClientTest, BodiesArriveAsTextBytesOrPixels) {
  EXPECT_EQ(Await(SdkHttp::GetStringAsync(server.Url("/ok.txt"))).Value(), "hello");
  EXPECT_EQ(Await(SdkHttp::GetBytesAsync(server.Url("/ok.txt"))).Value(),
            (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));

  // The body is decoded on the way, so success means a usable bitmap and not just bytes that
  // arrived.
  Result<std::shared_ptr<Bitmap>> cover = Await(SdkHttp::GetTextureAsync(server.Url("/cover.png")));
  ASSERT_TRUE(cover.Ok()) << cover.Message();
  ASSERT_NE(cover.Value(), nullptr);
  EXPECT_GT(cover.Value()->Width(), 0);

  // A body that is no picture is tried again like any failure that is not final.
  Result<std::shared_ptr<Bitmap>> bad = Await(SdkHttp::GetTextureAsync(server.Url("/cover-text.png"), 15, 2));
  EXPECT_EQ(bad.Kind(), SdkErrorKind::ParseError);
  // The value of a failed Result is null here, so callers have to check the outcome before they
  // use the bitmap.
  EXPECT_EQ(bad.Value(), nullptr);
  EXPECT_EQ(server.Count("/cover-text.png"), 2);
}

TEST_F(StoryHttpClientTest, ADownloadStreamsToItsFileWithProgressFromZeroToOne) {
  server.Trickle("/chapter.zip", 3, true);
  // All three chunks are released before the download starts, so the transfer never has to wait
  // for the test.
  for (int chunk = 0; chunk < 3; ++chunk) server.Release();
  LogCapture log;
  std::vector<float> progress;
  // Neither of the two folders exists yet; the download has to create them.
  std::string target = (folder / "nested/deeper/chapter.zip").string();
  Result<bool> done = Await(
      SdkHttp::DownloadFileAsync(server.Url("/chapter.zip"), target, 120, 3, [&](float p) { progress.push_back(p); }));
  ASSERT_TRUE(done.Ok()) << done.Message();
  EXPECT_TRUE(done.Value());
  EXPECT_EQ(std::filesystem::file_size(target), 3 * ContentServer::TRICKLE_CHUNK_BYTES);
  // With at least two reports, the 0 at the front and the 1 at the back are separate calls. The
  // sorted check lets a value repeat but not fall back.
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), 0.f);
  EXPECT_EQ(progress.back(), 1.f);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_TRUE(log.Contains("[STUCK][DL] Downloading: " + server.Url("/chapter.zip")));
  // The expected text stops before the elapsed time, which differs from run to run.
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download finished: chapter.zip (2 KB in "));
}

TEST_F(StoryHttpClientTest, AFailedDownloadLeavesNoFileAndSaysWhy) {
  std::string target = (folder / "chapter.zip").string();
  // The older file makes the later check stricter: a failed download must leave nothing at the
  // target, not even what was there before.
  testing::WriteFile(target, "an older copy");
  LogCapture log;
  Result<bool> missing = Await(SdkHttp::DownloadFileAsync(server.Url("/missing.json"), target));
  EXPECT_EQ(missing.Kind(), SdkErrorKind::NotFound);
  EXPECT_FALSE(missing.Value());
  EXPECT_EQ(server.Count("/missing.json"), 1);
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(log.Contains("[STUCK][DL] Download FAILED (NotFound — HTTP 404) after "));

  struct Case {
    std::string destPath;
    std::string message;
  };
  // A plain file where a folder is needed makes creating the parent folder fail.
  testing::WriteFile(folder / "a-file", "");
  for (const auto& [destPath, message] :
       {Case{"", "empty destPath"}, {(folder / "a-file/x.zip").string(), "mkdir failed: "}}) {
    SCOPED_TRACE(destPath);
    Result<bool> refused = Await(SdkHttp::DownloadFileAsync(server.Url("/ok.txt"), destPath, 120, 2));
    EXPECT_EQ(refused.Kind(), SdkErrorKind::Unknown);
    EXPECT_EQ(refused.Message().substr(0, message.size()), message);
  }
  // Both targets were refused before any request went out, although two attempts were allowed.
  EXPECT_EQ(server.Count("/ok.txt"), 0);
}

TEST_F(StoryHttpClientTest, AStalledDownloadIsCutAndTriedAgainButASlowOneIsNot) {
  std::string target = (folder / "stalled.zip").string();
  // For a download the limit covers time without progress. One second and two attempts give two
  // cut transfers, and the empty folder below shows that no partial file stays behind.
  Result<bool> stalled = Await(StoryHttpClient(1, 2).DownloadFileAsync(server.Url("/stall.zip"), target));
  EXPECT_EQ(stalled.Kind(), SdkErrorKind::Offline);
  EXPECT_EQ(stalled.Message(), "stalled: no progress for 1s");
  EXPECT_EQ(server.Count("/stall.zip"), 2);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // A chunk every 0.8 s keeps a one-second stall limit from firing, with or without a declared length.
  for (bool declared : {true, false}) {
    SCOPED_TRACE(declared);
    std::string path = declared ? "/slow-declared.zip" : "/slow-chunked.zip";
    constexpr int CHUNKS = 3;
    server.Trickle(path, CHUNKS, declared);
    // The client is a temporary that is gone at the end of this statement, so the task must not
    // depend on it while it runs.
    Task<Result<bool>> slow = StoryHttpClient(1, 1).DownloadFileAsync(server.Url(path), (folder / "slow.zip").string());
    // Each chunk is released before the wait, so no gap reaches one second. Three waits of 0.8 add
    // up to 2.4 seconds, which a limit on the whole transfer would have cut.
    for (int chunk = 0; chunk < CHUNKS && !slow.IsDone(); ++chunk) {
      server.Release();
      frames.StepSeconds(0.8);
    }
    Result<bool> done = Await(slow);
    EXPECT_TRUE(done.Ok()) << done.Message();
    EXPECT_EQ(server.Count(path), 1);
  }
}

TEST_F(StoryHttpClientTest, CancellationIsFinalAndNeverTriedAgain) {
  CancelToken before;
  before.Cancel();
  Task<Result<std::string>> early = SdkHttp::GetStringAsync(server.Url("/ok.txt"), 15, 3, before);
  // Checked before any frame is stepped: a token that is already cancelled finishes the task
  // within the call itself.
  ASSERT_TRUE(early.IsDone());
  EXPECT_EQ(early.Result().Kind(), SdkErrorKind::Cancelled);
  EXPECT_EQ(early.Result().Message(), "cancelled");
  EXPECT_EQ(server.Count("/ok.txt"), 0);

  CancelToken during;
  std::string target = (folder / "cancelled.zip").string();
  Task<Result<bool>> download = SdkHttp::DownloadFileAsync(server.Url("/stall.zip"), target, 120, 3, {}, during);
  // Half a second lets the request reach the server first, so the count of one below means a
  // transfer cut while under way.
  frames.StepSeconds(0.5);
  during.Cancel();
  Result<bool> cancelled = Await(download);
  EXPECT_EQ(cancelled.Kind(), SdkErrorKind::Cancelled);
  EXPECT_EQ(server.Count("/stall.zip"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // Stopping the awaiting task stops its transfer.
  Task<Result<bool>> stopped = SdkHttp::DownloadFileAsync(server.Url("/stall.zip"), target);
  frames.StepSeconds(0.5);
  stopped.Stop();
  // A stopped task yields no result to wait for, so the end of the transfer is seen from the
  // scheduler having no work left.
  for (int frame = 0; frame < MAX_FRAMES && Scheduler::Get().BusyCount() > 0; ++frame) frames.Step();
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // A cancellation during the pause between attempts ends the call there.
  CancelToken inPause;
  Task<Result<std::string>> retried = SdkHttp::GetStringAsync(server.Url("/broken.json"), 15, 3, inPause);
  for (int frame = 0; frame < MAX_FRAMES && server.Count("/broken.json") == 0; ++frame) frames.Step();
  // A few more frames let the 500 be handled, so that the call is in its half-second pause when
  // the token is cancelled.
  frames.Step(3);
  inPause.Cancel();
  EXPECT_EQ(Await(retried).Kind(), SdkErrorKind::Cancelled);
  EXPECT_EQ(server.Count("/broken.json"), 1);
}

TEST(SdkErrorKind, NamesAreTheErrorCodes) {
  std::vector<std::string_view> names;
  // Relies on the values being consecutive with Unknown as the last. A kind added after Unknown
  // would not be visited here.
  for (int kind = 0; kind <= static_cast<int>(SdkErrorKind::Unknown); ++kind) {
    names.push_back(SdkErrorKindName(static_cast<SdkErrorKind>(kind)));
  }
  EXPECT_EQ(names, (std::vector<std::string_view>{"None", "Offline", "Timeout", "NotFound", "ServerError", "ParseError",
                                                  "UnsupportedSchema", "Cancelled", "Unknown"}));
  EXPECT_EQ(SdkError(SdkErrorKind::NotFound, "no such chapter", "").ToString(), "[NotFound] no such chapter");
  // The place is appended after two spaces and an @ sign, and is left out altogether when it is
  // empty, as in the line before.
  EXPECT_EQ(SdkError(SdkErrorKind::ParseError, "bad", "chapters[2]").ToString(), "[ParseError] bad  @ chapters[2]");
}

TEST(SdkJson, ReadsLenientlyWithFallbacks) {
  auto map = SdkJson::Parse(
      R"({"title":{"de":"Kapitel","fr":null},"greet":{"en":"Hi","de":"Hallo"},"n":"42","big":4294967297,)"
      R"("d":-2.9,"f":"1.5e1","yes":"TRUE","no":false,"tags":["a",null,3],"names":{"a":"x","b":null,"c":2}})");
  ASSERT_TRUE(map);
  // With no "en" entry the German text is used, while "greet" shows that "en" wins over "de" when
  // both are there.
  EXPECT_EQ(SdkJson::Str(*map, "title"), "Kapitel");
  EXPECT_EQ(SdkJson::Str(*map, "greet"), "Hi");
  EXPECT_EQ(SdkJson::Str(*map, "absent", "fallback"), "fallback");
  EXPECT_EQ(SdkJson::Str(*map, "n"), "42");
  EXPECT_EQ(SdkJson::Int(*map, "n"), 42);
  // 4294967297 is 2^32 + 1, and only the low 32 bits remain, which gives 1. Fractions are cut
  // toward zero, so -2.9 becomes -2, and text that is no number gives the fallback.
  EXPECT_EQ(SdkJson::Int(*map, "big"), 1);
  EXPECT_EQ(SdkJson::Int(*map, "d"), -2);
  EXPECT_EQ(SdkJson::Int(*map, "yes", 7), 7);
  EXPECT_EQ(SdkJson::Float(*map, "f"), 15.f);
  EXPECT_TRUE(SdkJson::Bool(*map, "yes"));
  // The fallback is for values that cannot be read; a stored false wins over a fallback of true.
  EXPECT_FALSE(SdkJson::Bool(*map, "no", true));
  // Null entries are dropped from lists and maps, and numbers are turned into text.
  EXPECT_EQ(SdkJson::StrList(*map, "tags"), (std::vector<std::string>{"a", "3"}));
  EXPECT_EQ(SdkJson::StrMap(*map, "names"), (std::map<std::string, std::string>{{"a", "x"}, {"c", "2"}}));
  EXPECT_FALSE(SdkJson::Obj(*map, "tags"));
  EXPECT_TRUE(SdkJson::Arr(*map, "tags"));
  // The top level has to be an object, so "[1]" and "null" are refused although they are valid
  // JSON.
  for (const char* text : {"", "[1]", "null", "{broken"}) EXPECT_FALSE(SdkJson::Parse(text)) << text;
}

}  // namespace
}  // namespace lorimend
