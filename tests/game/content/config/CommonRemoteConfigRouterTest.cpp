/*
 * Checks how the common configuration and the common texts are layered at launch, and how the
 * remote fetch behind them is shared, retried and given up. In the router tests a launch destroys
 * the old router, resets the settings asset and adds a new router, while the files in the
 * temporary folders carry over as they would between processes. Configuration comes from the
 * built-in record, then the cached value or the default file, then a live value; texts travel
 * separately, from the content server with a saved bundle behind them. Later tests exercise the
 * fetch gate without a router, the router beside the service modules, and the value log.
 */
#include "engine/core/Format.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/config/CommonRemoteConfigCache.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/config/RcLog.h"
#include "game/content/config/RemoteConfigFetchGate.h"
#include "game/locale/LocalizationManager.h"
#include "services/bootstrap/ServicesLaunch.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/remoteconfig/CloudRemoteConfigModule.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxRemoteConfig.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using Router = CommonRemoteConfigRouter;
using testing::ContentServer;
using testing::LogCapture;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;

constexpr double LAUNCH_SECONDS = 3;
constexpr const char* BUNDLE_PATH = "/common.json";
constexpr const char* REMOTE_PATH = "/remote_config.json";
// The bundle carries a configuration with a story id of its own, so a test can show that only its
// texts are used.
constexpr const char* BUNDLE =
    R"({"schemaVersion":1,"config":{"story":{"storyId":"ignored"}},)"
    R"("localization":{"entries":[{"key":"play","translations":[{"language":0,"value":"Start"}]}]}})";
constexpr const char* EMPTY_BUNDLE = R"({"localization":{"entries":[]}})";
// The default file is the test's own, so that the shipped catalog may name whichever story ships.
constexpr const char* DEFAULT_FILE = R"({"schemaVersion":1,"config":{"story":{"storyId":"wexborne"}}})";

// Steps frames until the task has ended, as long as a loopback request may need; true when it did.
bool FinishWith(SteppedFrames& frames, const TaskHandle& task) {
  constexpr int ENOUGH_FRAMES = 600;
  for (int frame = 0; frame < ENOUGH_FRAMES && !task.IsDone(); ++frame) frames.Step();
  return task.IsDone();
}

// The remote-configuration client of a launch: the values it holds active, by key, fetches that end when the test
// says so, and a fault the sandbox's client never has. A test cannot start a new process, and the gate's good fetch
// stands for the process, so the router's launches read the values the test sets here.
class StepRemoteConfigClient final : public RemoteConfigService {
 public:
  Task<DependencyStatus> CheckAndFixDependencies() override { co_return DependencyStatus::Available; }
  Task<> SetConfigSettings(RemoteConfigSettings) override { co_return; }
  Task<bool> FetchAndActivate() override {
    // Counted before the fault is thrown, so broken attempts are included in the number the tests
    // compare.
    ++fetches;
    if (broken) throw std::runtime_error(BROKEN);
    // With a held completion the fetch stays suspended until the test completes it, and the
    // completed value becomes the result. Otherwise it succeeds at once.
    bool fetched = held ? co_await *held : true;
    _status = fetched ? LastFetchStatus::Success : LastFetchStatus::Failure;
    co_return fetched;
  }
  Task<> Fetch(int64_t) override { co_return; }
  Task<bool> Activate() override {
    if (broken) throw std::runtime_error(BROKEN);
    co_return false;
  }
  LastFetchStatus GetLastFetchStatus() const override { return _status; }
  RemoteConfigValue GetValue(std::string_view key) const override {
    auto found = values.find(key);
    // An unknown key gives a default value, which the router takes for unset.
    if (found == values.end()) return {};
    return {found->second, ValueSource::Remote};
  }

  // The transparent comparator lets GetValue look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> values;
  std::optional<Completion<bool>> held;
  bool broken = false;
  int fetches = 0;

 private:
  static constexpr const char* BROKEN = "the client broke";
  LastFetchStatus _status = LastFetchStatus::NoFetchYet;
};

class CommonRemoteConfigRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories((assets / Router::LOCAL_PATH).parent_path());
    // The default file must exist before a launch, since the router reads it when no cached value
    // can be used.
    Files::WriteAtomically(assets / Router::LOCAL_PATH, DEFAULT_FILE);
    Folders::Install(Folders::Resolve({.dataDir = folder.Path(), .assetsDir = assets.Path()}));
    cloud.devBaseUrl = server.BaseUrl();
    cloud.OnEnable();
    server.Serve(BUNDLE_PATH, BUNDLE);
    Vendor<RemoteConfigService>::Install(remote);
    Router::findConfigAsset = [this] { return &asset; };
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
    // The node starts inactive so that the built-in texts are in place before the manager is
    // switched on. Its "Play" differs from the bundle's "Start", which tells the tests which
    // source was applied.
    Node& node = SceneManager::Get().Active()->Root().AddChild("localization", false);
    localization = &node.Add<LocalizationManager>();
    localization->commonLocalization = CommonLocalizationSO{};
    localization->commonLocalization->entries = {{"play", {{LanguageCode::EN_US, "Play"}}}};
    node.SetActive(true);
    localization->SetLanguage(LanguageCode::EN_US);
  }

  // The routines still waiting end with their router.
  void TearDown() override {
    if (_router) _router->Destroy();
    // The frame runs while the server, the asset and the folders still exist, because the
    // fixture's fields are destroyed after this method.
    frames.Step();
  }

  // A new process over the same persistent folder: the asset holds its built-in record again.
  void Launch(double seconds = LAUNCH_SECONDS) {
    if (_router) _router->Destroy();
    frames.Step();
    // Reset only after the old router's last frame, so that nothing the old router still does can
    // land in the new launch's record.
    asset = CommonRemoteConfigAsset{};
    _router = &SceneManager::Get().Persistent().Root().AddChild(Router::NODE_NAME);
    _router->Add<Router>();
    frames.StepSeconds(seconds);
  }

  // Takes effect at the next launch's fetch; the client object is shared with the installed
  // service, so no new install is needed.
  void LiveValue(const std::string& text) { remote->values[Router::RC_COMMON_CONFIG_KEY] = text; }
  // Gives empty text both for no cache and for an empty one; use Has to tell them apart.
  std::string CachedValue() const { return CommonRemoteConfigCache::Load(Router::RC_COMMON_CONFIG_KEY).value_or(""); }

  TempFolder folder;
  TempFolder assets;
  SteppedFrames frames;
  ContentServer server;
  R2CloudConfig cloud;
  CommonRemoteConfigAsset asset;
  std::shared_ptr<StepRemoteConfigClient> remote = std::make_shared<StepRemoteConfigClient>();
  LocalizationManager* localization = nullptr;

 private:
  Node* _router = nullptr;
};

