/*
 * Plays through process starts, kills, quits and pauses on stepped frames and compares the
 * analytics events that result. The fixture imitates a process end by destroying the telemetry
 * node and reopening the store, so a later launch knows only what was written to disk. Recorded
 * events stay across launches, which lets a test compare several runs but also means that counts
 * accumulate. Pipeline state and end panel state come in through replaceable hooks, which the
 * tests set before launching.
 */
#include "game/analytics/FirstLaunchTelemetry.h"

#include "AnalyticsFixture.h"
#include "engine/scene/Node.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "services/bootstrap/TarsidoGame.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lorimend {
namespace {

class FirstLaunchTelemetryTest : public testing::AnalyticsFixture {
 protected:
  FirstLaunchTelemetryTest() {
    StartServices();
    services::TarsidoGame::NotifyReady();
  }

  // The start-up hook, and the first frame.
  void Launch() {
    FirstLaunchTelemetry::Bootstrap();
    frames.Step();
  }
  // The process ends in the foreground, without a pause or quit notice; only what was flushed survives.
  void Kill() {
    // The telemetry lives on a node in the persistent scene and is found by name. If it is absent,
    // the ASSERT leaves only this helper, and the test itself goes on.
    Node* node = SceneManager::Get().Persistent().Root().FindChildPath(std::string(FirstLaunchTelemetry::NODE_NAME));
    ASSERT_TRUE(node);
    node->Destroy();
    frames.Step();
    // The old store is let go before the same data is opened again, so nothing held only in its
    // memory reaches the next launch.
    store.reset();
    OpenStore();
  }
  // The quit notice has to come first, while the telemetry node still exists to receive it.
  void Quit() {
    SceneManager::Get().NotifyQuit();
    Kill();
  }
  static void Background(bool paused) { SceneManager::Get().NotifyPause(paused); }
};

// The count reads 1 even before the first launch, and it rises at a launch, not at a quit. The
// third launch follows a kill and still gives 3, so the count of the second run had already been
// flushed when that run died.
TEST_F(FirstLaunchTelemetryTest, LaunchesAreCountedAcrossRelaunchesAndTheCountersStartAtZero) {
  EXPECT_EQ(FirstLaunchTelemetry::BootCount(), 1);
  Launch();
  EXPECT_EQ(FirstLaunchTelemetry::BootCount(), 1);
  AnalyticsLocal::RvWatched("rv_shop_gems");
  AnalyticsLocal::RvWatched("rv_choice_unlock");
  EXPECT_EQ(FirstLaunchTelemetry::RvCount(), 2);
  Quit();
  EXPECT_EQ(FirstLaunchTelemetry::BootCount(), 1);
  Launch();
  EXPECT_EQ(FirstLaunchTelemetry::BootCount(), 2);
  Kill();
  Launch();
  EXPECT_EQ(FirstLaunchTelemetry::BootCount(), 3);
  EXPECT_EQ(store->GetInt(FirstLaunchTelemetry::K_BOOT_COUNT), 3);
  EXPECT_EQ(FirstLaunchTelemetry::InterstitialCount(), 0);

  std::vector<std::string> opened;
  // 41 characters reach just past the first letter of the third key, which leaves out the values
  // that follow. The length fits one-digit boot counts only.
  for (const std::string& parameters : Events("app_open")) opened.push_back(parameters.substr(0, 41));
  EXPECT_EQ(opened, (std::vector<std::string>{R"({"game_boot_count":1,"is_first_open":1,"a)",
                                              R"({"game_boot_count":2,"is_first_open":0,"a)",
                                              R"({"game_boot_count":3,"is_first_open":0,"a)"}));
  EXPECT_EQ(Designs().front(), "app_open:boot_1");
}

// A run that dies in the foreground leaves its session marked active, and the next launch reports
// it. A pause or a quit clears the mark, so the kill in the background and the clean quit add no
// report.
TEST_F(FirstLaunchTelemetryTest, AKilledRunIsReportedAtTheNextLaunchAndACleanQuitIsNot) {
  Launch();
  FirstLaunchTelemetry::VideoPlaying(2.5f);
  Kill();
  Launch();
  ASSERT_EQ(Events("previous_session_crashed").size(), 1u);
  // The boot count is that of the reporting launch. Screen and event are unknown because playing a
  // video writes no snapshot by itself; the run died without a pause to save one.
  EXPECT_EQ(Events("previous_session_crashed").back(),
            R"({"game_boot_count":2,"last_screen":"unknown","last_event":"unknown","previous_session_duration_ms":0})");
  EXPECT_EQ(std::ranges::count(Designs(), "previous_session_crashed:unknown"), 1);

  // Killed while in the background.
  FirstLaunchTelemetry::VideoPlaying(4);
  frames.StepSeconds(120);
  Background(true);
  Kill();
  Launch();
  Quit();
  Launch();
  EXPECT_EQ(Events("previous_session_crashed").size(), 1u);

  // Back in the foreground after a snapshot, then killed: the snapshot tells where it was.
  AnalyticsLocal::SceneStart(4, 2, false, 3, "hall", "door", "", 0);
  // Read before the pause with no frame between them, so it equals the clock at the snapshot. The
  // five seconds played afterwards must not appear in the reported duration.
  const double snapshotAt = frames.Clock().RealSeconds();
  Background(true);
  frames.Step();
  Background(false);
  frames.StepSeconds(5);
  Kill();
  Launch();
  ASSERT_EQ(Events("previous_session_crashed").size(), 2u);
  const std::string expected =
      R"({"game_boot_count":5,"last_screen":"chapter_4","last_event":"scene_started","previous_session_duration_ms":)" +
      std::to_string(static_cast<int64_t>(static_cast<float>(snapshotAt) * 1000)) + "}";
  EXPECT_EQ(Events("previous_session_crashed").back(), expected);
}

// Until the funnel is sent, pauses and resumes still update the stored session mark but send no
// events. Those early switches are dropped and not sent later: the final list holds one background
// and one foreground event.
TEST_F(FirstLaunchTelemetryTest, SessionSwitchesAreReportedOnceTheFunnelIsOut) {
  bool pipelineReady = false;
  // Captured by reference, so that setting pipelineReady later changes what the next poll sees.
  FirstLaunchTelemetry::startupPipeline = [&] {
    StartupPipelineFacts facts;
    facts.isReady = pipelineReady;
    return facts;
  };
  Launch();
  Background(true);
  EXPECT_EQ(store->GetInt(FirstLaunchTelemetry::K_SESSION_ACTIVE), 0);
  Background(false);
  EXPECT_EQ(store->GetInt(FirstLaunchTelemetry::K_SESSION_ACTIVE), 1);
  SceneManager::Get().NotifyLowMemory();
  EXPECT_TRUE(EventNames().empty());

  pipelineReady = true;
  frames.StepSeconds(FirstLaunchTelemetry::READY_POLL_SEC);
  FirstLaunchTelemetry::VideoPlaying(3);
  Background(true);
  frames.StepSeconds(5);
  Background(false);
  SceneManager::Get().NotifyLowMemory();

  EXPECT_EQ(EventNames(),
            (std::vector<std::string>{"app_open", "loading_start", "sdk_init_complete", "first_screen_shown",
                                      "app_background", "app_foreground", "low_memory"}));
  // The five seconds spent in the background become the value 5000 of the foreground event, and
  // chapter_3 comes from the video started just before.
  auto designs = Designs();
  EXPECT_EQ(
      std::vector(designs.end() - 3, designs.end()),
      (std::vector<std::string>{"app_background:chapter_3", "app_foreground:chapter_3=5000", "low_memory:chapter_3"}));
}

// One second before the timeout only loading_complete is out, since it does not wait for the
// pipeline. Two more seconds cross the limit, and the funnel goes out with the facts known so far:
// 800 as the SDK time of the failed start, and remote_config as the failed stage. The 9000 of the
// total start-up time shows up as the boot phase in loading_complete.
TEST_F(FirstLaunchTelemetryTest, TheFunnelWaitsForTheStartUpAtMostThirtySeconds) {
  FirstLaunchTelemetry::startupPipeline = [] {
    return StartupPipelineFacts{.isReady = false,
                                .failedStage = "remote_config",
                                .sdkInitMs = 800,
                                .remoteConfigMs = 5000,
                                .totalStartupMs = 9000};
  };
  // Resumed on an end panel, so that no first video is awaited.
  FirstLaunchTelemetry::endPanelShown = [] { return true; };
  Launch();
  ChapterBundleManager::OnBundleReady().Emit(1);
  frames.StepSeconds(FirstLaunchTelemetry::READY_WAIT_TIMEOUT_SEC - 1);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"loading_complete"}));

  frames.StepSeconds(2);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"loading_complete", "app_open", "loading_start",
                                                    "sdk_init_complete", "startup_error"}));
  EXPECT_EQ(Designs(), (std::vector<std::string>{"loading_complete=16", "app_open:boot_1", "loading_start",
                                                 "sdk_init_complete:fail=800", "startup_error:remote_config"}));
  EXPECT_EQ(
      Events("loading_complete").back(),
      R"({"game_boot_count":1,"total_loading_time_ms":16,"boot_phase_time_ms":9000,"scene_name":"MainGameScene"})");
  EXPECT_TRUE(
      Events("startup_error")
          .back()
          .starts_with(
              R"({"game_boot_count":1,"error_stage":"remote_config","error_code":"boot_stage","story_id":"s1",)"));
}

