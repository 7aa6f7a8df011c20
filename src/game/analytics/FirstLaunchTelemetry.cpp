/*
 * Follows one launch through the component's life callbacks. Creation reads what the previous run
 * stored and marks this run as active; start then waits for the services and the pipeline before
 * sending the boot funnel once. The first ready package arms a watchdog that Update checks until a
 * video plays, an end panel shows or time runs out. Pause and quit save a snapshot and clear the
 * active mark. The static instance decides which component may do any of this.
 */
#include "game/analytics/FirstLaunchTelemetry.h"

#include "engine/core/Clock.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/ServicePreferences.h"

#include <cmath>
#include <exception>
#include <limits>
#include <tuple>

namespace lorimend {
namespace {

constexpr double MS_PER_SECOND = 1000;
constexpr std::string_view MAIN_SCENE = "MainGameScene";
constexpr std::string_view UNKNOWN = "unknown";
constexpr float FIRST_CHAPTER = 1;

}  // namespace

// ---- Launch counters

int FirstLaunchTelemetry::BootCount() { return _instance ? _instance->_bootCount : 1; }

void FirstLaunchTelemetry::NoteRvShown() { ++_rvCount; }

void FirstLaunchTelemetry::NoteInterstitialShown() { ++_interstitialCount; }

// ---- Hooks

void FirstLaunchTelemetry::Bootstrap() {
  if (_instance) return;
  SceneManager::Get().Persistent().Root().AddChild(std::string(NODE_NAME)).Add<FirstLaunchTelemetry>();
}

void FirstLaunchTelemetry::VideoPlaying(float chapter) {
  // A notice that arrives before the component exists is dropped, and the current screen stays as
  // it was.
  if (_instance) _instance->OnFirstVideoPlaying(chapter);
}

// ---- Life

void FirstLaunchTelemetry::OnCreate() {
  // A duplicate leaves before touching the store; otherwise it would count the launch twice and
  // take the active mark of this very run for a crash.
  if (_instance) {
    GetNode().Destroy();
    return;
  }
  _instance = *this;

  if (Preferences* store = Store()) {
    const int stored = store->GetInt(K_BOOT_COUNT, 0);
    // A stored 4 makes this boot 5. At the largest int the count stays put, since adding one would
    // overflow.
    _bootCount = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    _isFirstOpen = stored == 0;
    store->SetInt(K_BOOT_COUNT, _bootCount);

    // Must be read before the mark is set to 1 below, or every launch would look like it followed
    // a crash.
    _prevCrashed = store->GetInt(K_SESSION_ACTIVE, 0) == 1;
    _prevLastScreen = store->GetString(K_LAST_SCREEN, std::string(UNKNOWN));
    _prevLastEvent = store->GetString(K_LAST_EVENT, std::string(UNKNOWN));
    _prevDurationMs = SaturatingInt64(static_cast<double>(store->GetFloat(K_PREV_DUR_SEC, 0)) * MS_PER_SECOND);

    store->SetInt(K_SESSION_ACTIVE, 1);
    store->SetFloat(K_PREV_DUR_SEC, 0);
    store->Flush();
  }
  ChapterBundleManager::OnBundleReady().Connect(*this, [this](float chapter) { OnBundleReady(chapter); });
}

void FirstLaunchTelemetry::OnStart() {
  // The task runs on its own and its handle is dropped. A duplicate must not start a second wait.
  if (IsLive()) std::ignore = Run(WaitForReadinessThenFlush());
}

Task<> FirstLaunchTelemetry::WaitForReadinessThenFlush() {
  const double start = Now();
  // Both sides must be ready, but after the timeout the funnel goes out anyway with whatever has
  // been measured by then.
  while ((!services::TarsidoGame::IsReady() || !Pipeline().isReady) && Now() - start < READY_WAIT_TIMEOUT_SEC) {
    co_await RealSeconds(READY_POLL_SEC);
  }
  FlushBootFunnel();
}

void FirstLaunchTelemetry::FlushBootFunnel() {
  if (_flushed) return;
  // Set before the first event so that a second call sends nothing. It also opens the way for the
  // background, foreground and low-memory events, which therefore follow the app-open event.
  _flushed = true;
  AnalyticsLocal::AppOpen(_bootCount, _isFirstOpen);
  if (_prevCrashed)
    AnalyticsLocal::PreviousSessionCrashed(_bootCount, _prevLastScreen, _prevLastEvent, _prevDurationMs);
  AnalyticsLocal::LoadingStart(_bootCount, MAIN_SCENE);
  // One copy serves both events below, so the success flag and the start-up error always agree.
  const StartupPipelineFacts facts = Pipeline();
  AnalyticsLocal::SdkInitComplete(_bootCount, facts.sdkInitMs, facts.remoteConfigMs, facts.failedStage.empty());
  if (!facts.failedStage.empty()) {
    AnalyticsLocal::StartupError(_bootCount, facts.failedStage, "boot_stage", FIRST_CHAPTER);
  }
}

void FirstLaunchTelemetry::OnBundleReady(float /*chapter*/) {
  // Not held back for the funnel: the first package may well be ready before the services are.
  if (!_loadingCompleteFired) {
    _loadingCompleteFired = true;
    AnalyticsLocal::LoadingComplete(_bootCount, AnalyticsLocal::MsSinceLaunch(), Pipeline().totalStartupMs, MAIN_SCENE);
  }
  // Later packages do not move the time, so the watchdog counts from the first one that arrives
  // while no video has been seen.
  if (!_firstVideoSeen && !_videoErrorReported && _bundleReadyAt < 0) _bundleReadyAt = Now();
}

void FirstLaunchTelemetry::OnFirstVideoPlaying(float chapter) {
  // Updated for each video, before the first-time check, so the stored screen follows the player.
  // Chapter 3.5 gives "chapter_3", without padding.
  _currentScreen = "chapter_" + std::to_string(SaturatingInt(std::floor(chapter)));
  if (_firstVideoSeen) return;
  _firstVideoSeen = true;
  AnalyticsLocal::FirstScreenShown(_bootCount, "chapter");
}

void FirstLaunchTelemetry::Update() {
  if (!IsLive() || _bundleReadyAt < 0 || _firstVideoSeen || _videoErrorReported) return;
  // Asked before the deadline, because no video is due on an end panel. This settles the watchdog
  // without a first-screen event, and a later video will not send one either.
  if (ResumedWithoutVideo()) {
    _firstVideoSeen = true;
    return;
  }
  if (Now() - _bundleReadyAt > VIDEO_WATCHDOG_SEC) {
    _videoErrorReported = true;
    AnalyticsLocal::StartupError(_bootCount, "chapter_video", "no_first_video", FIRST_CHAPTER);
  }
}

void FirstLaunchTelemetry::OnPause(bool paused) {
  if (!IsLive()) return;
  Preferences* store = Store();
  if (paused) {
    if (store) {
      // Saved on every pause, since the system may end a background app without a quit callback.
      // With the mark cleared, such an end is not taken for a crash.
      PersistAliveSnapshot(*store);
      store->SetInt(K_SESSION_ACTIVE, 0);
      store->Flush();
    }
    _backgroundedAt = Now();
    if (_flushed) AnalyticsLocal::AppBackground(_bootCount, _currentScreen);
    return;
  }
  if (store) {
    store->SetInt(K_SESSION_ACTIVE, 1);
    store->Flush();
  }
  // A resume with no recorded pause sends nothing. Paused at 100 s and resumed at 103.5 s reports
  // 3500 ms.
  if (_flushed && _backgroundedAt >= 0) {
    AnalyticsLocal::AppForeground(_bootCount, SaturatingInt64((Now() - _backgroundedAt) * MS_PER_SECOND),
                                  _currentScreen);
  }
  _backgroundedAt = -1;
}

void FirstLaunchTelemetry::OnQuit() {
  if (!IsLive()) return;
  Preferences* store = Store();
  if (!store) return;
  PersistAliveSnapshot(*store);
  store->SetInt(K_SESSION_ACTIVE, 0);
  store->Flush();
}

void FirstLaunchTelemetry::OnLowMemory() {
  if (IsLive() && _flushed) AnalyticsLocal::LowMemory(_bootCount, _currentScreen);
}

void FirstLaunchTelemetry::OnDestroy() {
  // A duplicate being destroyed must not clear the reference to the live component.
  if (IsLive()) _instance.Reset();
}

// ---- Storage, start-up facts and time

void FirstLaunchTelemetry::PersistAliveSnapshot(Preferences& store) const {
  store.SetString(K_LAST_SCREEN, _currentScreen);
  store.SetString(K_LAST_EVENT, AnalyticsLocal::LastEvent());
  store.SetFloat(K_PREV_DUR_SEC, static_cast<float>(Now()));
}

// Null means the store could not be reached; callers then skip the record, and the boot number
// keeps its default of 1.
Preferences* FirstLaunchTelemetry::Store() {
  try {
    return &services::ServicePreferences::Get();
  } catch (const std::exception& failure) {
    Log::Error("[FirstLaunchTelemetry] the launch record is not kept: {}", failure.what());
    return nullptr;
  }
}

// The fallback facts count as ready, so a failing hook cannot hold the funnel until the timeout.
StartupPipelineFacts FirstLaunchTelemetry::Pipeline() {
  if (!startupPipeline) return {};
  try {
    return startupPipeline();
  } catch (const std::exception& failure) {
    Log::Warning("[FirstLaunchTelemetry] reading the start-up pipeline failed: {}", failure.what());
    return {};
  }
}

// A missing or failing hook answers false, which leaves the watchdog running.
bool FirstLaunchTelemetry::ResumedWithoutVideo() {
  if (!endPanelShown) return false;
  try {
    return endPanelShown();
  } catch (const std::exception& failure) {
    Log::Warning("[FirstLaunchTelemetry] asking the panels failed: {}", failure.what());
    return false;
  }
}

double FirstLaunchTelemetry::Now() { return Clock::Get().RealSeconds(); }

}  // namespace lorimend
