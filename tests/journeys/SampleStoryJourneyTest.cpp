// Lantern Row, the story that ships with the game, played through taps alone from a first launch to the end of the
// story, down each side of Dex's deal: the chapters come in the side's order, the later chapters stay on the side's
// own scenes, the two ticketed chapters are paid for from the starting tickets, and the week's mission closes.

#include "engine/core/DependencyResolver.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "journeys/StoryJourney.h"
#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lorimend::testing {
namespace {

constexpr int STARTER_TICKETS = 5;
constexpr int TICKETED_CHAPTERS = 2;
constexpr float LAST_CHAPTER = 5;
// The whole story at a tapping reader's pace, both sides and every pop-up included.
constexpr double STORY_LIMIT_SECONDS = 3600;
// Chapters 3 to 5 tell each side on scenes of its own, named after it, and meet again under the lanterns.
constexpr float FIRST_SIDED_CHAPTER = 3;
constexpr const char* SHARED_LAST_SCENE = "lanterns";

struct Side {
  const char* name;
  std::vector<std::string> picks;
  std::vector<float> chapters;
};

void PrintTo(const Side& side, std::ostream* out) { *out << side.name; }

class SampleStoryJourneyTest : public StoryJourney, public ::testing::WithParamInterface<Side> {
 protected:
  // Every chapter in the order it began, and every scene it entered.
  std::vector<float> chapters;
  std::set<std::pair<float, std::string>> scenes;

  void Record() {
    auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
    const StoryCreatorData* chapter = player ? player->Chapter().get() : nullptr;
    if (!chapter) return;
    if (chapters.empty() || chapters.back() != chapter->chapterId) chapters.push_back(chapter->chapterId);
    const int index = player->CurrentSceneIndex();
    if (index >= 0 && index < static_cast<int>(chapter->scenes.size()))
      scenes.emplace(chapter->chapterId, chapter->scenes[static_cast<size_t>(index)].id);
  }
};

TEST_P(SampleStoryJourneyTest, PlaysFromTheFirstLaunchToTheEndOfTheStory) {
  const Side& side = GetParam();
  picks = side.picks;
  playNext = true;
  UseSampleStory();
  Launch();
  ASSERT_TRUE(PlayUntil(
      [&] {
        Record();
        return OnStoryEndPanel();
      },
      STORY_LIMIT_SECONDS))
      << DescribeScreen();
  EXPECT_TRUE(picks.empty()) << "a choice never showed: " << picks.front();
  EXPECT_EQ(chapters, side.chapters);
  for (const auto& [chapter, scene] : scenes) {
    if (chapter < FIRST_SIDED_CHAPTER || scene == SHARED_LAST_SCENE) continue;
    EXPECT_TRUE(scene.starts_with(std::string(side.name) + "_")) << "chapter " << chapter << " played " << scene;
  }
  EXPECT_TRUE(log.Contains("[Mission] Complete (Complete clip)"));
  Close();

  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_EQ(game->progress.completedUpTo, LAST_CHAPTER);
  EXPECT_FALSE(game->progress.activeMission.active);
  EXPECT_EQ(game->currency.ticket, STARTER_TICKETS - TICKETED_CHAPTERS);
  for (const auto& line : log.Errors()) ADD_FAILURE() << "error logged: " << line;
}

// Each side pays stat prices where it has the points: heat down the lone side, image and power down the deal's.
Side Alone() {
  return {"alone",
          {"Fill a bowl and look sure", "Hold out your hand", "It's not for sale", "Not tonight", "Dragon Fire Noodles",
           "Keep it steady", "The Grandma thump", "Go it alone", "Carry Wex up the steps",
           "Fire-flash noodles on one flame", "Dragon Fire Noodles", "Dex Marlow, you're going down",
           "Dragon's Breath: set the wok alight", "Ask Dex for help", "Sleep for an hour",
           "Grandma's broth, with your own fire", "Trust it as it is", "Flame it at the table"},
          {1, 2, 3, 4, 5}};
}

Side Deal() {
  return {"deal",
          {"Check Grandma's notebook",
           "Tap the kettle spout",
           "Take his card",
           "Not tonight",
           "Moon Dumplings",
           "Keep it steady",
           "Cover for Wex",
           "Take the deal",
           "Look around",
           "Cook it slowly",
           "Keep his secret",
           "Fix his grip",
           "Save Grandma's stock pots",
           "Grandma's broth, for everyone",
           "Moon Dumplings",
           "This is Grandma Mei's stall",
           "Grandma's slow burn",
           "Send Dex running",
           "Read Grandma's notebook",
           "Flood-night noodles",
           "Trust it as it is",
           "Tell them her story"},
          {1, 2, 2.5f, 3, 4, 5}};
}

INSTANTIATE_TEST_SUITE_P(Fork, SampleStoryJourneyTest, ::testing::Values(Alone(), Deal()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lorimend::testing
