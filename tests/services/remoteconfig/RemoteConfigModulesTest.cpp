/*
 * Checks the remote-configuration text parser alone, then the composite over stub providers that
 * fail, then the real modules against a sandbox service and a content server on loopback. The
 * composite is handed its providers in order of preference, and the tests follow a key from a
 * provider that is ready down to the fallback file or the caller's default. Asynchronous work
 * moves on only while Finish steps frames, so a task must pass through it before its effects are
 * checked, unless it ends at once. Tests in the fixture share a temporary folder between the
 * shipped file and the cached values.
 */
#include "services/remoteconfig/CloudRemoteConfigModule.h"
#include "services/remoteconfig/CompositeRemoteConfigModule.h"
#include "services/remoteconfig/JsonFileRemoteConfigModule.h"
#include "services/remoteconfig/MetricsRemoteConfigModule.h"
#include "services/remoteconfig/RemoteConfigText.h"

#include "engine/io/Files.h"
#include "services/core/TarsidoSDK.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "vendors/SandboxFixture.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxRemoteConfig.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::ContentServer;
using lorimend::testing::LogCapture;
using Values = RemoteConfigText::Values;

// Counted in stepped frame time, not on a wall clock: Finish adds one frame's length for each step
// it makes.
constexpr double MAX_WAIT_SECONDS = 5;
// One sample of each shape the flat parser meets. Its test expects null, a number with a leading
// plus, a capitalised True and a list to leave no pair, an object to give its inner pairs without
// its own key, and the later of two equal keys to win.
constexpr const char* FALLBACK =
    R"({"count": 5, "quote": "say \"hi\"", "flag": true, "ratio": 1.5, "big": 1e5, "none": null,
        "outer": {"inner": 2}, "count2": +3, "upper": True, "list": [1, 2], "dup": "a", "dup": "b"})";

