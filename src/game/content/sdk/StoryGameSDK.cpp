/*
 * Keeps the SDK's process-wide state: a ready flag and an optional configuration, which InitAsync
 * fills and Shutdown clears. The facades live apart from both, as function-local statics built on
 * first use.
 */
#include "game/content/sdk/StoryGameSDK.h"

#include "game/content/sdk/EventBus.h"
#include "game/content/sdk/SdkLogger.h"

#include <stdexcept>

namespace lorimend {
namespace {

// InitAsync is a plain function, so its check throws straight to the caller; this supplies the
// finished task it returns.
Task<> Done() { co_return; }

}  // namespace

MediaFacade& StoryGameSDK::Media() {
  static MediaFacade media;
  return media;
}

ChaptersFacade& StoryGameSDK::Chapters() {
  static ChaptersFacade chapters;
  return chapters;
}

CloudFacade& StoryGameSDK::Cloud() {
  static CloudFacade cloud;
  return cloud;
}

Task<> StoryGameSDK::InitAsync(SdkConfig config, const CancelToken& ct) {
  if (_isReady) throw std::logic_error("StoryGameSDK.InitAsync called twice.");
  _config = std::move(config);
  // Set before the Info call below, so that the completion line already obeys the new
  // configuration.
  storysdk::SdkLogger::SetVerbose(_config->VerboseLogging);
  storysdk::EventBus::EnsureCreated();
  _isReady = true;
  storysdk::SdkLogger::Info("InitAsync complete.");
  return Done();
}

std::string StoryGameSDK::ActiveLocale() {
  // An empty stored locale also reads as "en".
  return _config && !_config->Locale.empty() ? _config->Locale : std::string(DEFAULT_LOCALE);
}

void StoryGameSDK::SetLocale(const std::optional<std::string>& locale) {
  if (!_isReady) throw std::logic_error("StoryGameSDK not initialised.");
  // Ready without a configuration when the flag was set by hand.
  if (!_config) _config.emplace();
  _config->Locale = locale.value_or(DEFAULT_LOCALE);
}

void StoryGameSDK::Shutdown() {
  _config.reset();
  _isReady = false;
}

}  // namespace lorimend
