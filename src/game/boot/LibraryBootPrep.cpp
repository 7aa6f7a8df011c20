/*
 * Runs the start-up stages one after another, then asks for the game scene whether or not they
 * succeeded. AutoStart resets the shared static state and starts RunAsync under a persistent node;
 * RunStages does the waiting and reports progress, while FailStage records the first failure
 * without stopping the run. Waits for the services have deadlines, but the wait for a network has
 * none. Finish marks the pipeline ready even after a failure, so that flag says the stages are
 * over, not that they went well.
 */
#include "game/boot/LibraryBootPrep.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/themes/ThemeService.h"
#include "services/bootstrap/TarsidoGame.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace lorimend {
namespace {

constexpr double MS_PER_SECOND = 1000;
// The divisor is a double, so fractions survive: 100 ms would become 0.1 s, not 0.
constexpr double POLL_SECONDS = LibraryBootPrep::POLL_MS / MS_PER_SECOND;
constexpr double NETWORK_POLL_SECONDS = LibraryBootPrep::NETWORK_POLL_MS / MS_PER_SECOND;
constexpr double MANIFEST_BACKOFF_SECONDS = LibraryBootPrep::MANIFEST_BACKOFF_MS / MS_PER_SECOND;

constexpr float PROGRESS_STARTING = 0.03f;
constexpr float PROGRESS_SERVICES = 0.10f;
constexpr float PROGRESS_CONFIG = 0.18f;
constexpr float PROGRESS_PROFILE = 0.26f;
constexpr float PROGRESS_STORY = 0.40f;
constexpr float PROGRESS_FINALIZE_STEP = 0.01f;
constexpr float PROGRESS_FINALIZE_CAP = 0.97f;

int64_t Milliseconds(const Stopwatch& stopwatch) {
  // Rounds to the nearest millisecond: 1.2346 s gives 1235.
  return static_cast<int64_t>(std::llround(stopwatch.ElapsedSeconds() * MS_PER_SECOND));
}

// The node that owns the pipeline; every wait it awaits runs under it too, so that all of them end with it.
Ref<Node> pipelineOwner;

// Without an owner the task comes back unchanged, for the caller to await directly.
template <typename T>
Task<T> Owned(Task<T> task) {
  return pipelineOwner ? pipelineOwner->Run(std::move(task)) : task;
}

bool NoInternetShown() { return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<NoInternet>(); }

}  // namespace

void LibraryBootPrep::AutoStart() {
  ResetState();
  // The hook reads the fields when it is called, so it reports the state at that moment, not the
  // zeros just set.
  FirstLaunchTelemetry::startupPipeline = [] {
    return StartupPipelineFacts{.isReady = _isReady,
                                .failedStage = _failedStage.value_or(""),
                                .sdkInitMs = _sdkInitMs,
                                .remoteConfigMs = _remoteConfigMs,
                                .totalStartupMs = _totalStartupMs};
  };
  // The pipeline belongs to a persistent node, so that it lives through the scene change and ends with the program.
  Node& owner = SceneManager::Get().Persistent().Root().AddChild(NODE_NAME);
  pipelineOwner = owner;
  std::ignore = owner.Run(RunAsync());
}

void LibraryBootPrep::ResetState() {
  _isReady = false;
  _progress = 0;
  _status.clear();
  _failedStage.reset();
  _sdkInitMs = 0;
  _remoteConfigMs = 0;
  _manifestMs = 0;
  _totalStartupMs = 0;
}

Task<> LibraryBootPrep::RunAsync() {
  Stopwatch total;
  // A throwing stage ends the remaining stages only: the failure is recorded, and the run still
  // reaches Finish and the scene load.
  try {
    co_await Owned(RunStages());
  } catch (...) {
    Log::Error("[LibraryBootPrep] boot failed with exception: {}", DescribeError(std::current_exception()));
    FailStage("exception", "");
  }
  // Taken before the scene load, so the total covers the stages alone.
  _totalStartupMs = Milliseconds(total);
  // Goes before Finish, because once the pipeline is ready the loading overlay takes a shown
  // no-internet panel as a reason to end.
  HideNoInternetPopup();
  Finish();
  co_await Owned(LoadGameSceneAsync());
}

