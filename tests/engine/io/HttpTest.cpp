/*
 * Runs the HTTP client against a real server on the loopback address, where each kind of reply,
 * cut or stall has its own path. The server works on its own threads while the client advances as
 * the test steps frames, so tests step until a condition holds instead of sleeping. A Gate lets a
 * test hold a handler back in the middle of a body. Teardown has a fixed order: close the gates,
 * stop the server, join its thread.
 */
#include "engine/core/Scheduler.h"
#include "engine/io/Http.h"
#include "engine/platform/Reachability.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::SteppedFrames;
using testing::TempFolder;

// Caps the waits in frames, so a transfer that never ends becomes a failed expectation and not a
// hang.
constexpr int MAX_FRAMES = 900;
// Promised in the header, while only the first 100 bytes are sent, so the client can tell that 900
// are missing.
constexpr size_t DECLARED_LENGTH = 1000;
constexpr size_t SENT_BEFORE_STALL = 100;
constexpr size_t BIG_BODY_BYTES = 256 * 1024;
constexpr int CHUNKS = 3;
constexpr size_t CHUNK_BYTES = 5000;

// Lets the server's handlers go on only when the test says so.
class Gate {
 public:
  // Permits are counted, so an Open that comes before Pass isn't lost. The lock is released before
  // the wake-up, so a woken thread needn't wait for it.
  void Open(int times = 1) {
    {
      std::scoped_lock lock(_mutex);
      _permits += times;
    }
    _changed.notify_all();
  }
  // Closing wins over permits that are left and wakes all waiting threads, so blocked handlers can
  // return during teardown.
  void Close() {
    {
      std::scoped_lock lock(_mutex);
      _closed = true;
    }
    _changed.notify_all();
  }
  // False once closed for good.
  bool Pass() {
    std::unique_lock lock(_mutex);
    // The condition is tested under the lock before sleeping and again after each wake-up, so an
    // earlier Open or Close counts and a spurious wake-up does no harm.
    _changed.wait(lock, [this] { return _closed || _permits > 0; });
    if (_closed) return false;
    --_permits;
    return true;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _changed;
  int _permits = 0;
  bool _closed = false;
};

class LoopbackServer {
 public:
  LoopbackServer() {
    // One request a connection, so that stopping the server never waits for an idle keep-alive.
    _server.set_keep_alive_max_count(1);
    // Called on the server's threads while the test reads the counter, hence the atomic.
    _server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
    _server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    _server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      int left = std::stoi(req.matches[1]);
      // Counts down in the path: /redirect/3 goes through 2, 1 and 0 to /ok, which makes four
      // redirects.
      res.set_redirect(left > 0 ? "/redirect/" + std::to_string(left - 1) : std::string("/ok"));
    });
    _server.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/hostname"); });
    _server.Get("/echo-header", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("X-Chapter"), "text/plain");
    });
    _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(BigBody(), "application/octet-stream");
    });
    _server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(DECLARED_LENGTH, "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The first call sends its bytes at offset 0. The next one blocks
                                 // on a gate that only the destructor touches, so the reply hangs
                                 // unfinished.
                                 if (offset > 0) return _never.Pass();
                                 return sink.write(std::string(SENT_BEFORE_STALL, 's').data(), SENT_BEFORE_STALL);
                               });
    });
    _server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(DECLARED_LENGTH, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Returning false gives up the reply and closes the connection
                                 // short of the declared length.
                                 if (offset > 0) return false;
                                 return sink.write(std::string(SENT_BEFORE_STALL, 'c').data(), SENT_BEFORE_STALL);
                               });
    });
    _server.Get("/chunks-cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        // A chunked body has no declared length; the client can only notice the cut because the
        // closing chunk never arrives. The first call sends one chunk and the next returns false.
        return offset == 0 && sink.write(std::string(CHUNK_BYTES, 'k').data(), CHUNK_BYTES);
      });
    });
    _server.Get("/chunks", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
        // Takes one permit per call, so each Open lets out one chunk. After three chunks the
        // offset is 15000, and a fourth permit is needed to reach done and end the body.
        if (!chunkGate.Pass()) return false;
        if (offset >= CHUNKS * CHUNK_BYTES) {
          sink.done();
          return true;
        }
        return sink.write(std::string(CHUNK_BYTES, 'k').data(), CHUNK_BYTES);
      });
    });
    // The system picks a free port. Binding happens before the thread starts, so the number is
    // known when Url needs it.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // A stop that comes before the server listens would be missed, and the thread would never end.
    while (!_server.is_running()) std::this_thread::yield();
  }

  ~LoopbackServer() {
    // Both gates close before the stop, since a handler still blocked in Pass would keep the
    // server from ending and the join from returning.
    _never.Close();
    chunkGate.Close();
    _server.stop();
    _thread.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

  static std::string BigBody() {
    std::string body(BIG_BODY_BYTES, '\0');
    // The pattern repeats every 251 bytes, which is prime, so it never lines up with power-of-two
    // buffers and a lost or swapped block shows up in the comparison.
    for (size_t index = 0; index < body.size(); ++index) body[index] = static_cast<char>(index * 31 % 251);
    return body;
  }

  std::atomic<int> requests = 0;
  Gate chunkGate;

 private:
  httplib::Server _server;
  Gate _never;
  int _port = 0;
  std::thread _thread;
};

