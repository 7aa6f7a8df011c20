/*
 * Stores the running story's id before announcing it, so a handler that reads the router sees the
 * new one.
 */
#include "game/content/LibraryRouter.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"

#include <utility>

namespace lorimend {

void LibraryRouter::SetActiveStoryId(const std::optional<std::string>& storyId) {
  std::string next = storyId.value_or(std::string());
  // Unset differs from empty, so a first call with none still stores "" and emits.
  if (_activeStoryId == next) return;
  std::optional<std::string> previous = std::exchange(_activeStoryId, next);
  try {
    OnActiveStoryChanged.Emit(previous, next);
  } catch (...) {
    Log::Error("[LibraryRouter] OnActiveStoryChanged handler threw: {}", DescribeError(std::current_exception()));
  }
}

void LibraryRouter::Reset() {
  _activeStoryId.reset();
  OnActiveStoryChanged.Clear();
}

}  // namespace lorimend
