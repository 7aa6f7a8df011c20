/*
 * Checks that the layout bench opens the DevToolsPanel on its own node one frame after starting,
 * and that without a panel it logs a message instead. Bench activates the node once its components
 * are on it, inside the empty scene that SetUp loads.
 */
#include "devtools/harness/DevToolsPanelLayoutTestHarness.h"
#include "devtools/panel/DevToolsPanel.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

class DevToolsPanelLayoutTestHarnessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder does nothing, as the tests need just an active scene with a root to hang the
    // node on.
    SceneManager::Get().Register("layout", [](Scene&) {});
    SceneManager::Get().LoadNow("layout");
  }
  Node& Bench(bool withPanel) {
    Node& node = SceneManager::Get().Active()->Root().AddChild("DevTools", false);
    if (withPanel) node.Add<DevToolsPanel>();
    node.Add<DevToolsPanelLayoutTestHarness>();
    node.SetActive(true);
    return node;
  }

  testing::SteppedFrames frames;
  testing::LogCapture log;
};

TEST_F(DevToolsPanelLayoutTestHarnessTest, OpensThePanelBesideItOneFrameAfterStart) {
  auto& panel = *Bench(true).Get<DevToolsPanel>();
  frames.Step();
  EXPECT_FALSE(panel.IsOpen());
  frames.Step();
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_TRUE(DevToolsPanel::AnyOpen());
}

TEST_F(DevToolsPanelLayoutTestHarnessTest, WithoutAPanelItSaysSoAndOpensNothing) {
  Bench(false);
  // One frame more than an opening takes in the test above, so a late one would be noticed.
  frames.Step(3);
  EXPECT_TRUE(log.Contains("[DevToolsPanelLayoutTestHarness] No DevToolsPanel on 'DevTools': nothing to open."));
  EXPECT_FALSE(DevToolsPanel::AnyOpen());
}

}  // namespace
}  // namespace lorimend
