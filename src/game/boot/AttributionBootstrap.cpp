/*
 * Holds back a completion signal until a deep link has named a story or the wait for one has run
 * out. The pipeline first polls for the SDK, then races the link against a delay, and finally sets
 * the completed flag and emits the signal. Links arrive through a handler registered on creation,
 * which hands the story to FeaturedStoryResolver and wakes the pipeline if it is waiting. Other
 * code can poll for the end with a time limit of its own.
 */
#include "game/boot/AttributionBootstrap.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/content/library/FeaturedStoryResolver.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/modules/ModuleRecords.h"

#include <exception>
#include <variant>

namespace lorimend {
namespace {

std::string AsText(const services::ParameterValue& value) {
  return std::visit(
      [](const auto& held) -> std::string {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::string>) {
          return held;
        } else if constexpr (std::is_same_v<Held, bool>) {
          // Needs its own branch because std::to_string would accept a bool and print 1 or 0.
          return std::string(BoolText(held));
        } else if constexpr (std::is_same_v<Held, double>) {
          return ShortestText(held);
        } else {
          return std::to_string(held);
        }
      },
      value.Value());
}

// Counts polls rather than reading a clock: each poll stands for its nominal tenth of a second.
Task<> PollFor(std::function<bool()> done, double maxWaitSeconds) {
  for (double waited = 0; !done() && waited < maxWaitSeconds; waited += AttributionBootstrap::POLL_SECONDS) {
    co_await RealSeconds(AttributionBootstrap::POLL_SECONDS);
  }
}

Task<> DelayFor(double seconds) { co_await RealSeconds(seconds); }

// Drops the story id so that the link and the delay are both plain tasks for WhenAny. The id
// itself travels through FeaturedStoryResolver.
Task<> AwaitLink(Completion<std::string> link) { std::ignore = co_await link; }

}  // namespace

void AttributionBootstrap::OnCreate() {
  _instance = *this;
  DependencyResolver::Register(*this);
  services::TarsidoGame::Ua::RegisterDeepLinkHandler(&AttributionBootstrap::OnDeepLinkResolved);
}

void AttributionBootstrap::OnStart() { std::ignore = Run(RunPipeline()); }

void AttributionBootstrap::OnDestroy() {
  // Clears the pointer only if it still refers to this object, so a newer instance keeps its
  // place.
  if (_instance.Get() == this) _instance = nullptr;
}

void AttributionBootstrap::OnDeepLinkResolved(const services::DeepLinkData& link) {
  std::optional<std::string> storyId;
  if (const services::ParameterValue* value = link.raw.Find(STORY_ID_KEY)) storyId = AsText(*value);
  // The passthrough value is the fallback when the story key is absent or its text is empty. It
  // may be empty too, which ReportDeepLinkStory ignores.
  if (!storyId || storyId->empty()) storyId = link.passthrough;
  ReportDeepLinkStory(storyId);
}

void AttributionBootstrap::ReportDeepLinkStory(const std::optional<std::string>& storyId) {
  if (!storyId || storyId->empty()) return;
  Log::Info("[AttributionBootstrap] deep-link story: '{}'", *storyId);
  // Stored before the waiting pipeline is completed, so the story is already there when the
  // pipeline goes on. A link that comes after the timeout is stored as well.
  FeaturedStoryResolver::SetDeepLinkStoryId(storyId);
  if (_deepLinkTcs) _deepLinkTcs->Complete(*storyId);
}

Task<> AttributionBootstrap::WaitUntilCompleteAsync(double maxWaitSeconds) {
  // With no live instance there is no pipeline to wait for, so the caller goes on at once.
  if (_isComplete || !_instance) co_return;
  for (double waited = 0; !_isComplete && waited < maxWaitSeconds; waited += POLL_SECONDS) {
    co_await RealSeconds(POLL_SECONDS);
  }
}

Task<> AttributionBootstrap::RunPipeline() {
  // The limit means an SDK that never becomes ready delays completion but cannot block it.
  co_await Run(PollFor([] { return StoryGameSDK::IsReady(); }, SDK_WAIT_SECONDS));
  if (!FeaturedStoryResolver::HasDeepLinkStory()) {
    Completion<std::string> link;
    _deepLinkTcs = link;
    // Checked again once the completion is in place: a story reported earlier is seen here, and a
    // later one completes the link.
    if (!FeaturedStoryResolver::HasDeepLinkStory()) {
      Task<> arrived = Run(AwaitLink(link));
      Task<> delay = Run(DelayFor(deepLinkTimeoutSeconds));
      size_t first = co_await Run(WhenAny(arrived, delay));
      // WhenAny gives the position of the task that finished first, so 1 is the delay.
      if (first == 1) {
        Log::Info("[AttributionBootstrap] no deep link after {}s — continuing (organic).",
                  ShortestText(deepLinkTimeoutSeconds));
      }
      // The loser of the race is still waiting, so both are stopped.
      arrived.Stop();
      delay.Stop();
    }
  }
  // Set before the signal, so a handler that asks already finds the pipeline complete.
  _isComplete = true;
  RaiseCompleted();
  Log::Info("[AttributionBootstrap] complete. deepLinkStory='{}'", FeaturedStoryResolver::DeepLinkStoryId());
}

// An exception from a handler is logged and goes no further, so the pipeline still reaches its
// last line.
void AttributionBootstrap::RaiseCompleted() {
  try {
    Completed.Emit();
  } catch (...) {
    Log::Error("[AttributionBootstrap] Completed handler threw: {}", DescribeError(std::current_exception()));
  }
}

}  // namespace lorimend
