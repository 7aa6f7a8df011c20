#include "services/remoteconfig/CloudRemoteConfigModule.h"
#include "services/remoteconfig/CompositeRemoteConfigModule.h"
#include "services/remoteconfig/JsonFileRemoteConfigModule.h"
#include "services/remoteconfig/RemoteConfigText.h"

#include "engine/io/Files.h"
#include "game/content/ContentServer.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"
#include "vendors/SandboxFixture.h"
#include "vendors/sandbox/SandboxRemoteConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::ContentServer;
using lorimend::testing::LogCapture;
using Values = RemoteConfigText::Values;

constexpr double MAX_WAIT_SECONDS = 5;
constexpr const char* FALLBACK =
    R"({"count": 5, "quote": "say \"hi\"", "flag": true, "ratio": 1.5, "big": 1e5, "none": null,
        "outer": {"inner": 2}, "count2": +3, "upper": True, "list": [1, 2], "dup": "a", "dup": "b"})";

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
  EXPECT_EQ(RemoteConfigText::ParseFlatPairs(R"({"path": "a\\b\n", "cut": "no end)"), (Values{{"path", "a\\b\\n"}}));
  EXPECT_EQ(RemoteConfigText::ParseFlatPairs("not json at all"), Values{});
}

TEST(RemoteConfigText, TextsConvertOnlyWhenWrittenInTheirOwnForm) {
  EXPECT_EQ(RemoteConfigText::ParseBool(" TRUE "), true);
  EXPECT_EQ(RemoteConfigText::ParseBool("False"), false);
  EXPECT_EQ(RemoteConfigText::ParseBool("1"), std::nullopt);
  EXPECT_EQ(RemoteConfigText::ParseInt(" +42 "), 42);
  EXPECT_EQ(RemoteConfigText::ParseInt("-7"), -7);
  for (const char* bad : {"1.5", "1,000", "2147483648", "", "0x10"})
    EXPECT_EQ(RemoteConfigText::ParseInt(bad), std::nullopt) << bad;
  EXPECT_EQ(RemoteConfigText::ParseLong("2147483648"), 2147483648LL);
  EXPECT_EQ(RemoteConfigText::ParseLong("99999999999999999999"), std::nullopt);
  EXPECT_EQ(RemoteConfigText::ParseFloat(" -1.5e2 "), -150.f);
  EXPECT_EQ(RemoteConfigText::ParseFloat(".5"), 0.5f);
  for (const char* bad : {"1,5", "e5", "1e", "nan", "1e99"})
    EXPECT_EQ(RemoteConfigText::ParseFloat(bad), std::nullopt) << bad;
}

// The fallback file in a fresh assets folder, and the remote-configuration service of the sandbox on loopback.
class RemoteConfigModulesTest : public lorimend::testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    Folders::Install(Folders::Resolve({.dataDir = folder.Path(), .assetsDir = folder.Path() / "assets"}));
  }
  void TearDown() override { TarsidoSDK::Shutdown(); }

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
  EXPECT_EQ(config.GetInt("ratio", -1), -1);
  EXPECT_EQ(config.GetFloat("ratio", -1), 1.5f);
  EXPECT_FALSE(config.HasKey("missing"));
  EXPECT_EQ(config.GetLong("missing", 9), 9);
}

TEST_F(RemoteConfigModulesTest, FetchedValuesAnswerEveryKeyAndOutliveARelaunchWithoutNetwork) {
  ShipFallback(R"({"greeting": "from the file"})");
  server.Serve("/remote_config.json", R"({"greeting": "hello", "count": "7"})");
  {
    auto service = Service();
    auto cloud = std::make_shared<CloudRemoteConfigModule>(*service);
    CompositeRemoteConfigModule config({cloud, std::make_shared<JsonFileRemoteConfigModule>()});
    // The fetch asks for a time-out of 0, the service's default: it still reaches the server.
    Finish(config.InitializeAsync());
    ASSERT_TRUE(cloud->IsReady());
    EXPECT_EQ(config.GetString("greeting", ""), "hello");
    EXPECT_EQ(config.GetInt("count", 0), 7);
    EXPECT_TRUE(config.HasKey("anything"));
  }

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
