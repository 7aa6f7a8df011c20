#include "engine/ui/widgets/Button.h"
#include "game/missions/MissionCompletePanel.h"
#include "game/missions/MissionStartPanel.h"
#include "game/panels/UIManager.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

// The fixture's first chapter opens a mission at 10 %, boards the ferry for 10 more, pays 50 for keeping the letter
// hidden and 10 for the crossing; the second adds 10 for the stairs and closes it in the morning: 90 %, which
// reaches the goals at 75 % (5 diamonds) and 90 % (10 and a point of courage).
constexpr float STARTER_DIAMONDS = 10;
constexpr float MISSION_DIAMONDS = 5 + 10;
constexpr float BOARDED = 20;
// The second chapter's last scene, whose morning beat closes the mission; no stat moves in it before that beat.
constexpr float CLOSING_CHAPTER = 2;
constexpr int CLOSING_SCENE = 5;
constexpr float GOAL_COURAGE = 1;
constexpr std::string_view START = "MissionStartPanel/card/content/startButton";
constexpr std::string_view DOUBLE = "MissionCompletePanel/card/content/rvGroup/rvButton";
constexpr std::string_view AD_CLOSE = "adCloseButton";
constexpr int TAP_WAIT_STEPS = 20;
constexpr double AD_WATCH_SECONDS = 4;

class MissionJourneyTest : public StoryJourney {
 protected:
  template <typename Panel>
  static bool Showing() {
    return UIManager::HasInstance() && UIManager::Instance().IsPanelActive<Panel>();
  }
  MissionState Mission() const {
    std::optional<GameData> saved = SavedGame();
    return saved ? saved->progress.activeMission : MissionState{};
  }
  // Taps the button once its pop-up has opened far enough to take taps, and nothing else meanwhile.
  bool TapOnceShown(std::string_view button) {
    for (int step = 0; step < TAP_WAIT_STEPS; ++step) {
      if (TapItem(button)) return true;
      driver->Step(STEP_SECONDS);
    }
    return false;
  }
  float Courage() const {
    std::optional<GameData> saved = SavedGame();
    return saved ? saved->characteristics.GetStat("Courage") : -1;
  }
  bool InClosingScene() const {
    std::optional<GameData> saved = SavedGame();
    return saved && saved->progress.lastEpisode == CLOSING_CHAPTER && saved->progress.lastSceneIndex == CLOSING_SCENE;
  }
  float Diamonds() const {
    std::optional<GameData> saved = SavedGame();
    return saved ? saved->currency.diamond : -1;
  }
};

TEST_F(MissionJourneyTest, AMissionCountsEachStepOnceAcrossARelaunchAndItsPayoutDoublesForAnAd) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Showing<MissionStartPanel>(); })) << DescribeScreen();
  EXPECT_TRUE(Mission().active);
  EXPECT_EQ(Mission().currentProgress, 10);
  ASSERT_TRUE(TapOnceShown(START)) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([&] { return Mission().currentProgress == BOARDED; })) << DescribeScreen();

  // Back in the harbour after a relaunch, the boarding beat comes again and counts nothing.
  Close();
  Launch();
  picks = {"Keep it hidden", "Leave it dark"};
  playNext = true;
  ASSERT_TRUE(PlayUntil([&] { return Mission().currentProgress != BOARDED; })) << DescribeScreen();
  EXPECT_EQ(Mission().currentProgress, BOARDED + 50);
  EXPECT_EQ(Mission().ledger.size(), 2u);

  ASSERT_TRUE(PlayUntil([&] { return InClosingScene(); })) << DescribeScreen();
  ASSERT_TRUE(Mission().active);
  const float courage = Courage();
  ASSERT_TRUE(PlayUntil([&] { return Showing<MissionCompletePanel>(); })) << DescribeScreen();
  EXPECT_FALSE(Mission().active);
  EXPECT_EQ(Courage(), courage + GOAL_COURAGE) << "the 90 % goal's point of courage";
  EXPECT_EQ(Chapter(), 2);
  EXPECT_EQ(Diamonds(), STARTER_DIAMONDS + MISSION_DIAMONDS);

  ASSERT_TRUE(TapOnceShown(DOUBLE)) << DescribeScreen();
  // The sandbox's advertisement pays only once it has been watched to its end.
  driver->Step(AD_WATCH_SECONDS);
  ASSERT_TRUE(TapOnceShown(AD_CLOSE)) << DescribeScreen();
  driver->Step(2);
  EXPECT_FALSE(Showing<MissionCompletePanel>());
  EXPECT_EQ(Diamonds(), STARTER_DIAMONDS + 2 * MISSION_DIAMONDS);
  EXPECT_TRUE(log.Contains("[Mission] Complete (Complete clip) — highest 90% → paid 2 tier(s), 15 gems total."));
  EXPECT_TRUE(log.Contains("rv_mission_double"));
}

}  // namespace
}  // namespace lorimend::testing