class HttpTest : public ::testing::Test {
 protected:
  // Gives up silently at the frame cap, so the caller has to check the outcome.
  template <typename Condition>
  void StepUntil(Condition condition) {
    for (int frame = 0; frame < MAX_FRAMES && !condition(); ++frame) frames.Step();
  }
  HttpResponse Await(const HttpCall& call) {
    StepUntil([&] { return call.IsDone(); });
    const Task<HttpResponse>& task = call.GetTask();
    // Failed transfers also arrive as a response, with error set, so the task itself must succeed.
    // The empty response below only lets the test continue after this expectation has failed.
    EXPECT_TRUE(task.Succeeded());
    return task.Succeeded() ? task.Result() : HttpResponse{};
  }

  SteppedFrames frames;
  LoopbackServer server;
  TempFolder folder;
};

TEST_F(HttpTest, AnswersAndFailuresCarryTheirKind) {
  struct Case {
    std::string path;
    HttpError error;
    int status;
    std::string body;
  };
  // Four redirects are followed, but 21 are too many, and the last 302 is returned as a status
  // error. The hop to a file address is refused and keeps the 302 that named it. The cut replies
  // keep their 200, since the headers had arrived, but their partial body isn't handed over.
  for (const auto& [path, error, status, body] : {
           Case{"/ok", HttpError::None, 200, "hello"},
           {"/missing", HttpError::Status, 404, ""},
           {"/broken", HttpError::Status, 500, ""},
           {"/redirect/3", HttpError::None, 200, "hello"},
           {"/redirect/20", HttpError::Status, 302, ""},
           {"/to-file", HttpError::BadUrl, 302, ""},
           {"/cut", HttpError::Truncated, 200, ""},
           {"/chunks-cut", HttpError::Truncated, 200, ""},
       }) {
    SCOPED_TRACE(path);
    HttpResponse response = Await(Http::Get(HttpRequest(server.Url(path))));
    EXPECT_EQ(response.error, error) << response.message;
    EXPECT_EQ(response.status, status);
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(response.Ok(), error == HttpError::None);
    if (!response.Ok()) EXPECT_FALSE(response.message.empty());
  }
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
}

TEST_F(HttpTest, RunsManyTransfersAtOnce) {
  constexpr int PARALLEL = 4;
  std::vector<HttpCall> calls;
  // All four are started before any frame is stepped, so they are under way together.
  for (int index = 0; index < PARALLEL; ++index) calls.push_back(Http::Get(HttpRequest(server.Url("/big"))));
  StepUntil([&] { return std::all_of(calls.begin(), calls.end(), [](const auto& call) { return call.IsDone(); }); });
  for (const auto& call : calls) EXPECT_EQ(Await(call).body, LoopbackServer::BigBody());
  EXPECT_EQ(server.requests.load(), PARALLEL);
}

