// The scene effects in a whole launch: the layer wakes for the bursts of taps and for the chapter-end celebration,
// and draws nothing once the last of them has faded.

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/effects/particles/LevelEndFxSequence.h"
#include "game/effects/particles/ScreenFxCameraSync.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

namespace lorimend::testing {
namespace {

// Longer than the celebration and the last tap's burst.
constexpr double FADED_SECONDS = 5;

class SceneFxJourneyTest : public StoryJourney {
 protected:
  // The game scene's, once it is loaded.
  static ScreenFxCameraSync* Layer() { return SceneManager::Get().FindFirst<ScreenFxCameraSync>(true); }
  static bool Celebrating() {
    auto* sequence = SceneManager::Get().FindFirst<LevelEndFxSequence>(true);
    if (!sequence) return false;
    const Node& node = sequence->GetNode();
    for (size_t index = 0; index < node.ChildCount(); ++index) {
      if (node.Child(index).ActiveInHierarchy()) return true;
    }
    return false;
  }
};

TEST_F(SceneFxJourneyTest, TheLayerWakesForTheChapterEndAndGoesIdleOnceItHasFaded) {
  Launch();
  bool celebrated = false;
  ASSERT_TRUE(PlayUntil([&] {
    celebrated = celebrated || (Celebrating() && Layer() && Layer()->IsRendering());
    return OnEndPanel();
  })) << DescribeScreen();
  EXPECT_TRUE(celebrated) << "the chapter ends with its celebration on the layer";
  Linger(FADED_SECONDS);
  EXPECT_FALSE(Celebrating());
  ASSERT_NE(Layer(), nullptr);
  EXPECT_FALSE(Layer()->IsRendering());
}

}  // namespace
}  // namespace lorimend::testing
