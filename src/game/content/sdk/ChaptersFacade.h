#pragma once
// The story SDK's door to chapters: load, unload, the fetching-panel switch and chapter-ready news, all forwarded
// to the loader the game registers. Without a loader a load answers false at once and the rest does nothing.
// Subscribers of OnChapterReady follow the loader: those who subscribe before any loader is registered hear from
// the one that arrives, and a replacement loader takes them over. Main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/content/sdk/IChapterLoader.h"

#include <memory>
#include <string>

namespace lorimend {

class ChaptersFacade {
 public:
  ChaptersFacade() = default;
  ChaptersFacade(const ChaptersFacade&) = delete;
  ChaptersFacade& operator=(const ChaptersFacade&) = delete;

  // Story id and chapter id of every chapter the registered loader loads.
  Signal<const std::string&, float> OnChapterReady;

  // Replaces the loader; null unplugs it.
  void RegisterLoader(std::shared_ptr<IChapterLoader> loader);

  Task<bool> LoadAsync(std::string storyId, float chapterId);
  void Unload(const std::string& storyId, float chapterId);
  bool SuppressFetchingPanel() const;
  void SetSuppressFetchingPanel(bool suppress);

 private:
  std::shared_ptr<IChapterLoader> _loader;
  // Dropped before the loader it listens to.
  ScopedConnection _relay;
};

}  // namespace lorimend
