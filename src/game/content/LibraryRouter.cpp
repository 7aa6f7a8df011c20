#include "game/content/LibraryRouter.h"

namespace lorimend {

void LibraryRouter::SetActiveStoryId(const std::optional<std::string>& storyId) {
  std::string next = storyId.value_or(std::string());
  if (_activeStoryId == next) return;
  _activeStoryId = next;
  OnActiveStoryChanged.Emit(next);
}

}  // namespace lorimend