TEST_F(CommonRemoteConfigRouterTest, LayersTheConfigurationAcrossLaunches) {
  // The first launch has only the shipped default file, and the remote value is not set.
  LogCapture first;
  Launch();
  EXPECT_EQ(asset.data.story.storyId, "wexborne");
  EXPECT_TRUE(first.Contains("[RC] T3 bundled config loaded (storyId=wexborne)."));
  EXPECT_TRUE(first.Contains("RCLOG : common_config_json = <empty/unset>"));
  EXPECT_TRUE(first.Contains("[REMOTECFG][COMMON] remote config value empty/invalid — keeping base config."));
  EXPECT_TRUE(Router::IsApplied() && Router::IsRemoteFetched() && Router::IsRemoteConfigResolved());
  EXPECT_FALSE(CommonRemoteConfigCache::Has(Router::RC_COMMON_CONFIG_KEY));

  // A live value replaces the whole record and is cached exactly as received.
  const std::string live = R"({"schemaVersion":1,"config":{"story":{"storyId":" Wexborne "},"ticketMax":9}})";
  // The spaces and the capital in the id are deliberate. Log lines and comparisons use the trimmed
  // id and ignore case, so this counts as the running story and applies at once, but the asset
  // keeps the text as received. Tickets and free chapters are not in the value, so the 5 and 3
  // logged below are defaults.
  LiveValue(live);
  LogCapture second;
  Launch();
  EXPECT_TRUE(
      second.Contains("[REMOTECFG][COMMON] REMOTE CONFIG override APPLIED — storyId=Wexborne ticketMax=9 "
                      "starterTickets=5 freeChapters=3."));
  EXPECT_EQ(asset.data.ticketMax, 9);
  EXPECT_EQ(CachedValue(), live);

  // Offline, the cached value is the base and the remote stage ends at once.
  remote->values.clear();
  Reachability::Set(false);
  LogCapture third;
  // A tenth of a second leaves no room for a network wait: with a saved value, being offline must
  // settle the remote stage immediately.
  Launch(0.1);
  EXPECT_TRUE(third.Contains("[REMOTECFG][COMMON] CACHE (last remote config) APPLIED — storyId=Wexborne ticketMax=9"));
  EXPECT_TRUE(third.Contains("[REMOTECFG][COMMON] offline — proceeding on last saved remote config."));
  EXPECT_TRUE(Router::IsRemoteFetched() && Router::IsRemoteConfigResolved());
  EXPECT_FALSE(third.Contains("[RC] T3 bundled config"));
  Reachability::Set(true);

  // A value for another story waits for the next launch, cached.
  LiveValue(R"({"config":{"story":{"storyId":"other"},"ticketMax":2}})");
  LogCapture fourth;
  Launch();
  EXPECT_TRUE(fourth.Contains(
      "[RC] REMOTE CONFIG override config saved for next launch (story 'Wexborne' != 'other', no mid-session swap)."));
  EXPECT_EQ(asset.data.story.storyId, " Wexborne ");
  EXPECT_EQ(asset.data.ticketMax, 9);
  remote->values.clear();
  Launch();
  EXPECT_EQ(asset.data.story.storyId, "other");
  EXPECT_EQ(asset.data.ticketMax, 2);
}

TEST_F(CommonRemoteConfigRouterTest, AValueWithoutAStoryKeepsTheStoryThatRuns) {
  // No story id in the value means no change of story, so it applies in this session.
  LiveValue(R"({"config":{"ticketMax":4}})");
  Launch();
  EXPECT_EQ(asset.data.story.storyId, "wexborne");
  EXPECT_EQ(asset.data.ticketMax, 4);
  // Cached without a story and with no story built in, the next launch still runs the default file's story.
  remote->values.clear();
  Launch();
  EXPECT_EQ(asset.data.story.storyId, "wexborne");
  EXPECT_EQ(asset.data.ticketMax, 4);
  // An empty document is the all-default record, for the story that runs.
  LiveValue("{}");
  Launch();
  CommonRemoteConfig defaults;
  defaults.story.storyId = "wexborne";
  EXPECT_EQ(asset.data, defaults);
  EXPECT_EQ(CachedValue(), "{}");
}

