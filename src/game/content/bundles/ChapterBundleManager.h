#pragma once
// Makes sure a chapter's package is on disk and extracted into the chapter's versioned cache folder before the
// chapter loader reads it. A request for a chapter that is already being fetched joins that fetch; otherwise the
// package comes from the predownloader when it holds a copy of the same version (already extracted, or as a zip), or
// is downloaded with retries, back-off and an unlimited wait while the device is offline. The package is extracted
// on a worker thread and kept in the chapter folder, so the media cache can take single files out of it later.
// Downloads, extractions and their failures are reported to analytics.
//
// Static; main thread only, apart from the map of requests in flight, which is locked.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/content/bundles/FetchingPanelHook.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/media/R2MediaCache.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class R2CloudConfig;

class ChapterBundleManager {
 public:
  static constexpr int OUTER_ATTEMPTS = 20;
  static constexpr int DOWNLOAD_TRIES = 3;
  static constexpr int STALL_TIMEOUT_FACTOR = 4;
  static constexpr int BACKOFF_STEP_MS = 2000;
  static constexpr int BACKOFF_MAX_MS = 15000;
  static constexpr int OFFLINE_POLL_MS = 2000;
  // The share of the bar that the download fills; extraction takes the rest.
  static constexpr float DOWNLOAD_PROGRESS_SHARE = 0.85f;

  // True once ChapterRoot(storyId, chapter's id) holds the extracted package. No entry: false, with an error line.
  static Task<bool> EnsureBundleAsync(std::string storyId, std::optional<ChapterManifestEntry> chapter);
  static Task<bool> EnsureBundleAsync(std::optional<ChapterManifestEntry> chapter);

  // The package URL with its "v=" version query, or the empty string, with an error line, when it cannot be built.
  static std::string ResolveBundleUrl(std::string_view storyId, const ChapterManifestEntry& chapter,
                                      const R2CloudConfig* cfg);

  // Where the package is kept after extraction: ChapterRoot/Chapter{cid}.zip.
  static std::filesystem::path GetLocalZipPath(std::string_view storyId, float chapterId);
  static std::filesystem::path GetLocalZipPath(float chapterId);

  // Extracts Videos/{fileName} or Audio/{fileName} of the kept package to destPath; false when there is no package,
  // no such entry, a name that would leave its folder, or an error (logged).
  static bool TryRecoverFromZip(std::string_view storyId, float chapterId, R2MediaCache::LaneKind kind,
                                std::string_view fileName, const std::filesystem::path& destPath);
  static bool TryRecoverFromZip(float chapterId, R2MediaCache::LaneKind kind, std::string_view fileName,
                                const std::filesystem::path& destPath);

  // While set, downloads show and feed no fetching panel.
  static bool SuppressFetchingPanel();
  static void SetSuppressFetchingPanel(bool suppress);
  // How the fetching panel is found; without one, nothing is shown.
  static void UseFetchingPanel(FetchingPanelResolver resolver);

  // Fetch progress 0..1, on the main thread.
  static Signal<float>& OnFetchProgress();
  // The id of a chapter whose folder has just become ready.
  static Signal<float>& OnBundleReady();

  // At the earliest start-up stage: forgets every request in flight and shows the panel again.
  static void ResetForStart();
};

}  // namespace lorimend
