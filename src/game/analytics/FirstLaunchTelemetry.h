#pragma once
// Reports how each launch goes: the boot funnel (open, start-up stages, first chapter package, first video on
// screen), start-up failures, a first video that never comes, background and foreground switches and low memory.
// It keeps a small record of the running app in the preference store, so that the next launch can tell a run that
// was killed in the foreground (it never passed through pause or quit) and report it with its last screen, last
// event and duration.
//
// Its class also holds the launch counters that analytics events carry: this launch's boot number, and the rewarded
// videos and interstitials shown since the process started. Those two are never saved.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace lorimend {

class Preferences;

// What the start-up pipeline has measured so far.
struct StartupPipelineFacts {
  bool isReady = true;
  // The first stage that failed or ran out of time; empty when none.
  std::string failedStage;
  int64_t sdkInitMs = 0;
  int64_t remoteConfigMs = 0;
  int64_t totalStartupMs = 0;
};

class FirstLaunchTelemetry final : public Component {
 public:
  static constexpr std::string_view NODE_NAME = "[FirstLaunchTelemetry]";
  static constexpr std::string_view K_BOOT_COUNT = "flt_boot_count";
  static constexpr std::string_view K_SESSION_ACTIVE = "flt_session_active";
  static constexpr std::string_view K_LAST_SCREEN = "flt_last_screen";
  static constexpr std::string_view K_LAST_EVENT = "flt_last_event";
  static constexpr std::string_view K_PREV_DUR_SEC = "flt_prev_dur_sec";
  static constexpr double READY_WAIT_TIMEOUT_SEC = 30;
  static constexpr double VIDEO_WATCHDOG_SEC = 30;
  static constexpr double READY_POLL_SEC = 0.2;

  // ---- Launch counters

  // The live component's boot number; 1 when none exists.
  static int BootCount();
  static int RvCount() { return _rvCount; }
  static int InterstitialCount() { return _interstitialCount; }
  // Called by the analytics layer's rewarded-video and interstitial events only.
  static void NoteRvShown();
  static void NoteInterstitialShown();

  // ---- Hooks

  // The start-up hook run right after the first scene has loaded: puts the component on the persistent scene once.
  static void Bootstrap();
  // "chapter_" and the whole chapter number of the last video shown; "boot" before the first.
  static const std::string& CurrentScreen() { return _currentScreen; }
  // The episode player's video-playing notice, with the chapter of the video.
  static void VideoPlaying(float chapter);
  // Filled by the start-up pipeline; without it the pipeline counts as ready with nothing measured.
  static inline std::function<StartupPipelineFacts()> startupPipeline;
  // Filled by the panel manager: true while the chapter-end or end-of-story panel is up, where no video plays.
  static inline std::function<bool()> endPanelShown;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  void OnLowMemory() override;
  void OnDestroy() override;

 private:
  Task<> WaitForReadinessThenFlush();
  void FlushBootFunnel();
  void OnFirstVideoPlaying(float chapter);
  void OnBundleReady(float chapter);
  void PersistAliveSnapshot(Preferences& store) const;
  // False for a duplicate on its way out.
  bool IsLive() const { return _instance.Get() == this; }
  static Preferences* Store();
  static StartupPipelineFacts Pipeline();
  static bool ResumedWithoutVideo();
  // Real seconds since the app started.
  static double Now();

  static inline Ref<FirstLaunchTelemetry> _instance;
  static inline int _rvCount = 0;
  static inline int _interstitialCount = 0;
  static inline std::string _currentScreen = "boot";

  int _bootCount = 1;
  bool _isFirstOpen = false;
  bool _prevCrashed = false;
  std::string _prevLastScreen = "unknown";
  std::string _prevLastEvent = "unknown";
  int64_t _prevDurationMs = 0;
  bool _flushed = false;
  bool _loadingCompleteFired = false;
  // A video was shown, or the game resumed on an end panel.
  bool _firstVideoSeen = false;
  bool _videoErrorReported = false;
  // -1: not yet.
  double _bundleReadyAt = -1;
  // -1: in the foreground.
  double _backgroundedAt = -1;
};

}  // namespace lorimend