TEST_F(CommonRemoteConfigRouterTest, BadFilesLeaveTheLayerBelow) {
  struct Case {
    std::string cached;
    std::string line;
    std::string storyId;
  };
  for (const auto& [cached, line, storyId] : {
           // A cached text that does not parse is logged and one that is empty is passed over; in
           // both cases the default file supplies the story.
           Case{"{\"config\":", "[RC] config parse error: ", "wexborne"},
           {"", "[RC] T3 bundled config loaded (storyId=wexborne).", "wexborne"},
       }) {
    // Written straight into the cache folder, as though an earlier launch had left it. No live
    // value is set, so nothing overrides what the files give.
    Files::WriteAtomically(folder / "persistent/rc_cache/common_config_json.json", cached);
    LogCapture log;
    Launch();
    EXPECT_TRUE(log.Contains(line)) << cached;
    EXPECT_EQ(asset.data.story.storyId, storyId);
  }
  // Without the default file the built-in record stays.
  TempFolder emptyAssets;
  // The cache file is still empty from the last case, so with no default file either, just the
  // built-in record is left.
  Folders::Install(Folders::Resolve({.dataDir = folder.Path(), .assetsDir = emptyAssets.Path()}));
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("[RC] T3 bundled config read FAILED url=file://" +
                           (emptyAssets / Router::LOCAL_PATH).string() +
                           " err=no such file — keeping asset defaults."));
  EXPECT_EQ(asset.data, CommonRemoteConfig{});

  // Saved texts that cannot be read count as none.
  std::filesystem::remove(Router::BundleCachePath());
  // A folder in place of the file makes a path that exists but cannot be read. The saved bundle
  // from the launches above has to be removed first, or the folder could not be created. The texts
  // then come from the server.
  std::filesystem::create_directories(Router::BundleCachePath());
  LogCapture unreadable;
  Launch();
  EXPECT_TRUE(unreadable.Contains("[COMMON] cache read failed: " + Router::BundleCachePath().string() +
                                  " is not a readable file"));
  EXPECT_EQ(localization->GetCommon("play", ""), "Start");
}

TEST_F(CommonRemoteConfigRouterTest, WithoutTheSettingsAssetTheRouterGivesUpAfterTenSeconds) {
  Router::findConfigAsset = [] { return nullptr; };
  int announced = 0;
  // Must stay in scope until the end of the test, as the connection ends with this object.
  ScopedConnection listening = Router::OnBundleApplied.Connect([&] { ++announced; });
  LogCapture log;
  // Stops one second short of the limit, where the router must still be waiting; the two seconds
  // that follow carry it past.
  Launch(Router::HOLDER_WAIT_SECS - 1);
  EXPECT_FALSE(Router::IsApplied());
  frames.StepSeconds(2);
  EXPECT_TRUE(log.Contains("[COMMON] Containers/commonRemoteConfig not available — cannot apply bundle."));
  // Giving up still marks the stages as applied and fetched and announces once, so that code
  // waiting for them can go on. Resolved stays false because no remote value was ever settled.
  EXPECT_TRUE(Router::IsApplied() && Router::IsRemoteFetched());
  EXPECT_FALSE(Router::IsRemoteConfigResolved());
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(server.Count(BUNDLE_PATH), 0);
}

TEST_F(CommonRemoteConfigRouterTest, TheFirstLaunchOfflineWaitsForTheNetwork) {
  Reachability::Set(false);
  Launch(5);
  EXPECT_TRUE(Router::IsApplied());
  EXPECT_EQ(asset.data.story.storyId, "wexborne");
  // With nothing cached the router does not settle for the default file as its final answer, in
  // contrast to an offline launch with a saved value. It sends no fetch until the network is back.
  EXPECT_FALSE(Router::IsRemoteFetched());
  EXPECT_EQ(remote->fetches, 0);
  Reachability::Set(true);
  frames.StepSeconds(2);
  EXPECT_TRUE(Router::IsRemoteFetched());
  EXPECT_EQ(remote->fetches, 1);
}

TEST_F(CommonRemoteConfigRouterTest, CommonTextsComeFreshWithACacheBreakerAndAreKeptForOfflineLaunches) {
  int64_t before = UtcTicksNow();
  LogCapture log;
  Launch();
  EXPECT_EQ(localization->GetCommon("play", ""), "Start");
  EXPECT_TRUE(log.Contains("[COMMON] TIER-1 content server localization applied (1 entries)."));
  EXPECT_EQ(ReadFile(Router::BundleCachePath()), BUNDLE);
  std::vector<std::string> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_TRUE(requests[0].starts_with("/common.json?cb=")) << requests[0];
  EXPECT_GE(std::stoll(requests[0].substr(std::string("/common.json?cb=").size())), before);
  // The bundle's own configuration is never applied.
  EXPECT_EQ(asset.data.story.storyId, "wexborne");

  // Puts the built-in text back, so that "Start" after the offline launch can come only from the
  // saved bundle.
  localization->ApplyCommonLocalization({{"play", {{LanguageCode::EN_US, "Play"}}}});
  Reachability::Set(false);
  LogCapture offline;
  Launch(1);
  EXPECT_TRUE(offline.Contains("[COMMON] TIER-2 cache localization applied (1 entries)."));
  EXPECT_EQ(localization->GetCommon("play", ""), "Start");
}