// Number text is kept up to the exponent, so 1e5 comes out as "1", while 1.5 stays whole.
TEST(RemoteConfigText, FlatPairsKeepTheScalarsAtAnyDepthAndSkipTheRest) {
  EXPECT_EQ(RemoteConfigText::ParseFlatPairs(FALLBACK), (Values{
                                                            {"big", "1"},
                                                            {"count", "5"},
                                                            {"dup", "b"},
                                                            {"flag", "true"},
                                                            {"inner", "2"},
                                                            {"quote", "say \"hi\""},
                                                            {"ratio", "1.5"},
                                                        }));
  // An escaped backslash is undone but the escape for a newline stays as two characters, a
  // backslash and an n. The value with no closing quote gives no pair, and the pair before it is
  // still kept.
  EXPECT_EQ(RemoteConfigText::ParseFlatPairs(R"({"path": "a\\b\n", "cut": "no end)"), (Values{{"path", "a\\b\\n"}}));
  EXPECT_EQ(RemoteConfigText::ParseFlatPairs("not json at all"), Values{});
}

// Surrounding blanks and letter case are forgiven, and a leading plus is too, but leftover
// characters are not: "1.5" is no integer rather than 1.
TEST(RemoteConfigText, TextsConvertOnlyWhenWrittenInTheirOwnForm) {
  EXPECT_EQ(RemoteConfigText::ParseBool(" TRUE "), true);
  EXPECT_EQ(RemoteConfigText::ParseBool("False"), false);
  EXPECT_EQ(RemoteConfigText::ParseBool("1"), std::nullopt);
  EXPECT_EQ(RemoteConfigText::ParseInt(" +42 "), 42);
  EXPECT_EQ(RemoteConfigText::ParseInt("-7"), -7);
  // 2147483648 is one more than the largest 32-bit int, so it must be refused here instead of
  // wrapping; the 64-bit parser below accepts the same digits.
  for (const char* bad : {"1.5", "1,000", "2147483648", "", "0x10"})
    EXPECT_EQ(RemoteConfigText::ParseInt(bad), std::nullopt) << bad;
  EXPECT_EQ(RemoteConfigText::ParseLong("2147483648"), 2147483648LL);
  EXPECT_EQ(RemoteConfigText::ParseLong("99999999999999999999"), std::nullopt);
  EXPECT_EQ(RemoteConfigText::ParseFloat(" -1.5e2 "), -150.f);
  EXPECT_EQ(RemoteConfigText::ParseFloat(".5"), 0.5f);
  // 1e99 is well formed but beyond the range of a float, which ends near 3.4e38, so it counts as
  // no value rather than infinity.
  for (const char* bad : {"1,5", "e5", "1e", "nan", "1e99"})
    EXPECT_EQ(RemoteConfigText::ParseFloat(bad), std::nullopt) << bad;
}

// A provider whose every step fails, which no real provider can be made to do at will.
class BrokenProvider final : public IRemoteConfigModule {
 public:
  std::string ModuleName() const override { return "Broken"; }
  bool IsReady() const override { return false; }
  Task<> InitializeAsync() override { return Fail<void>(); }
  // Throws straight at the caller, unlike the two asynchronous steps, whose exceptions travel
  // inside their tasks.
  void Shutdown() override { throw std::runtime_error("no shutdown"); }
  Task<bool> FetchAsync() override { return Fail<bool>(); }
  bool GetBool(std::string_view, bool defaultValue) const override { return defaultValue; }
  int GetInt(std::string_view, int defaultValue) const override { return defaultValue; }
  int64_t GetLong(std::string_view, int64_t defaultValue) const override { return defaultValue; }
  float GetFloat(std::string_view, float defaultValue) const override { return defaultValue; }
  std::optional<std::string> GetString(std::string_view, std::string_view defaultValue) const override {
    return std::string(defaultValue);
  }
  bool HasKey(std::string_view) const override { return false; }
  Signal<>& OnFetched() override { return _fetched; }

 private:
  // The co_return is never reached, but it makes this function a coroutine, so the exception goes
  // to the task's promise. Without it the throw would leave the call itself, before any task
  // existed.
  template <typename T>
  static Task<T> Fail() {
    throw std::runtime_error("broken");
    co_return T();
  }
  // Never raised by this class, so a count on the composite's signal can't come from here.
  Signal<> _fetched;
};

TEST(CompositeRemoteConfigModule, ProvidersThatFailEverythingOrAreMissingLeaveItReadyWithTheDefaults) {
  LogCapture log;
  // The null entry sits between two working pointers, so the provider after it must still be
  // reached.
  CompositeRemoteConfigModule config({std::make_shared<BrokenProvider>(), nullptr, std::make_shared<BrokenProvider>()});
  int raised = 0;
  ScopedConnection counting = config.OnFetched().Connect([&raised] { ++raised; });

  // No frames are stepped here: the stubs fail at once, so the composite's task has to be complete
  // when the call returns.
  EXPECT_TRUE(config.InitializeAsync().Succeeded());
  EXPECT_TRUE(config.IsReady());
  EXPECT_EQ(config.GetInt("a", 4), 4);
  EXPECT_FALSE(config.HasKey("a"));
  Task<bool> fetched = config.FetchAsync();
  EXPECT_FALSE(fetched.Result());
  // The signal is raised once for the whole fetch, even though both providers failed and the
  // result is false.
  EXPECT_EQ(raised, 1);
  config.Shutdown();
  EXPECT_FALSE(config.IsReady());

  std::vector<std::string> expected;
  for (const char* line :
       {"Broken init failed: broken", "Broken fetch failed: broken", "Broken shutdown threw: no shutdown"}) {
    // Each line is expected twice, once for each broken provider, grouped by step: two for init,
    // two for fetch, two for shutdown. The comparison is exact, so an error logged for the null
    // entry would fail it.
    expected.insert(expected.end(), 2, std::string("[Tarsido.RemoteConfig.Composite] ") + line);
  }
  EXPECT_EQ(log.Errors(), expected);
}

// The fallback file in a fresh assets folder, and the remote-configuration service of the sandbox on loopback.
class RemoteConfigModulesTest : public lorimend::testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    Folders::Install(Folders::Resolve({.dataDir = folder.Path(), .assetsDir = folder.Path() / "assets"}));
  }
  void TearDown() override { TarsidoSDK::Shutdown(); }

  // Optional for a test: without this call the assets folder has no fallback file. A failed
  // assertion here returns from this helper only, not from the test.
  void ShipFallback(std::string_view text) {
    ASSERT_TRUE(Files::WriteAtomically(folder.Path() / "assets" / JsonFileRemoteConfigModule::DEFAULT_FILE, text));
  }
  // A launch of the service, over the data folder; failInitialization stands for missing dependencies.
  std::unique_ptr<SandboxRemoteConfig> Service(bool dependenciesMissing = false) {
    RemoteConfigSandboxSettings settings;
    settings.contentUrl = server.BaseUrl();
    settings.failInitialization = dependenciesMissing;
    return std::make_unique<SandboxRemoteConfig>(settings);
  }
  // Steps frames until the task ends or the time budget is spent, so a task that hangs fails the
  // assertion instead of blocking the run. A temporary task passed in lives until the call
  // returns.
  template <typename Result>
  void Finish(const Task<Result>& task) {
    for (double waited = 0; task.IsRunning() && waited < MAX_WAIT_SECONDS;
         waited += lorimend::testing::SteppedFrames::FRAME_SECONDS) {
      frames.Step();
    }
    ASSERT_TRUE(task.Succeeded());
  }

  ContentServer server;
};

TEST_F(RemoteConfigModulesTest, TheFallbackFileAnswersWhileNoRemoteProviderIsReady) {
  ShipFallback(FALLBACK);
  auto service = Service(true);
  auto cloud = std::make_shared<CloudRemoteConfigModule>(*service);
  CompositeRemoteConfigModule config({cloud, std::make_shared<JsonFileRemoteConfigModule>()});
  Finish(config.InitializeAsync());

  EXPECT_TRUE(config.IsReady());
  EXPECT_FALSE(cloud->IsReady());
  EXPECT_EQ(config.GetInt("count", -1), 5);
  EXPECT_EQ(config.GetString("quote", ""), "say \"hi\"");
  EXPECT_TRUE(config.GetBool("flag", false));
  // The text "1.5" is not an integer, so the default comes back rather than a truncated 1; the
  // same key read as a float gives 1.5.
  EXPECT_EQ(config.GetInt("ratio", -1), -1);
  EXPECT_EQ(config.GetFloat("ratio", -1), 1.5f);
  EXPECT_FALSE(config.HasKey("missing"));
  EXPECT_EQ(config.GetLong("missing", 9), 9);
}

