#include "game/content/sdk/SdkBootstrap.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/content/sdk/StoryGameSDK.h"

#include <algorithm>

namespace lorimend {

SdkConfig SdkBootstrap::ConfigFrom(const StoryGameSdkSettings& settings) {
  SdkConfig config;
  config.Locale = settings.defaultLocale.empty() ? std::string(StoryGameSDK::DEFAULT_LOCALE) : settings.defaultLocale;
  config.VerboseLogging = settings.verboseLogging;
  config.HttpTimeoutSeconds = std::max(1, settings.httpTimeoutSeconds);
  return config;
}

void SdkBootstrap::OnStart() {
  if (!settings) {
    Log::Error("[SdkBootstrap] Settings asset not assigned — drop a StoryGameSdkSettings asset onto this component.");
    return;
  }
  SceneManager::Get().KeepAcrossScenes(GetNode());
  // Not awaited: the task ends with this component.
  static_cast<void>(Run(Boot(*settings)));
}

void SdkBootstrap::OnDestroy() { _cts.Cancel(); }

Task<> SdkBootstrap::Boot(StoryGameSdkSettings bootSettings) {
  // A second bootstrap (the boot scene loaded again) leaves the first initialisation in force.
  if (StoryGameSDK::IsReady()) co_return;
  co_await StoryGameSDK::InitAsync(ConfigFrom(bootSettings), _cts);
}

}  // namespace lorimend