TEST_F(CommonRemoteConfigRouterTest, ABundleWithoutTextsIsRetriedWithGrowingPausesAndNeverKept) {
  server.Serve(BUNDLE_PATH, EMPTY_BUNDLE);
  // An empty bundle saved earlier must be deleted at launch, and the empty one from the server
  // must not take its place.
  Files::WriteAtomically(Router::BundleCachePath(), EMPTY_BUNDLE);
  LogCapture log;
  Launch(1);
  EXPECT_TRUE(log.Contains("[COMMON] saved loc cache has no localization entries — deleted."));
  EXPECT_FALSE(std::filesystem::exists(Router::BundleCachePath()));
  // Attempts fall at about 0, 2 and 6 seconds. With the first second of the launch this reaches 8,
  // so three requests are made and the fourth is due at 14.
  frames.StepSeconds(2 + 4 + 1);
  EXPECT_TRUE(
      log.Contains("[COMMON] content server payload has no localization entries (attempt #1) — keeping local, "
                   "retry in 2s."));
  EXPECT_TRUE(log.Contains("(attempt #2) — keeping local, retry in 4s."));
  EXPECT_TRUE(log.Contains("(attempt #3) — keeping local, retry in 8s."));
  EXPECT_EQ(server.Count(BUNDLE_PATH), 3);
  EXPECT_FALSE(std::filesystem::exists(Router::BundleCachePath()));

  server.Serve(BUNDLE_PATH, "", 500);
  // Reaches 16 seconds, past the fourth attempt at 14. A failed request lengthens the pause just
  // as an empty bundle does, so the fifth comes at about 30, within the 16 seconds stepped below.
  frames.StepSeconds(8);
  EXPECT_TRUE(log.Contains("[COMMON] content server fetch failed (attempt #4) err="));
  EXPECT_TRUE(log.Contains("— retry in 16s."));
  server.Serve(BUNDLE_PATH, BUNDLE);
  frames.StepSeconds(16);
  EXPECT_EQ(localization->GetCommon("play", ""), "Start");
  EXPECT_EQ(server.Count(BUNDLE_PATH), 5);
}

TEST_F(CommonRemoteConfigRouterTest, ASlowFetchIsWaitedForEightSecondsAndThenSharedByTheNextAttempt) {
  Completion<bool> fetched;
  // The copy shares its state with the local variable, so completing that one later ends the fetch
  // inside the client.
  remote->held = fetched;
  LiveValue(R"({"config":{"ticketMax":7}})");
  LogCapture log;
  // Half a second before the timeout nothing may be logged yet; one more second crosses it.
  Launch(Router::REMOTE_CONFIG_TIMEOUT_SECS - 0.5);
  EXPECT_FALSE(log.Contains("RC gate not ready"));
  frames.StepSeconds(1);
  EXPECT_TRUE(log.Contains("[REMOTECFG][COMMON] RC gate not ready (attempt #1) — retrying…"));
  EXPECT_FALSE(Router::IsRemoteFetched());
  frames.StepSeconds(Router::RETRY_DELAY_SECS + 1);
  // The second attempt joins the fetch that is still running. Starting another would show as 2
  // here.
  EXPECT_EQ(remote->fetches, 1);
  fetched.Complete(true);
  frames.Step(2);
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus=Success ok=True"));
  EXPECT_TRUE(Router::IsRemoteConfigResolved());
  EXPECT_EQ(asset.data.ticketMax, 7);
}

