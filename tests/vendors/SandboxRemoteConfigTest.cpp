/*
 * Runs the sandbox remote config against a real HTTP server on the local machine and checks
 * fetching, activation, storage and value conversion. Launch points a new config object at one of
 * the server's folders, and the folder decides how the server answers. Finish steps frames until a
 * task ends, while the server works on its own threads. Launches in one test share a data folder,
 * so fetched values pass from one to the next.
 */
#include "SandboxFixture.h"
#include "testing/LogCapture.h"
#include "vendors/sandbox/SandboxRemoteConfig.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lorimend {
namespace {

// Used as the service's own default, short enough to run out within the two seconds the time-out
// test waits.
constexpr double SHORT_DEFAULT_TIMEOUT = 1;
constexpr double MAX_WAIT_SECONDS = 5;
// Bounds the wait if nobody calls Release, and is longer than the 5-second time-out under test, so
// the client gives up first.
constexpr auto LONGEST_STALL = std::chrono::seconds(20);

// Serves remote_config.json under a folder per behaviour: ok, missing (404), broken (500), not-an-object, stalled.
class ContentServer {
 public:
  ContentServer() {
    // A connection closes after one request, so an idle one does not keep a server thread busy
    // when the server is stopped.
    _server.set_keep_alive_max_count(1);
    _server.Get("/ok/remote_config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"greeting": "hello", "count": "5"})", "application/json");
    });
    _server.Get("/missing/remote_config.json",
                [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    _server.Get("/broken/remote_config.json",
                [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
    _server.Get("/list/remote_config.json",
                [](const httplib::Request&, httplib::Response& res) { res.set_content("[1, 2]", "application/json"); });
    _server.Get("/stalled/remote_config.json", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(_mutex);
      // The predicate makes a release that came before the request count as well; a bare wait
      // would miss it and stall in full.
      _released.wait_for(lock, LONGEST_STALL, [this] { return _release; });
      res.set_content("{}", "application/json");
    });
    // Binding happens before the thread starts, so the port is known by the time Url is called;
    // the system picks a free one.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // A stop that comes before the server listens would be missed, and the thread would never end.
    while (!_server.is_running()) std::this_thread::yield();
  }
  ~ContentServer() {
    // Released first, because a handler still waiting would hold up the stop and the join until
    // its stall ran out.
    Release();
    _server.stop();
    _thread.join();
  }
  // Lets the stalled requests answer.
  void Release() {
    {
      std::scoped_lock lock(_mutex);
      _release = true;
    }
    _released.notify_all();
  }
  std::string Url(const char* folder) const { return "http://127.0.0.1:" + std::to_string(_port) + "/" + folder; }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _released;
  // Guarded by _mutex and never set back, so after one release every later stalled request answers
  // at once.
  bool _release = false;
};

class SandboxRemoteConfigTest : public testing::SandboxFixture {
 protected:
  std::unique_ptr<SandboxRemoteConfig> Launch(const char* folderName) {
    RemoteConfigSandboxSettings settings;
    settings.contentUrl = server.Url(folderName);
    settings.defaultFetchTimeoutSeconds = SHORT_DEFAULT_TIMEOUT;
    return std::make_unique<SandboxRemoteConfig>(settings);
  }

  // Steps frames until the task ends or five seconds of frame time have passed. The wait is
  // counted in frames, not by the wall clock, and a task that has not succeeded by then fails the
  // test.
  void Finish(const TaskHandle& task) {
    for (double waited = 0; task.IsRunning() && waited < MAX_WAIT_SECONDS;
         waited += testing::SteppedFrames::FRAME_SECONDS) {
      frames.Step();
    }
    EXPECT_TRUE(task.Succeeded());
  }
  // A failed task already fails the test in Finish, so a false in a passing test means the task
  // completed with the result false.
  bool Await(Task<bool> task) {
    Finish(task);
    return task.Succeeded() && task.Result();
  }

  ContentServer server;
};

TEST_F(SandboxRemoteConfigTest, FetchedValuesAreActivatedAndOutliveTheLaunch) {
  auto config = Launch("ok");
  EXPECT_EQ(config->GetLastFetchStatus(), LastFetchStatus::NoFetchYet);
  EXPECT_TRUE(Await(config->FetchAndActivate()));
  EXPECT_EQ(config->GetLastFetchStatus(), LastFetchStatus::Success);
  EXPECT_EQ(config->GetValue("greeting").StringValue(), "hello");
  EXPECT_EQ(config->GetValue("count").LongValue(), 5);
  EXPECT_EQ(config->GetValue("absent").source, ValueSource::Static);
  EXPECT_FALSE(Await(config->FetchAndActivate()));  // nothing new

  // The next launch cannot reach the server, and still has the values fetched before.
  auto relaunched = Launch("broken");
  // An unreachable config is not a failed task: the task completes with false, and the failure
  // shows in the fetch status.
  EXPECT_FALSE(Await(relaunched->FetchAndActivate()));
  EXPECT_EQ(relaunched->GetLastFetchStatus(), LastFetchStatus::Failure);
  // Values stored by an earlier launch are not in force until Activate is called, so the key still
  // has its static source here.
  EXPECT_EQ(relaunched->GetValue("greeting").source, ValueSource::Static);
  EXPECT_TRUE(Await(relaunched->Activate()));
  EXPECT_EQ(relaunched->GetValue("greeting").StringValue(), "hello");
}

TEST_F(SandboxRemoteConfigTest, AMissingFileIsAnEmptySuccessAndAnythingButAnObjectAFailure) {
  EXPECT_FALSE(Await(Launch("missing")->FetchAndActivate()));
  auto missing = Launch("missing");
  Finish(missing->Fetch(0));
  EXPECT_EQ(missing->GetLastFetchStatus(), LastFetchStatus::Success);
  EXPECT_EQ(missing->GetValue("greeting").source, ValueSource::Static);

  // Capture starts after the missing-file checks, so the single error counted below belongs to the
  // list answer.
  testing::LogCapture log;
  auto list = Launch("list");
  Finish(list->Fetch(0));
  EXPECT_EQ(list->GetLastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SandboxRemoteConfigTest, ATimeOutOfZeroMeansTheDefault) {
  struct Case {
    int64_t timeoutMilliseconds;
    bool failedByTwoSeconds;
  };
  // The order of the cases matters: the second one releases the server for good, and a stalled
  // case after it would no longer stall. With 0 the one-second default has run out by two seconds;
  // with 5000 the fetch is still running.
  for (auto [timeout, failed] : {Case{0, true}, Case{5000, false}}) {
    auto config = Launch("stalled");
    Finish(config->SetConfigSettings({.fetchTimeoutMilliseconds = timeout, .minimumFetchIntervalMilliseconds = 0}));
    Task<bool> fetch = config->FetchAndActivate();
    frames.StepSeconds(2);
    EXPECT_EQ(!fetch.IsRunning(), failed) << timeout;
    // The second launch reports no fetch yet although the first one failed on the same data
    // folder, so a failed status is not carried over.
    EXPECT_EQ(config->GetLastFetchStatus(), failed ? LastFetchStatus::Failure : LastFetchStatus::NoFetchYet);
    if (!failed) {
      server.Release();
      Finish(fetch);
      EXPECT_EQ(config->GetLastFetchStatus(), LastFetchStatus::Success);
    }
  }
}

TEST(RemoteConfigValue, ConvertsOrThrows) {
  struct Case {
    const char* text;
    std::optional<bool> boolean;
    std::optional<int64_t> whole;
    std::optional<double> number;
  };
  for (const auto& [text, boolean, whole, number] :
       {Case{"true", true, std::nullopt, std::nullopt}, Case{"0", false, 0, 0.0}, Case{"-12", std::nullopt, -12, -12.0},
        Case{"2.5", std::nullopt, std::nullopt, 2.5}, Case{"", false, std::nullopt, std::nullopt},
        Case{"1e3", std::nullopt, std::nullopt, 1000.0}, Case{"maybe", std::nullopt, std::nullopt, std::nullopt}}) {
    RemoteConfigValue value{text, ValueSource::Remote};
    if (boolean)
      EXPECT_EQ(value.BooleanValue(), *boolean) << text;
    else
      EXPECT_THROW(value.BooleanValue(), std::invalid_argument) << text;
    if (whole)
      EXPECT_EQ(value.LongValue(), *whole) << text;
    else
      EXPECT_THROW(value.LongValue(), std::invalid_argument) << text;
    if (number)
      EXPECT_EQ(value.DoubleValue(), *number) << text;
    else
      EXPECT_THROW(value.DoubleValue(), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace lorimend
