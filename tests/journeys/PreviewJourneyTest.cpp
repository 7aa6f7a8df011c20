// The authoring preview, opened with `--scene preview` on the fixture story's first chapter as its published tree
// holds it unpacked: it plays the chapter through to its end on its own screen.

#include "devtools/preview/StoryRuntimePlayer.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "journeys/StoryJourney.h"
#include "scenes/DevScenes.h"

#include <fmt/format.h>

#include <set>

namespace lorimend::testing {
namespace {

namespace fs = std::filesystem;

constexpr double STEP = 0.25;
constexpr double LIMIT_SECONDS = 240;

class PreviewJourney : public StoryJourney {
 protected:
  void LaunchPreview(const fs::path& chapterFolder) {
    fs::path patch = folder.Path() / "developer.json";
    WriteFile(patch, fmt::format(R"({{"developer": {{"authoringChapter": "{}"}}}})", chapterFolder.string()));
    Options options;
    options.dataDir = folder.Path();
    options.contentUrl = server.BaseUrl();
    options.settingsFile = patch;
    options.scene = PREVIEW_SCENE;
    application.emplace(options, Application::Clocking::Stepped);
    ASSERT_EQ(application->Start(), std::nullopt);
    driver.emplace(*application);
  }

  StoryRuntimePlayer* Player() const {
    return SceneManager::Get().Active()->Root().FindInChildren<StoryRuntimePlayer>(true);
  }

  // Plays until the preview ends, pressing Next whenever it can be pressed and picking the option shown with this
  // label; the scenes it played.
  std::set<int> PlayToTheEnd(std::string_view pick) {
    std::set<int> visited;
    bool started = false;
    for (double played = 0; played < LIMIT_SECONDS; played += STEP) {
      StoryRuntimePlayer* player = Player();
      if (!player) break;
      if (player->IsPlaying()) {
        started = true;
        visited.insert(player->GetCurrentSceneIndex());
      } else if (started) {
        break;
      }
      bool picked = !pick.empty() && TapItem("/Text", pick);
      if (!picked) TapItem("/NextButton/Text", "Next");
      driver->Step(STEP);
    }
    return visited;
  }

  bool Shows(std::string_view text) const {
    for (const auto& item : driver->Screen()) {
      if (item.text == text) return true;
    }
    return false;
  }

  static constexpr const char* FIRST_CHAPTER = "chapter_001";
  const fs::path published = fs::path(LORIMEND_FIXTURE_CONTENT) / "authoring" / "wexborne";
};

TEST_F(PreviewJourney, PlaysThePublishedChapterToItsEnd) {
  LaunchPreview(published / FIRST_CHAPTER);
  // Every segment of the chapter loops, and a looping segment passes its beats unseen: the scenes follow one another
  // along the list and the named ways on.
  EXPECT_EQ(PlayToTheEnd({}), (std::set<int>{0, 1, 2, 5}));
  StoryRuntimePlayer& player = *Player();
  EXPECT_FALSE(player.IsPlaying()) << DescribeScreen();
  EXPECT_EQ(player.GetCurrentSceneIndex(), 5);
  EXPECT_FALSE(fs::exists(folder.Path() / "persistent" / Preferences::FILE_NAME));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PreviewJourney, HoldsEveryLineAndTheChoiceWhereTheSegmentsDoNotLoop) {
  fs::path chapter = folder.Path() / FIRST_CHAPTER;
  fs::copy(published / FIRST_CHAPTER, chapter, fs::copy_options::recursive);
  std::string json = *Files::Read(chapter / "chapter.json");
  for (size_t at = json.find("\"isLoop\": true"); at != std::string::npos; at = json.find("\"isLoop\": true", at)) {
    json.replace(at, std::string_view("\"isLoop\": true").size(), "\"isLoop\": false");
  }
  ASSERT_TRUE(Files::WriteAtomically(chapter / "chapter.json", json));
  LaunchPreview(chapter);
  EXPECT_EQ(PlayToTheEnd("Keep it hidden"), (std::set<int>{0, 1, 3, 5}));
  StoryRuntimePlayer& player = *Player();
  EXPECT_FALSE(player.IsPlaying()) << DescribeScreen();
  EXPECT_FLOAT_EQ(player.GetVariable("courage"), 2);
  EXPECT_TRUE(Shows("Courage: 2"));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(PreviewJourney, SaysSoWhenTheChapterCannotBeRead) {
  LaunchPreview(folder.Path() / "missing");
  driver->Step(1);
  EXPECT_TRUE(Shows("No chapter to preview: name a chapter folder in developer.authoringChapter")) << DescribeScreen();
  ASSERT_NE(Player(), nullptr);
  EXPECT_FALSE(Player()->IsPlaying());
  EXPECT_TRUE(log.Contains("StoryRuntimePlayer: No StoryCreatorData assigned!"));
}

}  // namespace
}  // namespace lorimend::testing
