#pragma once
// Decides which common configuration and which common interface texts the game runs with. Configuration layers,
// weakest first: the built-in record of the settings asset; the last remote value cached on disk, or the shipped
// default file when there is no valid cached value; the live remote value. Each layer replaces the whole record. A
// value for another story than the one running is cached for the next launch instead of being applied. Texts: the
// shipped table, then the last downloaded bundle, then the live "common.json" of the content server.
//
// A persistent component made after the first scene has loaded; its progress is published in three flags and one
// event that start-up, the save manager, the banner and the chapter-end panel wait on. Main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/content/config/CommonConfigDocuments.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lorimend {

class CommonRemoteConfigRouter final : public Component {
 public:
  static constexpr const char* NODE_NAME = "[CommonRemoteConfigRouter]";
  static constexpr const char* LOCAL_PATH = "catalog/common_config.json";
  static constexpr const char* CACHE_FILE = "common_bundle_cache.json";
  static constexpr const char* RC_COMMON_CONFIG_KEY = "common_config_json";
  static constexpr double REMOTE_CONFIG_TIMEOUT_SECS = 8;
  static constexpr double RETRY_DELAY_SECS = 2;
  static constexpr double RETRY_DELAY_MIN_SECS = 2;
  static constexpr double RETRY_DELAY_MAX_SECS = 60;
  static constexpr double REQUEST_TIMEOUT_SECS = 20;
  static constexpr double HOLDER_WAIT_SECS = 10;
  static constexpr double OFFLINE_POLL_SECS = 1;
  static constexpr double OFFLINE_CONTENT_POLL_SECS = 2;

  // The settings asset whose record is the configuration the game runs with; the boot scene's settings holder
  // fills this in. Null while there is none.
  static inline std::function<CommonRemoteConfigAsset*()> findConfigAsset;

  // The boot layers are in place (or the router gave up for lack of the settings asset).
  static bool IsApplied() { return _isApplied; }
  // The remote stage has ended in any way, or the router gave up.
  static bool IsRemoteFetched() { return _isRemoteFetched; }
  // The remote stage has ended in any way; stays false when the router gave up.
  static bool IsRemoteConfigResolved() { return _isRemoteConfigResolved; }
  // Once, right after IsApplied turns true.
  static inline Signal<> OnBundleApplied;

  // Makes the persistent router, which boots on its first frame.
  static void AutoBootstrap();

  static std::filesystem::path BundleCachePath();

 protected:
  void OnStart() override;

 private:
  Task<> Boot();
  void ApplyBaseConfig();
  std::optional<CommonRemoteConfig> ReadDefaultFile();
  void ApplySavedTexts();
  Task<> RunRemoteStage();
  Task<> RunContentServerStage();
  void FinishRemoteStage();
  // Applies the record unless it is for another story than the one running; true when applied.
  bool ApplyConfig(CommonRemoteConfig incoming, std::string_view source);
  static void ApplyBundle(const CommonBundleDto& bundle, std::string_view source);
  static void SaveBundle(std::string_view body);
  void MarkApplied();

  static inline bool _isApplied = false;
  static inline bool _isRemoteFetched = false;
  static inline bool _isRemoteConfigResolved = false;
};

}  // namespace lorimend
