/*
 * Empties the preference store and the old cache folders unless the done flag is already set.
 * WipeOnce reads the older save, deletes everything, then writes the carried chapter and the flag
 * into the emptied store. A save that cannot be parsed, a folder that cannot be deleted or a flag
 * that cannot be committed is logged, and the run goes on.
 */
#include "game/boot/FreshInstallWipe.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "services/core/ServicePreferences.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace lorimend {
namespace {

constexpr int WIPE_DONE = 1;
constexpr int32_t FIRST_CARRIED_CHAPTER = 2;

// The older release's save, as far as the carried chapter needs it.
struct LegacyOvrinProgress {
  int32_t lastEpisode = 1;
  // 0 in a scene, 1 on the chapter-end panel.
  int32_t lastUiState = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("lastEpisode", lastEpisode);
    v("lastUiState", lastUiState);
  }
};

// Without progress there is nothing to carry; an absent or empty currentStoryId marks the older
// form.
struct LegacyOvrinSave {
  std::optional<std::string> currentStoryId;
  std::optional<LegacyOvrinProgress> progress;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("currentStoryId", currentStoryId);
    v("progress", progress);
  }
};

}  // namespace

void FreshInstallWipe::WipeOnce() {
  Preferences& store = services::ServicePreferences::Get();
  if (store.GetInt(WIPE_DONE_KEY) == WIPE_DONE) return;
  // Must come before DeleteAll, which also removes the save read here.
  int32_t chapter = ReadLegacyOvrinChapterOrZero();
  store.DeleteAll();
  ClearCaches();
  if (chapter > 1) store.SetInt(LEGACY_OVRIN_CHAPTER_KEY, chapter);
  // Comes after DeleteAll, which would erase the flag, and after the carried chapter, so that one
  // flush commits both.
  MarkDone();
  if (chapter < FIRST_CARRIED_CHAPTER) {
    Log::Info("[FreshInstallWipe] first launch of this build — wiped prefs + cached content.");
  } else {
    Log::Info(
        "[FreshInstallWipe] first launch of this build — wiped prefs + cached content, carrying ProjectOVRIN "
        "chapter {} forward.",
        chapter);
  }
}

void FreshInstallWipe::MarkDone() {
  Preferences& store = services::ServicePreferences::Get();
  store.SetInt(WIPE_DONE_KEY, WIPE_DONE);
  if (!store.Flush()) Log::Error("[FreshInstallWipe] could not commit the wipe-done flag.");
}

int32_t FreshInstallWipe::ReadLegacyOvrinChapterOrZero() {
  Preferences& store = services::ServicePreferences::Get();
  if (!store.Has(SAVE_KEY)) return 0;
  std::string text = store.GetString(SAVE_KEY);
  if (text.empty()) return 0;
  std::string error;
  std::optional<LegacyOvrinSave> save = ParseJson<LegacyOvrinSave>(text, &error);
  if (!save) {
    Log::Warning("[FreshInstallWipe] legacy save read failed, starting fresh: {}", error);
    return 0;
  }
  // Only a save written before stories had ids is the older release's.
  if (!save->progress || (save->currentStoryId && !save->currentStoryId->empty())) return 0;
  // The chapter-end panel means that chapter is done: lastEpisode 4 with lastUiState 1 gives 5.
  // The 64-bit sum cannot overflow, even for the largest lastEpisode.
  int64_t chapter = int64_t{save->progress->lastEpisode} + (save->progress->lastUiState > 0 ? 1 : 0);
  // A result of 1, or of 501 from chapter 500 plus the panel, becomes 0 and nothing is carried.
  return chapter >= FIRST_CARRIED_CHAPTER && chapter <= LEGACY_CHAPTER_CEILING ? static_cast<int32_t>(chapter) : 0;
}

void FreshInstallWipe::ClearCaches() {
  const Folders& folders = Folders::Get();
  DeleteDir(folders.Temp() / "r2cache");
  DeleteDir(folders.Temp() / "r2predownload");
  DeleteDir(folders.Persistent() / "covercache");
  DeleteDir(folders.Persistent() / "theme_bundles");
}

void FreshInstallWipe::DeleteDir(const std::filesystem::path& path) {
  std::error_code error;
  // This overload reports file errors instead of throwing, and a folder that does not exist is not
  // an error.
  std::filesystem::remove_all(path, error);
  if (error) Log::Warning("[FreshInstallWipe] could not delete {}: {}", path.string(), error.message());
}

}  // namespace lorimend