TEST_F(RemoteConfigModulesTest, FetchedValuesAnswerEveryKeyAndOutliveARelaunchWithoutNetwork) {
  ShipFallback(R"({"greeting": "from the file"})");
  // The count is served as a string, yet it reads as the integer 7 below.
  server.Serve("/remote_config.json", R"({"greeting": "hello", "count": "7"})");
  {
    // The block ends the first launch: the modules and the service are destroyed before the second
    // service is built over the same folder.
    auto service = Service();
    auto cloud = std::make_shared<CloudRemoteConfigModule>(*service);
    CompositeRemoteConfigModule config({cloud, std::make_shared<JsonFileRemoteConfigModule>()});
    // The fetch asks for a time-out of 0, the service's default: it still reaches the server.
    Finish(config.InitializeAsync());
    ASSERT_TRUE(cloud->IsReady());
    EXPECT_EQ(config.GetString("greeting", ""), "hello");
    EXPECT_EQ(config.GetInt("count", 0), 7);
    // Neither the server nor the file has this key. Once ready, the cloud module claims every key,
    // so the file is no longer consulted.
    EXPECT_TRUE(config.HasKey("anything"));
  }

  // With the server now answering 500, "hello" can come only from what the first launch stored.
  server.Serve("/remote_config.json", "", 500);
  auto service = Service();
  CloudRemoteConfigModule cloud(*service);
  Finish(cloud.InitializeAsync());
  EXPECT_EQ(cloud.GetString("greeting", ""), "hello");
}

TEST_F(RemoteConfigModulesTest, AFetchRaisesOnFetchedOnceAndIsTrueWhenAnyProviderFetched) {
  auto service = Service();
  server.Serve("/remote_config.json", "", 500);
  struct Case {
    bool fileShipped;
    bool fetched;
  };
  // The order matters: a shipped file stays in the folder, so the case without one has to run
  // first. The server fails in both, which leaves the file alone to decide the result.
  for (auto [fileShipped, fetched] : {Case{false, false}, Case{true, true}}) {
    if (fileShipped) ShipFallback(R"({"a": 1})");
    CompositeRemoteConfigModule config(
        {std::make_shared<CloudRemoteConfigModule>(*service), std::make_shared<JsonFileRemoteConfigModule>()});
    int raised = 0;
    ScopedConnection counting = config.OnFetched().Connect([&raised] { ++raised; });
    Task<bool> fetch = config.FetchAsync();
    Finish(fetch);
    EXPECT_EQ(fetch.Result(), fetched);
    EXPECT_EQ(raised, 1);
  }
}

TEST_F(RemoteConfigModulesTest, TheMetricsServiceAnswersEveryKeyOnceItsConfigsAreReady) {
  ShipFallback(R"({"count": 3})");
  GameMetricsSandboxSettings settings;
  settings.remoteConfigs = {{"count", "12"}, {"flag", "yes"}};
  SandboxGameMetrics service(settings);
  auto metrics = std::make_shared<MetricsRemoteConfigModule>(service);
  CompositeRemoteConfigModule config({metrics, std::make_shared<JsonFileRemoteConfigModule>()});
  Finish(config.InitializeAsync());
  ASSERT_TRUE(metrics->IsReady());
  // The metrics module is ready although its service has not started, and until then the count
  // comes from the file.
  EXPECT_EQ(config.GetInt("count", 0), 3);

  // Starting the service is enough for its values to take over; the composite is neither
  // initialized again nor asked to fetch.
  service.Initialize();
  EXPECT_TRUE(config.HasKey("anything"));
  EXPECT_EQ(config.GetInt("count", 0), 12);
  // "yes" is not a boolean text, so the caller's default is returned. Asking with both defaults
  // shows that no fixed value was parsed.
  EXPECT_TRUE(config.GetBool("flag", true));
  EXPECT_FALSE(config.GetBool("flag", false));
  // Asked with the default's own text, which then converts back.
  EXPECT_EQ(config.GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(config.GetString("missing", "fallback"), "fallback");
}

TEST_F(RemoteConfigModulesTest, AMissingFallbackFileIsAWarningAndTheModuleIsStillReady) {
  LogCapture log;
  JsonFileRemoteConfigModule file;
  Finish(file.InitializeAsync());
  EXPECT_TRUE(file.IsReady());
  EXPECT_FALSE(file.HasKey("a"));
  EXPECT_TRUE(log.Contains("[Tarsido.RemoteConfig.Json] Could not read "));
}

}  // namespace
}  // namespace lorimend::services