TEST_F(CommonRemoteConfigRouterTest, AModuleThatFetchedAtItsStartStillOpensTheGate) {
  // The value is itself a JSON document held in a string, hence the escaped quotes inside it.
  server.Serve(REMOTE_PATH, R"({"common_config_json":"{\"config\":{\"ticketMax\":6}}"})");
  auto service = std::make_shared<SandboxRemoteConfig>(RemoteConfigSandboxSettings{.contentUrl = server.BaseUrl()});
  // Takes the place of the fixture's stepped client, so that the module and the gate work on the
  // same service.
  Vendor<RemoteConfigService>::Install(service);
  services::CloudRemoteConfigModule module(*service);
  Task<> start = module.InitializeAsync();
  ASSERT_TRUE(FinishWith(frames, start));
  ASSERT_TRUE(start.Succeeded() && module.IsReady());

  // The values are already active, so the gate's fetch activates nothing new, and still succeeded.
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus=Success ok=True"));
  EXPECT_TRUE(Router::IsRemoteFetched() && Router::IsRemoteConfigResolved());
  EXPECT_EQ(asset.data.ticketMax, 6);
}

TEST(RemoteConfigFetchGate, AFetchThatThrowsEndsAsAFailureAndIsTriedAgain) {
  SteppedFrames frames;
  auto client = std::make_shared<StepRemoteConfigClient>();
  client->broken = true;
  Vendor<RemoteConfigService>::Install(client);
  LogCapture log;
  // Two faults are expected: the fetch throws, and so does the fallback that activates saved
  // values. Both are logged, and the task still ends normally with false.
  Task<bool> broken = RemoteConfigFetchGate::EnsureFetchedAsync();
  ASSERT_TRUE(FinishWith(frames, broken));
  EXPECT_FALSE(broken.Result());
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] fetch threw: the client broke"));
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] activate persisted failed: the client broke"));
  client->broken = false;
  Task<bool> mended = RemoteConfigFetchGate::EnsureFetchedAsync();
  ASSERT_TRUE(FinishWith(frames, mended));
  EXPECT_TRUE(mended.Result());
  // The failed fetch is not kept as the answer, so the second call reaches the client again.
  EXPECT_EQ(client->fetches, 2);
}

// The gate over the sandbox's client and the content server on loopback, with what an earlier launch fetched and
// kept in the persistent folder.
class RemoteConfigFetchGateTest : public ::testing::Test {
 protected:
  static constexpr const char* KEY = "motd";

  void SetUp() override { Folders::Install(Folders::Resolve({.dataDir = folder.Path()})); }

  // Doubled braces are literal ones in the format text: "earlier" gives {"motd":"earlier"}.
  static std::string Values(const std::string& value) { return fmt::format(R"({{"{}":"{}"}})", KEY, value); }

  // This launch's client, the process's one.
  void InstallClient(bool dependenciesMissing = false) {
    Vendor<RemoteConfigService>::Install(std::make_shared<SandboxRemoteConfig>(
        RemoteConfigSandboxSettings{.contentUrl = server.BaseUrl(), .failInitialization = dependenciesMissing}));
  }

  void EarlierLaunchFetched(const std::string& value) {
    server.Serve(REMOTE_PATH, Values(value));
    // This client is never installed, so the gate knows nothing of it; what it leaves for the next
    // client is the values kept in the persistent folder.
    SandboxRemoteConfig earlier(RemoteConfigSandboxSettings{.contentUrl = server.BaseUrl()});
    Task<bool> fetch = earlier.FetchAndActivate();
    ASSERT_TRUE(FinishWith(frames, fetch) && fetch.Result());
  }

  // Returns the finished task, not its result, so that callers can also compare its identity or
  // ask whether it may be retried.
  Task<bool> Fetched() {
    Task<bool> fetch = RemoteConfigFetchGate::EnsureFetchedAsync();
    EXPECT_TRUE(FinishWith(frames, fetch));
    return fetch;
  }

