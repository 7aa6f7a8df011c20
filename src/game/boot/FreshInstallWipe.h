#pragma once
// The first launch of this build starts from a clean slate: every preference and the content caches left by older
// builds are cleared, before the first scene loads and so before the save manager reads the save. The chapter a
// player had reached in the older single-story save is carried forward for the save manager to pick up.
// Main thread only.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace lorimend {

class FreshInstallWipe {
 public:
  FreshInstallWipe() = delete;

  static constexpr std::string_view WIPE_DONE_KEY = "fresh_start_done_v1";
  static constexpr std::string_view LEGACY_OVRIN_CHAPTER_KEY = "ovrin_legacy_chapter";
  static constexpr std::string_view SAVE_KEY = "GameData";
  static constexpr int32_t LEGACY_CHAPTER_CEILING = 500;

  // The start-up hook of the registration stage; runs once per installation.
  static void WipeOnce();
  // Records the wipe as done without wiping, for a store emptied within this run that then goes on as a first launch:
  // a wipe at the next start would delete what was played since.
  static void MarkDone();
  // The chapter to carry from the older save, or 0.
  static int32_t ReadLegacyOvrinChapterOrZero();
  // Deletes the content caches of older builds.
  static void ClearCaches();
  // Deletes a folder with everything in it; a failure is logged and the wipe goes on.
  static void DeleteDir(const std::filesystem::path& path);
};

}  // namespace lorimend
