// Inside the authoring editor: the chapter folder the developer settings name plays through the game's own episode
// player, its videos from the folder, in place of the chapter the content server holds.

#include "engine/io/Files.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "journeys/StoryJourney.h"

#include <fmt/format.h>

namespace lorimend::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* SERVED_LINE = "The last ferry to Wexborne";
constexpr const char* LOCAL_LINE = "The local ferry waits at the pier";
// Long enough for a served download started at launch to arrive and replace what plays.
constexpr double PLAY_ON_SECONDS = 6;

class LocalChapterJourney : public StoryJourney {
 protected:
  bool Shows(std::string_view text) const {
    for (const auto& item : driver->Screen()) {
      if (item.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(LocalChapterJourney, TheNamedFolderPlaysInPlaceOfTheServedChapter) {
  fs::path chapter = folder.Path() / "chapter_001";
  fs::copy(fs::path(LORIMEND_FIXTURE_CONTENT) / "authoring" / "wexborne" / "chapter_001", chapter,
           fs::copy_options::recursive);
  std::string json = *Files::Read(chapter / "chapter.json");
  json.replace(json.find(SERVED_LINE), std::string_view(SERVED_LINE).size(), LOCAL_LINE);
  ASSERT_TRUE(Files::WriteAtomically(chapter / "chapter.json", json));
  fs::path patch = folder.Path() / "developer.json";
  WriteFile(patch, fmt::format(R"({{"developer": {{"authoringChapter": "{}"}}}})", chapter.string()));
  settingsFile = patch;

  int starts = 0;
  ScopedConnection startWatch = ZB_EpisodePlayer::OnEpisodeStarted.Connect([&starts](float) { ++starts; });
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Shows(LOCAL_LINE); })) << DescribeScreen();
  EXPECT_FALSE(Shows(SERVED_LINE));
  // Later lines may scroll the first one away; the served chapter's line never comes in its place.
  Linger(PLAY_ON_SECONDS);
  EXPECT_FALSE(Shows(SERVED_LINE)) << DescribeScreen();
  // The player waited for the folder: the served chapter was never fetched, and the chapter started once.
  EXPECT_FALSE(log.Contains("[R2ChapterLoader] Chapter 1")) << "served chapter loaded";
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(log.Contains("[LocalChapterTester] Story 'wexborne' Chapter 1 → 'chapter_001' (6 scenes)"));
  // The segment plays its own clip: nothing was fetched for it.
  EXPECT_FALSE(log.Contains("[ZB_EpisodePlayer] local segment"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace lorimend::testing
