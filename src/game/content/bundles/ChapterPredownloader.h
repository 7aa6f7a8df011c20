#pragma once
// Fetches the next chapter's package in the background while the player is busy with the current one, so that
// starting it needs no fetch screen. Each loaded chapter starts, after a head start, the download of the next whole
// chapter into a stage folder, which is then extracted there on a worker thread. The bundle manager claims the result
// by version: the extracted folder, or the zip when extraction did not happen. Nothing of the stage outlives the run.
//
// Static; main thread only, apart from the stage records, the active key and its cancel token, which are locked.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ChapterPredownloader {
 public:
  static constexpr int HEAD_START_MS = 4000;

  enum class StageState : int32_t { Idle = 0, Downloading = 1, Ready = 2, Extracted = 3, Failed = 4 };

  struct StageInfo {
    std::string storyId;
    float chapterId = 0;
    StageState state = StageState::Idle;
    // The staged zip; after pre-extraction, the zip inside the extracted folder.
    std::filesystem::path zipPath;
    std::filesystem::path extractedDir;
    // The manifest entry's publishedAtUtc when the download started; claims compare it.
    std::string token;
    int64_t bytes = 0;
    float progress = 0;
    std::string error;
    double updatedUtc = 0;
  };

  // When off, no predownload starts and every claim fails.
  static bool Enabled();
  static void SetEnabled(bool enabled);

  // At the earliest start-up stage: clears the stage and follows the loader's loaded-chapter news (story id, chapter
  // id), once however often it is called.
  template <typename... Args>
  static void Boot(Signal<Args...>& chapterLoaded) {
    ClearAll();
    Follow(chapterLoaded.Connect(
        [](const std::string& storyId, float chapterId) { OnChapterLoaded(storyId, chapterId); }));
  }

  // Forgets the chapter just loaded and starts the predownload of the next whole chapter.
  static void OnChapterLoaded(const std::string& storyId, float chapterId);
  static Task<> PredownloadAsync(std::string storyId, float chapterId);

  // The extracted folder when a pre-extracted copy of exactly this token is there.
  static std::optional<std::filesystem::path> TryClaimExtracted(std::string_view storyId, float chapterId,
                                                                std::string_view expectedToken);
  // The staged zip when a valid one of exactly this token is there. A pre-extraction of it still running is
  // cancelled, so it never moves the zip away from its claimant.
  static std::optional<std::filesystem::path> TryClaimStaged(std::string_view storyId, float chapterId,
                                                             std::string_view expectedToken);
  // Forgets the stage record; its files stay.
  static void MarkConsumed(std::string_view storyId, float chapterId);
  // Stops the background download of this chapter when it is the one running.
  static void Cancel(std::string_view storyId, float chapterId);
  static void CancelActive();
  static void ClearAll();
  // At quit: cancels the download and ends the routine that waits for it, so that nothing is left half done.
  static void Stop();
  // Copies of every stage record as they are now.
  static std::vector<StageInfo> GetSnapshot();

  // ---- Stage paths.
  static std::filesystem::path StageRoot();
  static std::filesystem::path StageDir(std::string_view storyId);
  static std::filesystem::path StagedZipPath(std::string_view storyId, float chapterId);
  static std::filesystem::path ExtractedDir(std::string_view storyId, float chapterId);

  // ---- Small file helpers.
  // Opens as a zip with at least one entry.
  static bool IsValidZip(const std::filesystem::path& path);
  static void SafeDelete(const std::filesystem::path& path);
  static int64_t SafeFileSize(const std::filesystem::path& path);
  // "512 B", "3 KB", "1.5 MB", "2.25 GB".
  static std::string FormatBytes(int64_t bytes);

 private:
  static void Follow(ScopedConnection connection);
};

}  // namespace lorimend
