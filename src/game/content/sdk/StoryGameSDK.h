#pragma once
// The front door through which the game reaches chapter content: a ready flag, a locale and three facades that
// forward to what the game plugs in (Chapters, Media) or read the content-server settings (Cloud). The facades
// exist from the first use, before and independently of InitAsync; the ready flag gates only SetLocale and the
// start-up waits. Main thread only.

#include "engine/core/Task.h"
#include "engine/io/CancelToken.h"
#include "game/content/sdk/ChaptersFacade.h"
#include "game/content/sdk/CloudFacade.h"
#include "game/content/sdk/MediaFacade.h"

#include <optional>
#include <string>

namespace lorimend {

struct SdkConfig {
  std::string Locale = "en";
  int HttpTimeoutSeconds = 15;
  bool VerboseLogging = false;
};

class StoryGameSDK {
 public:
  static constexpr const char* DEFAULT_LOCALE = "en";

  static bool IsReady() { return _isReady; }
  static void SetReady(bool ready) { _isReady = ready; }
  static MediaFacade& Media();
  static ChaptersFacade& Chapters();
  static CloudFacade& Cloud();

  // Completes at once. A second call while ready throws std::logic_error at the call and changes nothing.
  static Task<> InitAsync(SdkConfig config, const CancelToken& ct = CancelToken());
  static std::string ActiveLocale();
  // Throws std::logic_error before initialisation. None stores "en".
  static void SetLocale(const std::optional<std::string>& locale);
  // Forgets the configuration and the ready flag; facades, providers and the event bus stay.
  static void Shutdown();

 private:
  static inline bool _isReady = false;
  static inline std::optional<SdkConfig> _config;
};

}  // namespace lorimend
