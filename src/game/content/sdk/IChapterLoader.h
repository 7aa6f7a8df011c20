#pragma once
// What the story SDK's chapter facade needs of the game's chapter loader, which the game plugs in at start-up.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <functional>
#include <string>

namespace lorimend {

class IChapterLoader {
 public:
  using ReadyHandler = std::function<void(const std::string& storyId, float chapterId)>;

  virtual ~IChapterLoader() = default;

  // Hears of every chapter the loader loads, whoever asked for it, until the connection is dropped.
  virtual ScopedConnection ConnectChapterReady(ReadyHandler handler) = 0;
  // True once the chapter is read, built, registered and announced.
  virtual Task<bool> LoadAsync(std::string storyId, float chapterId) = 0;
  virtual void Unload(const std::string& storyId, float chapterId) = 0;
  // While set, chapter downloads show no fetching panel.
  virtual bool SuppressFetchingPanel() const = 0;
  virtual void SetSuppressFetchingPanel(bool suppress) = 0;
};

}  // namespace lorimend