Task<> LibraryBootPrep::RunStages() {
  Report(PROGRESS_STARTING, "Starting");
  // Comes before the stage stopwatch starts, so time spent offline here does not count as SDK
  // start-up or use up its timeout.
  co_await Owned(WaitForInternetAsync());

  Stopwatch stage;
  bool sdkReady = co_await Owned(WaitUntilAsync([] { return StoryGameSDK::IsReady(); }, SDK_INIT_TIMEOUT_SECONDS));
  _sdkInitMs = Milliseconds(stage);
  if (!sdkReady) {
    FailStage("sdk_init", fmt::format("StoryGameSDK.IsReady not set after {}s (SdkBootstrap missing or its settings "
                                      "asset unassigned?)",
                                      SDK_INIT_TIMEOUT_SECONDS));
  }

  Report(PROGRESS_SERVICES, "Services");
  stage.Restart();
  // A timeout here is recorded, and the stages go on with whatever configuration the containers
  // hold.
  bool fetched = co_await Owned(
      WaitUntilAsync([] { return CommonRemoteConfigRouter::IsRemoteFetched(); }, REMOTE_CONFIG_TIMEOUT_SECONDS));
  _remoteConfigMs = Milliseconds(stage);
  if (!fetched) {
    FailStage("remote_config", fmt::format("CommonRemoteConfigRouter.IsRemoteFetched not set after {}s.",
                                           REMOTE_CONFIG_TIMEOUT_SECONDS));
  }

  HideNoInternetPopup();
  Report(PROGRESS_CONFIG, "Config");
  Containers* containers = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* view = containers ? containers->GetConfigContainer() : nullptr;
  // Stands in when no configuration can be resolved, so the code below reads one either way. It
  // has to outlive the reference bound to it.
  const ConfigContainer fallback;
  const ConfigContainer& config = view ? *view : fallback;
  const std::string storyId = config.StoryId();
  if (storyId.empty()) {
    Log::Error("[LibraryBootPrep] common_config story.storyId is empty — set it in common_config.json.");
    FailStage("story_id_missing", "");
    // The stages below all need a story id, so they are skipped; RunAsync still finishes and loads
    // the scene.
    co_return;
  }

  UserDataManager* save = co_await Owned(ResolveUserDataAsync());
  // A manager that was found but is not ready still gets the story context. The router is set
  // directly only when no manager was found at all.
  if (save) {
    save->ActivateStoryContext(storyId);
  } else {
    LibraryRouter::SetActiveStoryId(storyId);
  }
  if (!save || !save->IsDataReady()) {
    FailStage("user_data", fmt::format("UserDataManager not ready after {}s.", USER_DATA_TIMEOUT_SECONDS));
  }

  Report(PROGRESS_PROFILE, "Profile");
  // Progress stays at the profile mark during all manifest rounds, and a failure does not stop the
  // stages that follow.
  if (!co_await Owned(LoadManifestAsync(storyId))) {
    FailStage("manifest", fmt::format("manifest unavailable after {} rounds: {}", MANIFEST_ROUNDS, storyId));
  }

  Report(PROGRESS_STORY, "Story");
  if (auto* cloud = DependencyResolver::Resolve<R2CloudConfig>()) {
    // Deliberately not awaited: a slow theme does not hold up start-up, and ApplyThemeSafeAsync
    // catches its own errors because nobody here would receive them.
    static_cast<void>(Owned(ApplyThemeSafeAsync(storyId, config.ThemeId(), cloud)));
  }

  co_await Owned(WaitForFinalizeAsync(SDK_FINALIZE_TIMEOUT_SECONDS));
  // The wait returns no result, so readiness is asked again to tell success from a timeout.
  if (!services::TarsidoGame::IsReady()) {
    Log::Warning(
        "[LibraryBootPrep] TarsidoGame not ready after {}s — entering game scene; SDK will finish in "
        "background.",
        SDK_FINALIZE_TIMEOUT_SECONDS);
    FailStage("sdk_finalize", "");
  }
}

Task<> LibraryBootPrep::ApplyThemeSafeAsync(std::string storyId, std::string themeId, Ref<R2CloudConfig> cfg) {
  try {
    co_await ThemeService::ApplyForStoryAsync(std::move(storyId), std::move(themeId), std::move(cfg));
  } catch (...) {
    Log::Warning("[LibraryBootPrep] theme apply failed: {}", DescribeError(std::current_exception()));
  }
}

void LibraryBootPrep::Report(float progress, std::string_view status) {
  // Progress never falls, so a late or lower report changes only the status text.
  if (progress > _progress) _progress = std::clamp(progress, 0.f, 1.f);
  if (!status.empty()) _status = status;
}

void LibraryBootPrep::FailStage(std::string_view stage, std::string_view detail) {
  // The first failure is kept, as later ones may only follow from it; each detail is still logged.
  if (!_failedStage || _failedStage->empty()) _failedStage = std::string(stage);
  if (!detail.empty()) Log::Warning("[LibraryBootPrep] stage '{}': {}", stage, detail);
}

void LibraryBootPrep::Finish() {
  Report(1, "Ready");
  _isReady = true;
}