TEST_F(HttpTest, HeadAsksWithoutABodyAndHeadersReachTheServer) {
  HttpResponse head = Await(Http::Head(HttpRequest(server.Url("/big"))));
  EXPECT_TRUE(head.Ok()) << head.message;
  EXPECT_EQ(head.status, 200);
  // The same path answers a Get with 256 KiB, so an empty body shows that only the headers were
  // asked for.
  EXPECT_TRUE(head.body.empty());
  HttpResponse echoed = Await(Http::Get(HttpRequest(server.Url("/echo-header")).Header("X-Chapter", "12")));
  EXPECT_EQ(echoed.body, "12");
}

TEST_F(HttpTest, RefusesWhatItMayNotRequestWithoutAsking) {
  std::string fileUrl = "file://" + (folder / "local.txt").string();
  testing::WriteFile(folder / "local.txt", "on disk");
  struct Case {
    std::string url;
    HttpError error;
  };
  // The first three are refused for their address alone. The last is well formed but nothing is
  // expected to listen on port 1, so it fails while connecting.
  for (const auto& [url, error] : {Case{fileUrl, HttpError::BadUrl},
                                   {"ftp://127.0.0.1/x", HttpError::BadUrl},
                                   {"not a url", HttpError::BadUrl},
                                   {"http://127.0.0.1:1/refused", HttpError::Unreachable}}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(Await(Http::Get(HttpRequest(url))).error, error);
  }
  HttpResponse allowed = Await(Http::Get(HttpRequest(fileUrl).AllowFileUrl()));
  EXPECT_TRUE(allowed.Ok()) << allowed.message;
  EXPECT_EQ(allowed.body, "on disk");
  // The line break in the value would begin a second header, so the request is refused before
  // sending, and the server's count below stays 0.
  HttpResponse badHeader = Await(Http::Get(HttpRequest(server.Url("/ok")).Header("X-Evil", "a\r\nHost: b")));
  EXPECT_EQ(badHeader.error, HttpError::BadUrl);
  EXPECT_EQ(server.requests.load(), 0);
  // A server that speaks no TLS fails the handshake.
  EXPECT_EQ(Await(Http::Get(HttpRequest("https://" + server.Url("/ok").substr(7)))).error, HttpError::Unreachable);
}

TEST_F(HttpTest, FailsAtOnceWhileTheNetworkIsOffAndCutsTransfersWhenItGoes) {
  Reachability::Set(false);
  HttpCall offline = Http::Get(HttpRequest(server.Url("/ok")));
  // Already finished without a single frame stepped.
  ASSERT_TRUE(offline.IsDone());
  EXPECT_EQ(offline.GetTask().Result().error, HttpError::Unreachable);
  EXPECT_EQ(server.requests.load(), 0);

  Reachability::Set(true);
  int64_t received = 0;
  HttpCall stalled =
      Http::Get(HttpRequest(server.Url("/stall")).OnProgress([&](const HttpProgress& p) { received = p.received; }));
  // The first bytes prove that the transfer is running when the network goes off.
  StepUntil([&] { return received > 0; });
  Reachability::Set(false);
  EXPECT_EQ(Await(stalled).error, HttpError::Unreachable);
  // The setting is shared by the whole process, so it's restored for the tests that follow.
  Reachability::Set(true);
}

TEST_F(HttpTest, TheTimeOutFollowsTheSteppedClock) {
  HttpCall call = Http::Get(HttpRequest(server.Url("/stall")).Timeout(0.5));
  // Still within the 0.5 seconds allowed. The server never finishes this reply, so only the
  // time-out can end the wait that follows.
  frames.StepSeconds(0.4);
  EXPECT_FALSE(call.IsDone());
  HttpResponse response = Await(call);
  EXPECT_EQ(response.error, HttpError::Timeout);
  EXPECT_GE(frames.Clock().RealSeconds(), 0.5);
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
}

