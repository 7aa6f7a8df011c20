#pragma once
// The schema of a story's path router, which names the content version of each environment with its history, and of
// a chapter's info file. Both are published beside the content; the game runs on the settings' content version.

#include <string>
#include <vector>

namespace lorimend {

struct StoryEnvSection {
  std::string content;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("content", content);
  }
};

struct StoryEnvHistoryEntry {
  std::string version;
  std::string publishedAt;
  std::string retiredAt;
  std::string active;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("version", version);
    v("publishedAt", publishedAt);
    v("retiredAt", retiredAt);
    v("active", active);
  }
};

struct StoryPathRouter {
  std::string storyId;
  int schemaVersion = 1;
  StoryEnvSection production;
  StoryEnvSection development;
  std::vector<StoryEnvHistoryEntry> history;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("storyId", storyId);
    v("schemaVersion", schemaVersion);
    v("production", production);
    v("development", development);
    v("history", history);
  }
};

struct ChapterInfo {
  int id = 0;
  std::string title;
  std::string description;
  std::string folder;
  std::string zip;
  std::string version;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("id", id);
    v("title", title);
    v("description", description);
    v("folder", folder);
    v("zip", zip);
    v("version", version);
  }
};

}  // namespace lorimend
