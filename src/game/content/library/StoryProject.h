#pragma once
// The authors' model of the story library: each story with its authored chapters, and the list of stories. The
// catalog builder reads it; the game runs one story named by the common configuration and never reads this model.

#include "story/StoryCreatorData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class StoryOrientation : int32_t { Portrait = 0, Landscape = 1 };

struct StoryProject {
  std::string storyId;
  std::string displayTitle;
  StoryOrientation orientation = StoryOrientation::Portrait;
  // A slot may be empty while the authors fill the list.
  std::vector<std::shared_ptr<StoryCreatorData>> chapters;

  // The first chapter whose id is exactly this one.
  std::shared_ptr<StoryCreatorData> GetChapter(float chapterId) const;
  bool HasChapter(float chapterId) const { return GetChapter(chapterId) != nullptr; }
  // None outside the list.
  std::shared_ptr<StoryCreatorData> GetChapterByIndex(int index) const;
  // Chapters that exist and are numbered above 0.
  int ChapterCount() const;
};

struct StoryProjectRegistry {
  std::vector<std::shared_ptr<StoryProject>> projects;

  // The first project with this id, ignoring letter case; none for an empty id.
  std::shared_ptr<StoryProject> GetById(std::string_view storyId) const;
  std::shared_ptr<StoryProject> Default() const { return projects.empty() ? nullptr : projects.front(); }
};

bool StoryIdsMatch(std::string_view left, std::string_view right);

}  // namespace lorimend
