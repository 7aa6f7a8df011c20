/*
 * Runs the one-time wipe against a temporary data folder and checks what it removes, what it keeps
 * and what it carries over from an older save. SetUp points Folders at the temporary folder, opens
 * the preferences there and hands them to ServicePreferences, which is how the static wipe
 * functions reach them. The flag under WIPE_DONE_KEY makes the wipe happen once: a second call
 * leaves later preferences and caches alone.
 */
#include "game/boot/FreshInstallWipe.h"

#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "services/core/ServicePreferences.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace lorimend {
namespace {

class FreshInstallWipeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    std::filesystem::create_directories(Folders::Get().Persistent());
    // Opened here and not in a constructor because the path is known only after Folders is
    // installed, and its directory has just been created.
    store.emplace(Folders::Get().Persistent() / Preferences::FILE_NAME);
    services::ServicePreferences::Use(&*store);
  }
  // ServicePreferences holds a pointer to the store, so it is reset before the fixture destroys
  // the store.
  void TearDown() override { services::ServicePreferences::Use(nullptr); }

  std::filesystem::path Cache(const std::filesystem::path& base, const char* name) {
    std::filesystem::path cache = base / name;
    std::filesystem::create_directories(cache / "story");
    testing::WriteFile(cache / "story" / "chapter.zip", "zip");
    return cache;
  }

  testing::TempFolder folder;
  // Declared after the folder, so it is destroyed first and the database is closed before its
  // folder goes.
  std::optional<Preferences> store;
};

TEST_F(FreshInstallWipeTest, AFreshInstallWritesOnlyTheFlag) {
  testing::LogCapture log;
  FreshInstallWipe::WipeOnce();

  // A second Preferences on the same file shows that the flag reached the disk and not only the
  // open store.
  Preferences reopened(Folders::Get().Persistent() / Preferences::FILE_NAME);
  EXPECT_EQ(reopened.GetInt(FreshInstallWipe::WIPE_DONE_KEY), 1);
  EXPECT_FALSE(reopened.Has(FreshInstallWipe::LEGACY_OVRIN_CHAPTER_KEY));
  EXPECT_TRUE(log.Contains("[FreshInstallWipe] first launch of this build — wiped prefs + cached content."));
}

TEST_F(FreshInstallWipeTest, TheFirstLaunchClearsEveryPreferenceAndTheOldCachesOnce) {
  std::filesystem::path caches[] = {
      Cache(Folders::Get().Temp(), "r2cache"), Cache(Folders::Get().Temp(), "r2predownload"),
      Cache(Folders::Get().Persistent(), "covercache"), Cache(Folders::Get().Persistent(), "theme_bundles")};
  std::filesystem::path kept = Cache(Folders::Get().Persistent(), "downloads");
  store->SetString("GameData", R"({"currentStoryId":"wexborne","progress":{"lastEpisode":9}})");
  store->SetInt("volume", 3);

  FreshInstallWipe::WipeOnce();

  for (const auto& cache : caches) EXPECT_FALSE(std::filesystem::exists(cache)) << cache;
  EXPECT_TRUE(std::filesystem::exists(kept));
  EXPECT_FALSE(store->Has("GameData"));
  EXPECT_FALSE(store->Has("volume"));
  EXPECT_FALSE(store->Has(FreshInstallWipe::LEGACY_OVRIN_CHAPTER_KEY)) << "a save with a story id is not the older one";

  // The next launch touches neither preferences nor folders.
  store->SetInt("volume", 4);
  std::filesystem::path later = Cache(Folders::Get().Temp(), "r2cache");
  FreshInstallWipe::WipeOnce();
  EXPECT_EQ(store->GetInt("volume"), 4);
  EXPECT_TRUE(std::filesystem::exists(later));
}

TEST_F(FreshInstallWipeTest, TheOlderSavesChapterIsCarriedWithinItsRange) {
  struct Case {
    const char* save;
    int carried;
  };
  // A lastUiState of 1 moves the chapter on by one, so 7 becomes 8, and the range is tested on the
  // result: 500 is carried, but 500 + 1 gives 0. The largest int must give 0 as well, without
  // overflowing. Chapter 1 also yields 0. A story id that isn't empty marks a newer save, whose
  // chapter is not carried.
  const Case cases[] = {
      {R"({"progress":{"lastEpisode":7,"lastUiState":1}})", 8},
      {R"({"currentStoryId":"","progress":{"lastEpisode":7}})", 7},
      {R"({"progress":{"lastEpisode":1,"lastUiState":0}})", 0},
      {R"({"progress":{}})", 0},
      {R"({"progress":{"lastEpisode":500,"lastUiState":1}})", 0},
      {R"({"progress":{"lastEpisode":500}})", 500},
      {R"({"progress":{"lastEpisode":2147483647,"lastUiState":1}})", 0},
      {R"({"currentStoryId":"wexborne","progress":{"lastEpisode":7}})", 0},
      {R"({"currentStoryId":null})", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    store->SetString("GameData", c.save);
    EXPECT_EQ(FreshInstallWipe::ReadLegacyOvrinChapterOrZero(), c.carried) << c.save;
  }
}

TEST_F(FreshInstallWipeTest, AnUnreadableOlderSaveCostsOnlyTheChapter) {
  // The JSON breaks off after the key, so parsing fails. The failure is logged and the wipe still
  // runs to its end, flag included.
  store->SetString("GameData", "{\"progress\":");
  testing::LogCapture log;
  FreshInstallWipe::WipeOnce();
  EXPECT_TRUE(log.Contains("[FreshInstallWipe] legacy save read failed, starting fresh: "));
  EXPECT_EQ(store->GetInt(FreshInstallWipe::WIPE_DONE_KEY), 1);
  EXPECT_FALSE(store->Has("GameData"));
}

}  // namespace
}  // namespace lorimend
