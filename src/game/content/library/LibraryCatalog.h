#pragma once
// What a library home would show: a featured story, rows of stories and each story's store-front details. The
// authors keep it beside the stories; the catalog builder checks it and writes it as the catalog JSON.

#include "game/content/cloud/RemoteConfig.h"
#include "game/content/library/StoryProject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

enum class CatalogEnvironment : int32_t { Dev = 0, Prod = 1 };

struct FeaturedStoryConfig {
  std::shared_ptr<StoryProject> story;
  std::string headline;
  std::string subhead;
  // The banner still.
  std::string stillUrl;
};

struct RailItem {
  std::shared_ptr<StoryProject> story;
  std::string badge;
};

struct RailConfig {
  static constexpr const char* MANUAL_LIST = "manual_list";

  std::string railId;
  std::string title;
  std::string type = MANUAL_LIST;
  // A slot may be empty while the authors fill the list.
  std::vector<std::optional<RailItem>> items;
};

struct LibraryCatalogEntry {
  static constexpr const char* DEFAULT_CONTENT_FOLDER = "stories/";

  std::shared_ptr<StoryProject> sourceStoryProject;
  std::string title;
  std::string tagline;
  std::string longDescription;
  std::string ageRating = "T13";
  std::vector<std::string> tags;
  std::vector<std::string> genre = {"interactive-fiction"};
  // Empty for the default folder of the story's id.
  std::string contentPath;
  std::string premiumIapSku;
  RemoteConfig remoteConfig;
  bool released = true;
  std::string releaseAt;
  // For the authors; never exported.
  std::string internalNotes;

  // Empty without a project.
  std::string StoryId() const { return sourceStoryProject ? sourceStoryProject->storyId : std::string(); }
  std::string EffectiveContentPath() const;
};

struct LibraryCatalog {
  CatalogEnvironment environment = CatalogEnvironment::Dev;
  std::string version = "1.0";
  std::optional<FeaturedStoryConfig> featuredStory = FeaturedStoryConfig{};
  // None when the catalog has no rail list at all.
  std::optional<std::vector<std::optional<RailConfig>>> rails = std::vector<std::optional<RailConfig>>{};
  // A slot may be empty while the authors fill the list.
  std::vector<std::optional<LibraryCatalogEntry>> entries;

  // The first entry whose project has this id, ignoring letter case; none for an empty id.
  const LibraryCatalogEntry* FindEntry(std::string_view storyId) const;
};

}  // namespace lorimend
