#pragma once
// Each story's manifest, fetched once per story and kept in memory: concurrent callers share one fetch, and the
// cache answers which chapters exist. Stories are keyed by their trimmed id, ignoring letter case. A failed fetch
// leaves the cache as it was and is tried afresh by the next call. Main thread only; only the map of fetches in
// flight is locked, as it is looked up, filled and emptied around waits.

#include "engine/core/Task.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/StoryPathRouter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class R2ManifestRouter {
 public:
  // True once the story's manifest is in memory, fetched now or earlier. A forced refresh always fetches, and
  // replaces the cached manifest only when it succeeds.
  static Task<bool> EnsureLoadedAsync(std::string storyId, bool forceRefresh = false);
  // The same for the active story; false, with an error line, when none is set.
  static Task<bool> EnsureActiveLoadedAsync(bool forceRefresh = false);

  static std::shared_ptr<const MasterManifest> GetManifest(std::string_view storyId);
  static bool IsLoadedFor(std::string_view storyId);
  // The first entry, in the manifest's order, whose id equals this one exactly.
  static std::optional<ChapterManifestEntry> GetChapter(std::string_view storyId, float chapterId);
  static bool Has(std::string_view storyId, float chapterId);
  // The content version the story's last fetch used.
  static std::optional<std::string> ResolvedContentVersion(std::string_view storyId);
  static std::optional<StoryPathRouter> GetRouter(std::string_view storyId);
  // Forgets the story (a fetch in flight still completes for those already waiting on it).
  static void Reset(std::string_view storyId);
  // Forgets every story; also at the start of the process.
  static void ResetAll();

  // ---- The active story (LibraryRouter): none, false or nothing without one.
  static std::shared_ptr<const MasterManifest> Current();
  static bool IsLoaded();
  static std::optional<ChapterManifestEntry> GetChapter(float chapterId);
  static void Reset();
};

}  // namespace lorimend
