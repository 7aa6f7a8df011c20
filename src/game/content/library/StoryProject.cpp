/*
 * Looks up stories and chapters by linear search in list order, passing over empty slots.
 */
#include "game/content/library/StoryProject.h"

#include <algorithm>
#include <cctype>

namespace lorimend {

// Ids of different length never match, and two empty ones do, which is why GetById turns an empty
// id away first.
bool StoryIdsMatch(std::string_view left, std::string_view right) {
  return std::ranges::equal(left, right,
                            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::shared_ptr<StoryCreatorData> StoryProject::GetChapter(float chapterId) const {
  for (const auto& chapter : chapters) {
    // An exact float comparison: the caller's number must be the same float as the stored one.
    if (chapter && chapter->chapterId == chapterId) return chapter;
  }
  return nullptr;
}

std::shared_ptr<StoryCreatorData> StoryProject::GetChapterByIndex(int index) const {
  // The sign is tested first, since a negative index would turn into a huge size_t. An empty slot
  // inside the list also gives null.
  if (index < 0 || static_cast<size_t>(index) >= chapters.size()) return nullptr;
  return chapters[index];
}

int StoryProject::ChapterCount() const {
  return static_cast<int>(
      std::ranges::count_if(chapters, [](const auto& chapter) { return chapter && chapter->chapterId > 0; }));
}

std::shared_ptr<StoryProject> StoryProjectRegistry::GetById(std::string_view storyId) const {
  if (storyId.empty()) return nullptr;
  for (const auto& project : projects) {
    if (project && StoryIdsMatch(project->storyId, storyId)) return project;
  }
  return nullptr;
}

}  // namespace lorimend