  TempFolder folder;
  SteppedFrames frames;
  ContentServer server;
  LogCapture log;
};

TEST_F(RemoteConfigFetchGateTest, WithoutItsDependenciesItActivatesWhatAnEarlierLaunchFetched) {
  EarlierLaunchFetched("earlier");
  InstallClient(true);
  Task<bool> fetch = Fetched();
  EXPECT_FALSE(fetch.Result());
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] remote config dependencies unavailable: UnavailableMissing"));
  EXPECT_EQ(RemoteConfigFetchGate::ActivatedValue(KEY), "earlier");
  // The check's answer stands: the next fetch fails the same way, and neither asks the server.
  EXPECT_FALSE(Fetched().Result());
  // The one request belongs to the earlier launch.
  EXPECT_EQ(server.Count(REMOTE_PATH), 1);
}

TEST_F(RemoteConfigFetchGateTest, AFailedFetchFallsBackToAnEarlierLaunchAndIsRetriedUntilOneSucceeds) {
  EarlierLaunchFetched("earlier");
  InstallClient();
  server.Serve(REMOTE_PATH, "", 500);
  Task<bool> failed = Fetched();
  EXPECT_FALSE(failed.Result());
  EXPECT_TRUE(RemoteConfigFetchGate::Retryable(failed));
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus=Failure ok=False"));
  // The fetch reports false, yet the values saved by the earlier launch are active: a false result
  // does not mean that there is nothing to read.
  EXPECT_EQ(RemoteConfigFetchGate::ActivatedValue(KEY), "earlier");

  // Callers share the fetch that runs, and the one that succeeded stands for the process.
  server.Serve(REMOTE_PATH, Values("later"));
  Task<bool> running = RemoteConfigFetchGate::EnsureFetchedAsync();
  Task<bool> good = Fetched();
  // Comparing the cores shows that both callers hold the same task, not two fetches with equal
  // results.
  EXPECT_EQ(running.Core(), good.Core());
  EXPECT_TRUE(good.Result());
  EXPECT_TRUE(log.Contains("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus=Success ok=True"));
  EXPECT_EQ(RemoteConfigFetchGate::ActivatedValue(KEY), "later");
  EXPECT_EQ(RemoteConfigFetchGate::EnsureFetchedAsync().Core(), good.Core());
  // One request from the earlier launch, one that failed and one that succeeded; the last call
  // above added none.
  EXPECT_EQ(server.Count(REMOTE_PATH), 3);
}

TEST_F(RemoteConfigFetchGateTest, TheSingleKeyFetchAsksTheServerAndActivates) {
  server.Serve(REMOTE_PATH, Values("fresh"));
  InstallClient();
  Task<std::optional<std::string>> fetch = RemoteCommonConfig::FetchJsonAsync(KEY);
  ASSERT_TRUE(FinishWith(frames, fetch));
  EXPECT_EQ(fetch.Result(), "fresh");
  EXPECT_TRUE(
      log.Contains("[RC] fetch: done — fetched=True activated=True source=Remote key='motd' length=5 "
                   "lastStatus=Success"));
}

TEST(RemoteConfigDepsGate, WithoutAClientTheRouterKeepsItsBaseConfigAndAsksAgain) {
  TempFolder folder;
  Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
  SteppedFrames frames;
  CommonRemoteConfigAsset asset;
  Router::findConfigAsset = [&] { return &asset; };
  LogCapture log;
  SceneManager::Get().Persistent().Root().AddChild(Router::NODE_NAME).Add<Router>();
  // Long enough for one retry pause and so for a second attempt, which the log lines below expect.
  frames.StepSeconds(Router::RETRY_DELAY_SECS + 1);
  Task<DependencyStatus> check = RemoteConfigDepsGate::EnsureAsync();
  // No frame is stepped after the call, so a missing client must be answered at once.
  ASSERT_TRUE(check.IsDone());
  EXPECT_EQ(check.Result(), DependencyStatus::UnavailableMissing);
  EXPECT_TRUE(log.Contains("[REMOTECFG][COMMON] remote config dependencies unavailable (attempt #1) — retrying…"));
  EXPECT_TRUE(log.Contains("[REMOTECFG][COMMON] remote config dependencies unavailable (attempt #2) — retrying…"));
  // The base configuration is in use although the remote stage has not finished: a missing client
  // must not hold up the layers below it.
  EXPECT_TRUE(Router::IsApplied());
  EXPECT_FALSE(Router::IsRemoteFetched());
}

