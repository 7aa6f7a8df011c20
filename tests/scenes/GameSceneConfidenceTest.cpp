#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/hud/MissionBarSlim.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/MissionState.h"
#include "game/stats/ConfidenceTracker.h"
#include "scenes/Style.h"
#include "testing/GameSceneFixture.h"
#include "testing/OffscreenRenderer.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

// The glow's frame is generated on the graphics device.
constexpr int RENDER_SIDE = 64;
// Past the glow's fade-in, with the fill still moving.
constexpr float FILL_STARTED = 0.3f;
constexpr float FILL_AND_FADE_DONE = 1.5f;

MissionState Mission(float progress) {
  MissionState s;
  s.active = true;
  s.missionId = "7";
  s.missionName = "The green seal";
  s.currentProgress = s.highestProgress = progress;
  for (float goal : {25.f, 50.f, 100.f}) s.rewardTiers.push_back({.goalPercent = goal, .gems = 1, .stats = {}});
  return s;
}

class GameSceneConfidenceTest : public testing::GameSceneFixture {
 protected:
  void Build(float screenHeight) {
    LaunchGame();
    OpenGameScene(screenHeight);
    missionBar = SceneManager::Get().FindFirst<MissionDisplayerPanel>(true);
    tracker = SceneManager::Get().FindFirst<ConfidenceTracker>(true);
    ASSERT_TRUE(missionBar && tracker && tracker->screenFeedback);
  }

  void ExpectMeterClear(float height);

  testing::OffscreenRenderer device{RENDER_SIDE, RENDER_SIDE};
  MissionDisplayerPanel* missionBar = nullptr;
  ConfidenceTracker* tracker = nullptr;
};

// The mission bar shares the tracker's edge glow: progress lights it while the fill moves, and it goes out after.
TEST_F(GameSceneConfidenceTest, MissionProgressGlowsAtTheScreensEdges) {
  Build(960);
  const MissionState start = Mission(40);
  missionBar->Refresh(&start);
  frames.StepSeconds(FILL_AND_FADE_DONE);
  ASSERT_FALSE(tracker->screenFeedback->IsPulsing());
  const MissionState gain = Mission(60);
  missionBar->Refresh(&gain);
  frames.StepSeconds(FILL_STARTED);
  EXPECT_TRUE(tracker->screenFeedback->IsPulsing());
  frames.StepSeconds(FILL_AND_FADE_DONE);
  EXPECT_FALSE(tracker->screenFeedback->IsPulsing());
}

// The meter overlaps neither the top bar nor the mission bar, even once a banner lifts the chat with the mission bar
// towards it; the side offer tabs stack in the room between, clear of both and of each other, and the limited offer's
// badge hangs there under the voice-over toggle.
void GameSceneConfidenceTest::ExpectMeterClear(float height) {
  Build(height);
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(1);
  const MissionState shown = Mission(40);
  missionBar->Refresh(&shown);
  frames.Step();
  Canvas::FitAll();
  const Canvas& canvas = *Find("GameCanvas").Get<Canvas>();
  const Rect meter = Find("GameCanvas/confidenceCard").WorldRect();
  const Rect top = Find("GameCanvas/TopBar").WorldRect();
  const Rect mission = missionBar->GetNode().WorldRect();
  const float lift =
      (MissionBarSlim::BannerHeightUnits(SCREEN_WIDTH, 0, canvas.ScaleFactor()) + Style::BANNER_CLEARANCE_MARGIN) *
      canvas.ScaleFactor();
  // World y grows upwards.
  EXPECT_LE(meter.Max().y, top.Min().y);
  EXPECT_GE(meter.Min().y, mission.Max().y + lift);
  const Rect reward = Find("GameCanvas/sideRVBtn").WorldRect();
  const Rect noAds = Find("GameCanvas/noAdBtn").WorldRect();
  EXPECT_LE(reward.Max().y, meter.Min().y);
  EXPECT_LE(noAds.Max().y, reward.Min().y);
  EXPECT_GE(noAds.Min().y, mission.Max().y + lift);
  const Rect voiceOver = Find("GameCanvas/TopBar/voiceOverButton").WorldRect();
  const Rect offerBadge = Find("GameCanvas/limitedTimerBadge").WorldRect();
  EXPECT_LE(offerBadge.Max().y, voiceOver.Min().y);
  EXPECT_GE(offerBadge.Min().y, mission.Max().y + lift);
}

// The meter belongs to a chapter's play: a first launch with no chapter yet shows none, nor does a chapter's end.
TEST_F(GameSceneConfidenceTest, TheMeterShowsOnlyWhileAChapterPlays) {
  Build(960);
  Node& card = Find("GameCanvas/confidenceCard");
  EXPECT_FALSE(card.ActiveInHierarchy());
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(1);
  EXPECT_TRUE(card.ActiveInHierarchy());
  ZB_EpisodePlayer::OnEpisodeEnded.Emit(1);
  EXPECT_FALSE(card.ActiveInHierarchy());
}

TEST_F(GameSceneConfidenceTest, TheMeterStaysClearOfTheBarsNineBySixteen) { ExpectMeterClear(960); }

TEST_F(GameSceneConfidenceTest, TheMeterStaysClearOfTheBarsNineByTwentyOne) { ExpectMeterClear(1260); }

}  // namespace
}  // namespace lorimend
