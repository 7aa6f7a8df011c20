#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/missions/MissionDisplayerPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/state/MissionState.h"
#include "testing/GameSceneFixture.h"
#include "testing/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lorimend {
namespace {

constexpr int RENDER_SIDE = 64;
// Past the chat's glide to its new foot.
constexpr float SETTLED = 1;

MissionState Mission() {
  MissionState s;
  s.active = true;
  s.missionId = "1";
  s.missionName = "The Lantern Debt";
  s.currentProgress = s.highestProgress = 10;
  for (float goal : {25.f, 50.f, 100.f}) s.rewardTiers.push_back({.goalPercent = goal, .gems = 1, .stats = {}});
  return s;
}

// The chat of the play screen, with what rests over its edges.
class GameSceneChatTest : public testing::GameSceneFixture {
 protected:
  void Build(float screenHeight) {
    LaunchGame();
    OpenGameScene(screenHeight);
  }

  // The part of the screen that the chat's messages may show in.
  Rect ChatView() const { return Find("GameCanvas/Chat/TextArea/ScrollView").WorldRect(); }

  void Settle() {
    frames.StepSeconds(SETTLED);
    Canvas::FitAll();
  }

  void ExpectClearOfTheHints(float height);
  void ExpectUnderTheMissionBar(float height);

  testing::OffscreenRenderer device{RENDER_SIDE, RENDER_SIDE};
};

// A first-time hint over the play controls never hides the newest line: while it shows, the chat ends above its
// bubble, and once it has gone the chat takes its room back.
void GameSceneChatTest::ExpectClearOfTheHints(float height) {
  Build(height);
  Settle();
  const Rect before = ChatView();
  for (std::string_view name : {"autoPlayFtue", "voiceOverFtue"}) {
    Node& hint = Find(std::string("GameCanvas/") + std::string(name));
    hint.Get<FtuePanel>()->Show();
    Settle();
    // World y grows upwards.
    EXPECT_GE(ChatView().Min().y, hint.FindChildPath("bubble")->WorldRect().Max().y) << name;
    hint.Get<FtuePanel>()->Hide();
    Settle();
    EXPECT_NEAR(ChatView().Min().y, before.Min().y, 1) << name;
  }
}

// Messages scroll up into the video, never under the mission bar: the chat's view ends at the bar's lower edge,
// with or without a mission on it.
void GameSceneChatTest::ExpectUnderTheMissionBar(float height) {
  Build(height);
  auto* bar = SceneManager::Get().FindFirst<MissionDisplayerPanel>(true);
  ASSERT_TRUE(bar);
  const MissionState mission = Mission();
  for (const MissionState* state : {&mission, static_cast<const MissionState*>(nullptr)}) {
    bar->Refresh(state);
    Settle();
    const Node& barNode = Find("GameCanvas/Chat/missionBar");
    EXPECT_NEAR(ChatView().Max().y, barNode.WorldRect().Min().y, 1) << (state ? "mission" : "none");
  }
}

TEST_F(GameSceneChatTest, TheChatEndsAtTheMissionBarNineBySixteen) { ExpectUnderTheMissionBar(960); }

TEST_F(GameSceneChatTest, TheChatEndsAtTheMissionBarNineByTwentyOne) { ExpectUnderTheMissionBar(1260); }

TEST_F(GameSceneChatTest, TheChatRisesClearOfAFirstTimeHintNineBySixteen) { ExpectClearOfTheHints(960); }

TEST_F(GameSceneChatTest, TheChatRisesClearOfAFirstTimeHintNineByTwentyOne) { ExpectClearOfTheHints(1260); }

}  // namespace
}  // namespace lorimend