// The service modules started as the app starts them, beside the router, with an ad network slow to start.
class RouterBesideTheServicesTest : public testing::ServicesLaunch {
 protected:
  static constexpr float SLOW_ADS_START_SECONDS = 5;

  void SetUp() override {
    ServicesLaunch::SetUp();
    server.Serve(REMOTE_PATH, R"({"common_config_json":"{\"config\":{\"ticketMax\":6}}"})");
    // Adjusts the sandbox settings for the launch: values come from the loopback server, and the
    // ads start is slowed to leave a gap between the fetch and the services being ready.
    changeSandbox = [this](SandboxSettings& settings) {
      settings.remoteConfig.contentUrl = server.BaseUrl();
      settings.ads.initializeSeconds = SLOW_ADS_START_SECONDS;
      settings.consent.consentRequired = false;
    };
    Router::findConfigAsset = [this] { return &asset; };
  }

  ContentServer server;
  CommonRemoteConfigAsset asset;
};

TEST_F(RouterBesideTheServicesTest, TheFetchedValueAppliesWhileTheAdsModuleIsStillStarting) {
  Launch();
  SceneManager::Get().Persistent().Root().AddChild(Router::NODE_NAME).Add<Router>();
  ASSERT_TRUE(StepUntil(Router::IsRemoteConfigResolved));
  // The point of the test: the router's value is in place before the services are ready, so it
  // cannot have waited for the whole start.
  EXPECT_FALSE(services::TarsidoGame::IsReady());
  EXPECT_EQ(asset.data.ticketMax, 6);
  // The modules' own remote configuration, once up, reads the same value.
  ASSERT_TRUE(StepUntil(services::TarsidoGame::IsReady, SLOW_ADS_START_SECONDS + 1));
  EXPECT_EQ(services::TarsidoGame::Config::GetString(Router::RC_COMMON_CONFIG_KEY, ""),
            R"({"config":{"ticketMax":6}})");
}

TEST(RcLog, LongValuesAreLoggedInNumberedPiecesOnFlatLines) {
  std::string value(2500, 'x');
  // The newline replaces one character and the carriage return adds one, so the value is 2501
  // characters long. In the first piece ten x's are followed by a space where the newline was.
  value[10] = '\n';
  value.insert(20, "\r");
  LogCapture log;
  RcLog::Dump("key", value);
  std::vector<std::string> lines = log.Lines();
  std::vector<std::string> dumped;
  for (const std::string& line : lines) {
    // Keeps only the numbered pieces, since the capture may hold other lines.
    if (line.find("RCLOG : key [") != std::string::npos) dumped.push_back(line);
  }
  ASSERT_EQ(dumped.size(), 3u);
  EXPECT_NE(dumped[0].find("RCLOG : key [1/3] xxxxxxxxxx xxx"), std::string::npos);
  EXPECT_NE(dumped[2].find("RCLOG : key [3/3] " + std::string(100, 'x')), std::string::npos);
  EXPECT_TRUE(dumped[2].ends_with(std::string(100, 'x')));
  EXPECT_EQ(dumped[1].find('\r'), std::string::npos);
  // A missing value is logged as unset, without piece numbers.
  RcLog::Dump("key", std::nullopt);
  EXPECT_TRUE(log.Contains("RCLOG : key = <empty/unset>"));
}

}  // namespace
}  // namespace lorimend
