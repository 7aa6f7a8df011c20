/*
 * Runs the start-up pipeline on stepped frames with each of its inputs present, late or absent,
 * and checks that it still ends ready. The stages run one after another: network, story SDK,
 * remote configuration, story id, save, manifest and theme, service modules, then the game scene.
 * A stage that runs out of time is logged and the pipeline goes on, while FailedStage() keeps the
 * first failure only. A test chooses its inputs with the Add helpers or AllReady, calls
 * RunToTheEnd and reads the static results.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/io/Preferences.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/NoInternet.h"
#include "game/panels/PanelScene.h"
#include "game/state/save/UserDataManager.h"
#include "game/themes/ThemeService.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/ServicePreferences.h"
#include "testing/ContentServer.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <algorithm>

namespace lorimend {
namespace {

using testing::ContentServer;
using testing::LogCapture;
using testing::TempFolder;

// The same id stands in the manifest path below, so the two must be changed together; otherwise
// the manifest request misses the served file.
constexpr const char* STORY = "wexborne";
constexpr const char* MANIFEST_PATH = "/stories/wexborne/content/1.0/development/pathrouter_internal.json";
constexpr const char* MANIFEST =
    R"({"schemaVersion":2,"totalChaptersCount":1,"chapters":[{"chapterId":1,"bundle":{"url":"chapter_001/chapter_001.zip"}}]})";
// Must stay above the sum of the waits that can run out, 20 + 20 + 12 + 15 = 67 seconds, plus the
// manifest rounds; a lower limit would cut off a run that is only slow.
constexpr double MAX_PIPELINE_SECONDS = 120;
// A wait measured on the stepped clock ends on the first frame past its limit.
constexpr double FRAME_MS = 1000.0 / 60;

class LibraryBootPrepTest : public testing::PanelScene {
 protected:
  void SetUp() override {
    PanelScene::SetUp();
    services::ServicePreferences::Use(&store);
    // WithGameScene is virtual and is asked here because SetUp runs on the finished object; in a
    // constructor the derived answer would not be used.
    if (WithGameScene()) SceneManager::Get().Register(LibraryBootPrep::GAME_SCENE, [](Scene&) {});
    cloud.devBaseUrl = server.BaseUrl();
    // The configuration is a plain member that no scene wakes, so it is enabled by hand, after the
    // base URL is set.
    cloud.OnEnable();
    server.Serve(MANIFEST_PATH, MANIFEST);
  }
  void TearDown() override {
    // The flag is static, so a test that stops while offline would otherwise pass that state on to
    // the next one.
    Reachability::Set(true);
    services::ServicePreferences::Use(nullptr);
  }

  virtual bool WithGameScene() const { return true; }

  // The settings holder with a configuration naming this story.
  void AddSettings(std::string storyId) {
    Node& node = canvasNode->AddChild("Containers", false);
    auto& containers = node.Add<Containers>();
    containers.commonRemoteConfig.emplace();
    // Filled in while the node is still inactive, so that the story id is there when the holder
    // wakes.
    containers.commonRemoteConfig->data.story.storyId = std::move(storyId);
    node.SetActive(true);
  }
  // The router without a settings asset: it gives up its wait for one and reports the remote stage over.
  static void AddGivingUpRouter() { CommonRemoteConfigRouter::AutoBootstrap(); }
  // On the persistent scene, as the boot scene keeps it, so that it outlives the change of scene.
  static UserDataManager& AddSave() {
    return SceneManager::Get().Persistent().Root().AddChild("UserDataManager").Add<UserDataManager>();
  }
  void AddNoInternetPanel() {
    AddManager({PanelTemplate::Of<NoInternet>([](Node& container) -> Node& {
      Node& root = testing::BuildPanel<NoInternet>(container);
      Node& retry = root.AddChild("retryButton");
      retry.Add<Image>();
      root.Get<NoInternet>()->retryButton = &retry.Add<Button>();
      return root;
    })});
  }
  // Everything start-up waits for, ready at once.
  void AllReady(std::string storyId = STORY) {
    // The save manager is not included. With a story id set, a test that doesn't call AddSave
    // waits out the 12 seconds for it and records 'user_data'.
    StoryGameSDK::SetReady(true);
    services::TarsidoGame::NotifyReady();
    AddGivingUpRouter();
    AddSettings(std::move(storyId));
  }

  void RunToTheEnd() {
    LibraryBootPrep::AutoStart();
    // Ends on the scene change or on the ready mark, whichever is seen first, and the frame after
    // the loop lets the other follow. Waiting for the scene alone would run to the limit in the
    // fixture that has none.
    for (double waited = 0; waited < MAX_PIPELINE_SECONDS && !InGameScene() && !LibraryBootPrep::IsReady();
         waited += frames.FRAME_SECONDS) {
      frames.Step();
    }
    frames.Step();
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
    ASSERT_TRUE(LibraryBootPrep::IsReady());
  }
  static bool InGameScene() {
    Scene* active = SceneManager::Get().Active();
    return active && active->Name() == LibraryBootPrep::GAME_SCENE;
  }
  static bool PanelUp() { return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<NoInternet>(); }

  // The order matters: the store is opened inside the folder, so it is built after it and closed
  // before the folder is removed. The log is captured from construction on, so it covers SetUp as
  // well.
  TempFolder folder;
  Preferences store{folder / "preferences.db"};
  ContentServer server;
  R2CloudConfig cloud;
  LogCapture log;
};

TEST_F(LibraryBootPrepTest, AnEmptyStoryIdSkipsStraightToTheGameScene) {
  StoryGameSDK::SetReady(true);
  AddGivingUpRouter();
  // An id made of blanks counts as empty.
  AddSettings("  ");
  UserDataManager& save = AddSave();
  RunToTheEnd();
  EXPECT_EQ(LibraryBootPrep::FailedStage(), "story_id_missing");
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] common_config story.storyId is empty"));
  EXPECT_FLOAT_EQ(LibraryBootPrep::Progress(), 1);
  EXPECT_EQ(LibraryBootPrep::Status(), "Ready");
  EXPECT_TRUE(InGameScene());
  // No save, manifest or service-module stage ran.
  EXPECT_EQ(server.Count(MANIFEST_PATH), 0);
  EXPECT_NE(save.CurrentStoryId(), STORY);
  EXPECT_NE(LibraryRouter::ActiveStoryId().value_or(""), STORY);
  EXPECT_EQ(LibraryBootPrep::ManifestMs(), 0);
}

TEST_F(LibraryBootPrepTest, TimedOutStagesRecordTheFirstFailureAndTheWaitsAndStillFinish) {
  // Neither the SDK nor the router is set up, so both waits run out, and the story id is empty as
  // well. Of these failures only the first, 'sdk_init', is kept; the second shows in the log
  // alone.
  AddSettings("");
  RunToTheEnd();
  EXPECT_EQ(LibraryBootPrep::FailedStage(), "sdk_init");
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] stage 'sdk_init': StoryGameSDK.IsReady not set after 20s"));
  EXPECT_TRUE(
      log.Contains("[LibraryBootPrep] stage 'remote_config': CommonRemoteConfigRouter.IsRemoteFetched not "
                   "set after 20s."));
  for (int64_t waited : {LibraryBootPrep::SdkInitMs(), LibraryBootPrep::RemoteConfigMs()}) {
    // A wait is noticed at a poll and ends on a frame, so it may miss 20 seconds by one poll and
    // two frames.
    EXPECT_NEAR(static_cast<double>(waited), 20000, 2 * FRAME_MS + LibraryBootPrep::POLL_MS);
  }
  // The stages run one after the other, so their waits add up within the total.
  EXPECT_GE(LibraryBootPrep::TotalStartupMs(), LibraryBootPrep::SdkInitMs() + LibraryBootPrep::RemoteConfigMs());
  EXPECT_TRUE(InGameScene());
}

TEST_F(LibraryBootPrepTest, WithoutASaveManagerTheRouterHoldsTheStoryAndALoadedManifestNeedsNoFetch) {
  AllReady();
  // Loads the manifest before start-up begins. The request count of one below is this load, which
  // shows that the pipeline made none of its own, and its manifest stage ends within a frame.
  Task<bool> preload = R2ManifestRouter::EnsureLoadedAsync(STORY);
  while (!preload.IsDone()) frames.Step();
  ASSERT_TRUE(preload.Result());
  RunToTheEnd();
  EXPECT_EQ(LibraryBootPrep::FailedStage(), "user_data");
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] stage 'user_data': UserDataManager not ready after 12s."));
  EXPECT_EQ(LibraryRouter::ActiveStoryId(), STORY);
  EXPECT_EQ(server.Count(MANIFEST_PATH), 1);
  EXPECT_LE(LibraryBootPrep::ManifestMs(), FRAME_MS);
}

TEST_F(LibraryBootPrepTest, AReadySaveTakesTheStoryAndTheManifestIsFetched) {
  AllReady();
  UserDataManager& save = AddSave();
  RunToTheEnd();
  EXPECT_EQ(LibraryBootPrep::FailedStage(), std::nullopt);
  EXPECT_EQ(save.CurrentStoryId(), STORY);
  EXPECT_TRUE(R2ManifestRouter::IsLoadedFor(STORY));
  // The story's theme, named by its own id when the configuration names none.
  EXPECT_EQ(ThemeService::ActiveStoryId(), STORY);
  EXPECT_TRUE(InGameScene());
}

TEST_F(LibraryBootPrepTest, WithoutContentServerSettingsNoThemeIsApplied) {
  // SetUp has enabled the settings, so they are taken out again here before the pipeline looks for
  // them.
  DependencyResolver::Unregister<R2CloudConfig>();
  AllReady();
  AddSave();
  RunToTheEnd();
  EXPECT_EQ(ThemeService::ActiveStoryId(), "");
  EXPECT_TRUE(InGameScene());
}

TEST_F(LibraryBootPrepTest, AManifestThatNeverComesGivesUpAfterFiveRoundsWithTheirPauses) {
  AllReady();
  AddSave();
  server.Serve(MANIFEST_PATH, "", 404);
  RunToTheEnd();
  EXPECT_EQ(LibraryBootPrep::FailedStage(), "manifest");
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] manifest unavailable after retries: wexborne"));
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] stage 'manifest': manifest unavailable after 5 rounds: wexborne"));
  // The lower bound allows one pause for each round; the time of the requests comes on top.
  EXPECT_GE(LibraryBootPrep::ManifestMs(), LibraryBootPrep::MANIFEST_ROUNDS * LibraryBootPrep::MANIFEST_BACKOFF_MS);
  EXPECT_TRUE(InGameScene());
}

TEST_F(LibraryBootPrepTest, ProgressNeverFallsWhileTheStatusFollowsEveryReport) {
  struct Case {
    float progress;
    const char* status;
    float expectedProgress;
    const char* expectedStatus;
  };
  // The rows build on each other. The report of 0.2 leaves progress at 0.4 but changes the status,
  // the empty status keeps "Config", and 7 is cut to 1.
  for (auto [progress, status, expectedProgress, expectedStatus] : {Case{0.4f, "Story", 0.4f, "Story"},
                                                                    {0.2f, "Config", 0.4f, "Config"},
                                                                    {0.5f, "", 0.5f, "Config"},
                                                                    {7.f, "Ready", 1.f, "Ready"}}) {
    LibraryBootPrep::Report(progress, status);
    EXPECT_FLOAT_EQ(LibraryBootPrep::Progress(), expectedProgress) << status;
    EXPECT_EQ(LibraryBootPrep::Status(), expectedStatus);
  }
}

TEST_F(LibraryBootPrepTest, WaitingForTheServiceModulesCreepsButNeverPast97Percent) {
  // These are the inputs of AllReady without NotifyReady, so only the wait for the service modules
  // has to run out.
  StoryGameSDK::SetReady(true);
  AddGivingUpRouter();
  AddSettings(STORY);
  AddSave();
  LibraryBootPrep::AutoStart();
  float highest = 0;
  // Progress is read before each step, so the final value reported with the ready mark never
  // enters the maximum. The loop needs no limit of its own because the wait gives up after 15
  // seconds.
  while (!LibraryBootPrep::IsReady()) {
    highest = std::max(highest, LibraryBootPrep::Progress());
    frames.Step();
  }
  EXPECT_FLOAT_EQ(highest, 0.97f);
  EXPECT_EQ(LibraryBootPrep::FailedStage(), "sdk_finalize");
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] TarsidoGame not ready after 15s — entering game scene"));
}

TEST_F(LibraryBootPrepTest, TheNoInternetPanelFollowsTheNetworkWithinOnePoll) {
  AddNoInternetPanel();
  AddSettings("");
  Reachability::Set(false);
  LibraryBootPrep::AutoStart();
  // While offline the pipeline holds at its first report, so status and progress don't move on.
  frames.StepSeconds(2);
  EXPECT_TRUE(PanelUp());
  EXPECT_EQ(LibraryBootPrep::Status(), "Starting");
  EXPECT_FLOAT_EQ(LibraryBootPrep::Progress(), 0.03f);

  Reachability::Set(true);
  // One poll interval and one frame is the longest the pipeline may take to notice the change.
  frames.StepSeconds(LibraryBootPrep::NETWORK_POLL_MS / 1000.0 + frames.FRAME_SECONDS);
  EXPECT_FALSE(PanelUp());

  // Now in the story SDK's wait, which polls more often.
  const double poll = LibraryBootPrep::POLL_MS / 1000.0 + frames.FRAME_SECONDS;
  Reachability::Set(false);
  frames.StepSeconds(poll);
  EXPECT_TRUE(PanelUp());
  Reachability::Set(true);
  frames.StepSeconds(poll);
  EXPECT_FALSE(PanelUp());
  // The SDK never becomes ready in this test, and its 20 seconds have not run out yet.
  EXPECT_FALSE(LibraryBootPrep::IsReady());
}

// A build without the game scene: start-up still ends ready, and says why nothing follows.
class LibraryBootPrepWithoutGameSceneTest : public LibraryBootPrepTest {
 protected:
  bool WithGameScene() const override { return false; }
};

TEST_F(LibraryBootPrepWithoutGameSceneTest, AMissingGameSceneIsLoggedAfterTheReadyMark) {
  // The empty story id skips the middle stages, so the run goes quickly to the scene load. Ready
  // is set although the load cannot happen, and this is what ends the loop in RunToTheEnd.
  AllReady("");
  RunToTheEnd();
  EXPECT_TRUE(log.Contains("[LibraryBootPrep] scene '3) MainGameScene' is not in Build Settings — cannot load."));
  EXPECT_FALSE(InGameScene());
}

}  // namespace
}  // namespace lorimend
