/*
 * Steps a scene frame by frame through one pop-in and checks the node's scale and its group's
 * alpha in each phase. The steps add up, so the checks fall at 0.4, 0.7, 0.83 and 1.13 seconds and
 * depend on their order.
 */
#include "engine/motion/PopIn.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(PopIn, WaitsHiddenThenStretchesSquashesAndSettlesAtItsSize) {
  testing::SteppedFrames frames;
  SceneManager::Get().Register("test", [](Scene&) {});
  SceneManager::Get().LoadNow("test");
  Node& node = SceneManager::Get().Active()->Root().AddChild("bubble");
  constexpr float DELAY = 0.5f;
  PopIn(node, node).Delay(DELAY);
  const CanvasGroup& group = *node.Get<CanvasGroup>();

  frames.StepSeconds(DELAY - 0.1f);
  EXPECT_EQ(group.Alpha(), 0);
  EXPECT_LT(node.Scale().y, node.Scale().x);  // squashed while it waits

  // The total is now 0.7 seconds, 0.2 past the delay.
  frames.StepSeconds(0.3f);  // near the end of the stretch
  EXPECT_GT(node.Scale().y, 1);
  EXPECT_LT(node.Scale().x, 1);
  EXPECT_EQ(group.Alpha(), 1);

  frames.StepSeconds(0.13f);  // near the end of the squash
  EXPECT_GT(node.Scale().x, 1);
  EXPECT_LT(node.Scale().y, 1);

  frames.StepSeconds(0.3f);
  EXPECT_EQ(node.Scale(), Vec2(1, 1));
}

}  // namespace
}  // namespace lorimend
