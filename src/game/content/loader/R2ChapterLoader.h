#pragma once
// Turns one chapter of one story into a playable, registered story model. Asked for a story and chapter, it makes
// that chapter the only one loaded (every other chapter of any story is unloaded with its registry entries, pictures
// and cache folders), makes sure the chapter's package is on disk and extracted, reads its chapter and localization
// JSON, builds the model, registers it and its media, queues or awaits its videos, and announces the result. Each
// handled failure says why in one line and raises the failure events; the chapter id in events, keys and paths is
// always the one asked for, never the one inside the package.
//
// Static; main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class R2MediaCache;

class R2ChapterLoader {
 public:
  using MediaProgress = std::function<void(float)>;

  // True once the chapter is loaded, registered and announced. With awaitMedia the chapter's videos are downloaded
  // first, progress going to mediaProgress; otherwise they are only queued.
  static Task<bool> LoadChapter(std::string storyId, float chapterId, MediaProgress mediaProgress = {},
                                bool awaitMedia = false);
  static Task<bool> LoadChapter(float chapterId);
  // Drops the chapter's asset records, pictures, cache folders and registry entry.
  static void UnloadChapter(std::string_view storyId, float chapterId);
  static void UnloadChapter(float chapterId);
  // Every chapter, manifest and stage forgotten, and the chapter cache deleted.
  static void UnloadEverything();

  // Story id (empty when none) and chapter id; a loaded chapter raises these two in this order, and so does a
  // failed load with the other two.
  static Signal<const std::string&, float>& OnChapterLoadedWithStory();
  static Signal<float>& OnChapterLoaded();
  static Signal<const std::string&, float>& OnChapterLoadFailedWithStory();
  static Signal<float>& OnChapterLoadFailed();

  // At the earliest start-up stage of every run: no extracted chapter survives a restart.
  static void ResetSessionStaticsOnPlayMode();

 private:
  static void FireFail(const std::string& storyId, float chapterId);
  static std::optional<std::filesystem::path> FindFirstExisting(const std::filesystem::path& root,
                                                                const std::vector<std::string>& candidates);
  static std::optional<std::filesystem::path> ResolveExtractedChapterDir(const std::string& storyId, float chapterId,
                                                                         const std::vector<std::string>& chNames);
  static void UnloadOthers(const std::string& storyId, float chapterId);
  static Task<> DownloadAllVideosAsync(std::string storyId, float chapterId, std::vector<std::string> files,
                                       MediaProgress onProgress);
  static Task<> DownloadOneVideoAsync(R2MediaCache* cache, std::string storyId, float chapterId, std::string file,
                                      std::function<void()> onComplete);
};

}  // namespace lorimend