// The missing-video case must stay first, because its expected payload contains boot count 1 and
// each pass launches again. Quitting at the end of a pass keeps a crash report out of the next
// one.
TEST_F(FirstLaunchTelemetryTest, AFirstVideoThatNeverComesIsReportedOnce) {
  struct Case {
    const char* what;
    bool endPanel;
    bool video;
    std::vector<std::string> expected;
  };
  for (const auto& [what, endPanel, video, expected] : {
           Case{"no video", false, false, {"startup_error:chapter_video"}},
           {"resumed on an end panel", true, false, {}},
           {"a video plays", false, true, {"first_screen_shown:chapter"}},
       }) {
    FirstLaunchTelemetry::endPanelShown = [endPanel] { return endPanel; };
    Launch();
    // Taken after the launch, so that events of earlier passes and of this launch's own funnel are
    // not counted.
    const size_t before = Designs().size();
    ChapterBundleManager::OnBundleReady().Emit(2);
    frames.StepSeconds(10);
    if (video) FirstLaunchTelemetry::VideoPlaying(2);
    // Twice the watchdog time leaves room for a second report, which would show up as an extra
    // entry.
    frames.StepSeconds(FirstLaunchTelemetry::VIDEO_WATCHDOG_SEC * 2);

    auto designs = Designs();
    std::vector<std::string> watched;
    for (size_t index = before; index < designs.size(); ++index) {
      // The values are times since the process started.
      std::string id = designs[index].substr(0, designs[index].find('='));
      if (id != "loading_complete") watched.push_back(id);
    }
    if (!video && !endPanel) {
      EXPECT_TRUE(
          Events("startup_error")
              .back()
              .starts_with(
                  R"({"game_boot_count":1,"error_stage":"chapter_video","error_code":"no_first_video","story_id":"s1",)"))
          << what;
    }
    EXPECT_EQ(watched, expected) << what;
    Quit();
  }
}

}  // namespace
}  // namespace lorimend
