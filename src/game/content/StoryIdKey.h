#pragma once
// Story ids as keys: trimmed of surrounding white space, and compared ignoring letter case, so that " Wexborne" and
// "wexborne" name the same story wherever content is cached by story.

#include <string>
#include <string_view>

namespace lorimend {

std::string TrimStoryId(std::string_view storyId);
bool SameStoryId(std::string_view a, std::string_view b);

// Orders keys ignoring ASCII letter case; for maps keyed by trimmed story ids.
struct StoryIdLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace lorimend
