#pragma once
// Listens for attribution deep links that name a story. It hands its handler to the service modules' facade, waits
// for the story SDK and then, for a short while, for a link; a story id that arrives is stored with the featured-story
// resolver. The stored id does not choose the story that plays: start-up takes that from the common configuration.
// Main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/scene/Component.h"

#include <optional>
#include <string>

namespace lorimend {

namespace services {
struct DeepLinkData;
}

class AttributionBootstrap final : public Component {
 public:
  static constexpr double SDK_WAIT_SECONDS = 15;
  static constexpr double POLL_SECONDS = 0.1;
  static constexpr const char* STORY_ID_KEY = "story_id";

  // How long to wait for a deep link once the story SDK is up.
  float deepLinkTimeoutSeconds = 8;

  static bool IsComplete() { return _isComplete; }
  // Once, when the wait has ended.
  static inline Signal<> Completed;

  static void OnDeepLinkResolved(const services::DeepLinkData& link);
  static void ReportDeepLinkStory(const std::optional<std::string>& storyId);
  // Ends at once when complete or when no component exists; otherwise after completion or the limit.
  static Task<> WaitUntilCompleteAsync(double maxWaitSeconds);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  Task<> RunPipeline();
  static void RaiseCompleted();

  static inline bool _isComplete = false;
  static inline std::optional<Completion<std::string>> _deepLinkTcs;
  static inline Ref<AttributionBootstrap> _instance;
};

}  // namespace lorimend
