#pragma once
// Carries the process from the boot scene into the game scene. Once the first scene has loaded it waits, in a fixed
// order and each under its own limit, for the network, the story SDK, remote configuration, the save, the story's
// manifest and the service modules, and publishes a progress value that never falls, a status word, the first stage
// that failed and what each wait took. However the stages end, it marks itself ready and loads the game scene. The
// story to play is the one the common configuration names. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class R2CloudConfig;
class UserDataManager;

class LibraryBootPrep {
 public:
  static constexpr const char* GAME_SCENE = "3) MainGameScene";
  static constexpr int SDK_INIT_TIMEOUT_SECONDS = 20;
  static constexpr int REMOTE_CONFIG_TIMEOUT_SECONDS = 20;
  static constexpr int USER_DATA_TIMEOUT_SECONDS = 12;
  static constexpr int SDK_FINALIZE_TIMEOUT_SECONDS = 15;
  static constexpr int MANIFEST_ROUNDS = 5;
  static constexpr int MANIFEST_BACKOFF_MS = 1500;
  static constexpr int POLL_MS = 100;
  static constexpr int NETWORK_POLL_MS = 500;

  static bool IsReady() { return _isReady; }
  static float Progress() { return _progress; }
  static const std::string& Status() { return _status; }
  // The first stage that failed or ran out of time; none while every stage has gone well.
  static const std::optional<std::string>& FailedStage() { return _failedStage; }
  static int64_t SdkInitMs() { return _sdkInitMs; }
  static int64_t RemoteConfigMs() { return _remoteConfigMs; }
  static int64_t ManifestMs() { return _manifestMs; }
  static int64_t TotalStartupMs() { return _totalStartupMs; }

  // The start-up hook run once the first scene has loaded: starts the pipeline from a clean state.
  static void AutoStart();
  // The pipeline itself; nobody awaits it.
  static Task<> RunAsync();

  // Raises the progress (never lowers it) and, when one is given, sets the status word.
  static void Report(float progress, std::string_view status);
  // Records the stage unless an earlier one failed; logs the detail when there is one.
  static void FailStage(std::string_view stage, std::string_view detail);
  static void Finish();

  // True when the condition came true before the limit. Meanwhile the no-internet panel follows the network.
  static Task<bool> WaitUntilAsync(std::function<bool()> condition, double timeoutSeconds);
  // Ends only once the network is reachable, with the no-internet panel up while it is not.
  static Task<> WaitForInternetAsync();
  // The save manager once its data is ready; at the limit, whatever the last look-up found.
  static Task<UserDataManager*> ResolveUserDataAsync();
  static Task<bool> LoadManifestAsync(std::string storyId);
  static Task<> WaitForFinalizeAsync(double timeoutSeconds);
  // The story's theme; a failure is only a warning, since the game plays in its own colours without one.
  static Task<> ApplyThemeSafeAsync(std::string storyId, std::string themeId, Ref<R2CloudConfig> cfg);
  static Task<> LoadGameSceneAsync();

  // Only where a panel manager already exists; this class never makes one.
  static void ShowNoInternetPopup();
  static void HideNoInternetPopup();

 private:
  static constexpr const char* NODE_NAME = "[LibraryBootPrep]";

  static void ResetState();
  // Steps 1 to 8; an exception thrown in them reaches RunAsync.
  static Task<> RunStages();

  static inline bool _isReady = false;
  static inline float _progress = 0;
  static inline std::string _status;
  static inline std::optional<std::string> _failedStage;
  static inline int64_t _sdkInitMs = 0;
  static inline int64_t _remoteConfigMs = 0;
  static inline int64_t _manifestMs = 0;
  static inline int64_t _totalStartupMs = 0;
};

}  // namespace lorimend