// The call exists only as a temporary in this coroutine's frame, so stopping the task destroys it
// and thereby aborts the download.
Task<> AwaitsDownload(std::string url, std::filesystem::path destination, bool* resumed) {
  (void)co_await Http::Download(HttpRequest(url), destination);
  *resumed = true;
}

TEST_F(HttpTest, CancellingTheTokenStoppingTheAwaiterOrDroppingTheCallAbortsMidBody) {
  CancelToken cancel;
  int64_t received = 0;
  HttpCall cancelled =
      Http::Get(HttpRequest(server.Url("/stall")).Cancel(cancel).OnProgress([&](const HttpProgress& p) {
        received = p.received;
      }));
  StepUntil([&] { return received > 0; });
  // The transfer is stuck exactly where the server stalled.
  EXPECT_EQ(received, static_cast<int64_t>(SENT_BEFORE_STALL));
  cancel.Cancel();
  EXPECT_EQ(Await(cancelled).error, HttpError::Cancelled);

  bool resumed = false;
  Task<> awaiting = AwaitsDownload(server.Url("/stall"), folder / "stopped.bin", &resumed);
  frames.Step(5);
  EXPECT_GT(Scheduler::Get().BusyCount(), 0);
  awaiting.Stop();
  // The abort may need a few more frames after Stop returns, so the busy count is awaited.
  StepUntil([] { return Scheduler::Get().BusyCount() == 0; });
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
  EXPECT_FALSE(resumed);
  // The partly written file must be gone as well.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  HttpCall dropped = Http::Get(HttpRequest(server.Url("/stall")));
  frames.Step(5);
  // Assigning over the handle drops the stalled call, which aborts it. The new call must still get
  // its own answer.
  dropped = Http::Get(HttpRequest(server.Url("/ok")));
  EXPECT_EQ(Await(dropped).body, "hello");
  StepUntil([] { return Scheduler::Get().BusyCount() == 0; });
  EXPECT_EQ(Scheduler::Get().BusyCount(), 0);
}

TEST_F(HttpTest, ProgressRisesWithoutAKnownLengthAndEndsAtOne) {
  std::vector<HttpProgress> seen;
  HttpCall call =
      Http::Get(HttpRequest(server.Url("/chunks")).OnProgress([&](const HttpProgress& p) { seen.push_back(p); }));
  for (int chunk = 1; chunk <= CHUNKS; ++chunk) {
    server.chunkGate.Open();
    // Each chunk must be reported before the next is let out, so reports can't merge: 5000, 10000,
    // then 15000 bytes.
    StepUntil([&] { return !seen.empty() && seen.back().received == static_cast<int64_t>(chunk * CHUNK_BYTES); });
  }
  // The fourth permit sends no data and only lets the server end the body.
  server.chunkGate.Open();
  HttpResponse response = Await(call);
  ASSERT_TRUE(response.Ok()) << response.message;
  EXPECT_EQ(response.body.size(), CHUNKS * CHUNK_BYTES);
  // At least one report for each chunk and a last one on success, the only one that may reach 1.
  ASSERT_GE(seen.size(), static_cast<size_t>(CHUNKS + 1));
  for (size_t index = 1; index < seen.size(); ++index) {
    EXPECT_GT(seen[index].fraction, seen[index - 1].fraction);
    EXPECT_FALSE(seen[index].total.has_value());
  }
  EXPECT_LT(seen[seen.size() - 2].fraction, 1.f);
  EXPECT_EQ(seen.back().fraction, 1.f);
}

