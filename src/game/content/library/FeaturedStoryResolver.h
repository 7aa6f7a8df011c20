#pragma once
// Holds the story a deep link named, for the attribution flow to wait on and report. It does not choose the story
// that plays. Main thread only.

#include <optional>
#include <string>

namespace lorimend {

class FeaturedStoryResolver {
 public:
  // Trimmed of surrounding white space; none is stored as empty.
  static void SetDeepLinkStoryId(const std::optional<std::string>& storyId);
  static const std::string& DeepLinkStoryId() { return _deepLinkStoryId; }
  static bool HasDeepLinkStory() { return !_deepLinkStoryId.empty(); }

 private:
  static inline std::string _deepLinkStoryId;
};

}  // namespace lorimend
