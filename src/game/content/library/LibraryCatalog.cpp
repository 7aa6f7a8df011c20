/*
 * Works out where a story's content lies and finds a story's entry by a linear search.
 */
#include "game/content/library/LibraryCatalog.h"

namespace lorimend {

std::string LibraryCatalogEntry::EffectiveContentPath() const {
  // An explicit path wins unchanged; otherwise the id "abc" gives "stories/abc", and no id gives
  // an empty path.
  if (!contentPath.empty()) return contentPath;
  std::string id = StoryId();
  return id.empty() ? std::string() : DEFAULT_CONTENT_FOLDER + id;
}

const LibraryCatalogEntry* LibraryCatalog::FindEntry(std::string_view storyId) const {
  if (storyId.empty()) return nullptr;
  for (const auto& entry : entries) {
    if (entry && entry->sourceStoryProject && StoryIdsMatch(entry->sourceStoryProject->storyId, storyId)) {
      return &*entry;
    }
  }
  return nullptr;
}

}  // namespace lorimend