Task<bool> LibraryBootPrep::WaitUntilAsync(std::function<bool()> condition, double timeoutSeconds) {
  const double deadline = Clock::Get().RealSeconds() + timeoutSeconds;
  while (true) {
    // Tested before the deadline, so a condition that comes true during the last sleep still
    // counts.
    if (condition()) co_return true;
    if (Clock::Get().RealSeconds() >= deadline) co_return false;
    // The popup follows reachability at each poll, but time spent offline still uses up the
    // timeout.
    if (Reachability::IsReachable()) {
      HideNoInternetPopup();
    } else {
      ShowNoInternetPopup();
    }
    co_await RealSeconds(POLL_SECONDS);
  }
}

Task<> LibraryBootPrep::WaitForInternetAsync() {
  // Remembers whether this wait asked for the popup, so that passing through with a network does
  // not close one raised elsewhere.
  bool shown = false;
  while (!Reachability::IsReachable()) {
    ShowNoInternetPopup();
    shown = true;
    co_await RealSeconds(NETWORK_POLL_SECONDS);
  }
  if (shown) HideNoInternetPopup();
}

Task<UserDataManager*> LibraryBootPrep::ResolveUserDataAsync() {
  const double deadline = Clock::Get().RealSeconds() + USER_DATA_TIMEOUT_SECONDS;
  UserDataManager* found = nullptr;
  while (true) {
    found = DependencyResolver::Resolve<UserDataManager>();
    if (found && found->IsDataReady()) co_return found;
    // At the deadline this may return a manager that is not ready, or null if none was resolved;
    // the caller treats the two differently.
    if (Clock::Get().RealSeconds() >= deadline) co_return found;
    co_await RealSeconds(POLL_SECONDS);
  }
}

Task<bool> LibraryBootPrep::LoadManifestAsync(std::string storyId) {
  Stopwatch stopwatch;
  for (int attempt = 0; attempt < MANIFEST_ROUNDS; ++attempt) {
    co_await Owned(WaitForInternetAsync());
    // A manifest that is already loaded for this story ends the stage without a request.
    if (R2ManifestRouter::IsLoadedFor(storyId)) {
      _manifestMs = Milliseconds(stopwatch);
      co_return true;
    }
    try {
      // The result is ignored because the check after it decides the round; an exception costs one
      // round, not the whole stage.
      std::ignore = co_await Owned(R2ManifestRouter::EnsureLoadedAsync(storyId, false));
    } catch (const std::exception& error) {
      Log::Warning("[LibraryBootPrep] manifest round {} failed: {}", attempt, error.what());
    }
    if (R2ManifestRouter::IsLoadedFor(storyId)) {
      _manifestMs = Milliseconds(stopwatch);
      co_return true;
    }
    co_await RealSeconds(MANIFEST_BACKOFF_SECONDS);
  }
  _manifestMs = Milliseconds(stopwatch);
  Log::Error("[LibraryBootPrep] manifest unavailable after retries: {}", storyId);
  co_return false;
}

Task<> LibraryBootPrep::WaitForFinalizeAsync(double timeoutSeconds) {
  const double deadline = Clock::Get().RealSeconds() + timeoutSeconds;
  while (!services::TarsidoGame::IsReady() && Clock::Get().RealSeconds() < deadline) {
    // Each poll adds 0.01 so the bar keeps moving: from 0.40 it takes 57 polls to reach the 0.97
    // cap, which leaves the last part for Finish.
    Report(std::min(_progress + PROGRESS_FINALIZE_STEP, PROGRESS_FINALIZE_CAP), "Finalizing");
    co_await RealSeconds(POLL_SECONDS);
  }
}

Task<> LibraryBootPrep::LoadGameSceneAsync() {
  SceneManager& scenes = SceneManager::Get();
  bool requested = false;
  try {
    requested = scenes.Load(GAME_SCENE);
  } catch (const std::exception& error) {
    Log::Error("[LibraryBootPrep] LoadSceneAsync('{}') threw: {}", GAME_SCENE, error.what());
    co_return;
  }
  if (!requested) {
    Log::Error("[LibraryBootPrep] scene '{}' is not in Build Settings — cannot load.", GAME_SCENE);
    co_return;
  }
  // A successful request does not mean the scene is up, so this holds until the active scene bears
  // the name. It has no deadline and ends at the latest with the owner node.
  while (true) {
    Scene* active = SceneManager::Get().Active();
    if (active && active->Name() == GAME_SCENE) co_return;
    co_await RealSeconds(POLL_SECONDS);
  }
}

void LibraryBootPrep::ShowNoInternetPopup() {
  // The polling loops call this repeatedly while offline, so it does nothing if the panel is
  // already up. Before a UIManager exists it also does nothing, and a later poll tries again.
  if (!UIManager::HasInstance() || NoInternetShown()) return;
  UIManager::Instance().ShowPanel<NoInternet>();
}

void LibraryBootPrep::HideNoInternetPopup() {
  if (!NoInternetShown()) return;
  if (auto* panel = UIManager::Instance().GetActivePanel<NoInternet>()) panel->CloseScreen();
}

}  // namespace lorimend