TEST(HttpProgress, TheFractionRisesWithEveryByteAndStaysBelowOneUntilSuccess) {
  constexpr int64_t GIBIBYTE = int64_t{1} << 30;
  struct Case {
    int64_t received;
    std::optional<int64_t> total;
  };
  for (auto [received, total] : {Case{1, std::nullopt},
                                 {GIBIBYTE, std::nullopt},
                                 {2 * GIBIBYTE, std::nullopt},
                                 {16 * GIBIBYTE, std::nullopt},
                                 {GIBIBYTE - 1, GIBIBYTE},
                                 {16 * GIBIBYTE - 1, 16 * GIBIBYTE}}) {
    SCOPED_TRACE(received);
    // Neighbouring byte counts must give different fractions. Near 16 GiB one byte is about 2^-34
    // of the total, which a double close to 1 can show and a float can't.
    double before = ProgressFraction(received - 1, total);
    double after = ProgressFraction(received, total);
    EXPECT_GT(after, before);
    EXPECT_LT(after, 1.0);
    // In the last two cases received + 1 equals the total. Even with all bytes in, the fraction
    // stays below 1, which is kept for success.
    EXPECT_LT(ProgressFraction(received + 1, total), 1.0);
  }
}

TEST_F(HttpTest, DownloadsStreamToTheFileAndRenameItIntoPlace) {
  LogCapture log;
  std::vector<float> fractions;
  auto destination = folder / "big.bin";
  HttpResponse response = Await(Http::Download(
      HttpRequest(server.Url("/big")).OnProgress([&](const HttpProgress& p) { fractions.push_back(p.fraction); }),
      destination));
  ASSERT_TRUE(response.Ok()) << response.message;
  // The body went to the file, so the response carries only the byte count.
  EXPECT_TRUE(response.body.empty());
  EXPECT_EQ(response.received, static_cast<int64_t>(BIG_BODY_BYTES));
  EXPECT_EQ(testing::ReadFile(destination), LoopbackServer::BigBody());
  // The name used while receiving must not remain beside the finished file.
  EXPECT_FALSE(std::filesystem::exists(destination.string() + std::string(Http::PARTIAL_SUFFIX)));
  ASSERT_FALSE(fractions.empty());
  EXPECT_EQ(fractions.back(), 1.f);
}

TEST_F(HttpTest, AFailedDownloadLeavesNoFileBehind) {
  struct Case {
    std::string path;
    std::filesystem::path destination;
    HttpError error;
  };
  // The failures strike at different points: an error status, a body cut in the middle, and a
  // destination whose folder doesn't exist. The folder must end up empty, so the missing one isn't
  // created either.
  for (const auto& [path, destination, error] : {
           Case{"/missing", folder / "missing.bin", HttpError::Status},
           {"/cut", folder / "cut.bin", HttpError::Truncated},
           {"/big", folder / "no-such-folder" / "big.bin", HttpError::Write},
       }) {
    SCOPED_TRACE(path);
    LogCapture log;
    HttpResponse response = Await(Http::Download(HttpRequest(server.Url(path)), destination));
    EXPECT_EQ(response.error, error) << response.message;
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST(Https, RefusesACertificateThatNobodyVouchesFor) {
  const char* data = std::getenv("LORIMEND_TEST_DATA");
  // Without the data folder the test ends here, before there is a thread that needs joining.
  ASSERT_NE(data, nullptr);
  std::filesystem::path folder = std::filesystem::path(data) / "io";
  httplib::SSLServer server((folder / "self-signed.crt").c_str(), (folder / "self-signed.key").c_str());
  ASSERT_TRUE(server.is_valid());
  std::atomic<int> answered = 0;
  server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
    ++answered;
    res.set_content("hello", "text/plain");
  });
  int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();

  SteppedFrames frames;
  HttpCall call = Http::Get(HttpRequest(fmt::format("https://127.0.0.1:{}/ok", port)));
  for (int frame = 0; frame < MAX_FRAMES && !call.IsDone(); ++frame) frames.Step();
  ASSERT_TRUE(call.GetTask().Succeeded());
  const HttpResponse& response = call.GetTask().Result();
  EXPECT_EQ(response.error, HttpError::Unreachable);
  EXPECT_NE(response.message.find("certificate"), std::string::npos) << response.message;
  // The client breaks off during the handshake, so no request reaches the handler.
  EXPECT_EQ(answered.load(), 0);
  server.stop();
  thread.join();
}

}  // namespace
}  // namespace lorimend
