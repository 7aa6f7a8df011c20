#pragma once
// Initialises the story SDK once from the authors' settings. Placed in the boot scene; its node then survives into
// later scenes. Without settings it says so and the SDK never becomes ready, which start-up's wait for it reports.

#include "engine/io/CancelToken.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace lorimend {

struct SdkConfig;

struct StoryGameSdkSettings {
  std::string defaultLocale = "en";
  int httpTimeoutSeconds = 15;
  bool verboseLogging = false;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("defaultLocale", defaultLocale);
    v("httpTimeoutSeconds", httpTimeoutSeconds);
    v("verboseLogging", verboseLogging);
  }
};

class SdkBootstrap final : public Component {
 public:
  std::optional<StoryGameSdkSettings> settings;

  // An empty locale becomes "en" and a time-out below one second becomes one.
  static SdkConfig ConfigFrom(const StoryGameSdkSettings& settings);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  Task<> Boot(StoryGameSdkSettings bootSettings);

  CancelToken _cts;
};

}  // namespace lorimend
