#include "game/themes/Theme.h"

#include "engine/text/TextCase.h"
#include "game/content/StoryIdKey.h"

namespace lorimend {

std::string Theme::ResolvedThemeId(std::string_view assetName) const {
  // Theme ids are trimmed as story ids are, since a story's theme id defaults to the story id.
  std::string id = TrimStoryId(themeId);
  return ToLower(id.empty() ? TrimStoryId(assetName) : id);
}

}  // namespace lorimend
