#pragma once
// Story ids as keys: trimmed of surrounding white space, and compared ignoring letter case, so that " Wexborne" and
// "wexborne" name the same story wherever content is cached by story.

#include <string>
#include <string_view>

namespace lorimend {

std::string TrimStoryId(std::string_view storyId);
bool SameStoryId(std::string_view a, std::string_view b);

// The story id as one folder name for the caches. Ordinary ids (ASCII letters, digits, "_", "-", "." and spaces)
// stay as they are; any other id, and "." or "..", has each other byte replaced by "_" and a hash of the whole
// id appended, so it can never leave its folder and two different ids never share one. Empty stays empty.
std::string StoryFolderName(std::string_view storyId);

// Orders keys ignoring ASCII letter case; for maps keyed by trimmed story ids.
struct StoryIdLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace lorimend
