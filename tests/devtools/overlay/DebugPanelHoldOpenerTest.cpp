/*
 * Presses a pointer on a real UI area and steps simulated time to check when a long hold switches
 * on its target nodes. The fixture gives the opener three inactive targets and destroys one, so
 * each test also runs with a dead entry in the list. Results are read from the nodes' active flags
 * and from the captured log lines.
 */
#include "devtools/overlay/DebugPanelHoldOpener.h"
#include "engine/scene/Node.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

class DebugPanelHoldOpenerTest : public testing::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    Node& area = AddBox(*canvasNode, "holdArea", {100, 100, 200, 200});
    opener = &area.Add<DebugPanelHoldOpener>();
    button = &canvasNode->AddChild("devToolsButton", false);
    overlay = &canvasNode->AddChild("perfHud", false);
    gone = &canvasNode->AddChild("gone", false);
    opener->targetObjects = {button, overlay, gone};
    gone->Destroy();
    frames.Step();
  }

  void Hold(double seconds) {
    PointerInput::Press(Window(INSIDE));
    frames.StepSeconds(seconds);
  }
  // Counts matching log lines rather than active nodes, so a target activated twice would show up
  // as an extra line.
  int Activations() const {
    int count = 0;
    for (const auto& line : log.Lines()) count += line.find("[DebugPanelHoldOpener] Activated") != std::string::npos;
    return count;
  }

  static constexpr Vec2 INSIDE{200, 200};
  testing::LogCapture log;
  DebugPanelHoldOpener* opener = nullptr;
  Node* button = nullptr;
  Node* overlay = nullptr;
  Node* gone = nullptr;
};

TEST_F(DebugPanelHoldOpenerTest, AFullHoldActivatesEveryLiveTargetOnceWithALineEach) {
  Hold(15.05);
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_TRUE(overlay->ActiveSelf());
  EXPECT_TRUE(log.Contains("[DebugPanelHoldOpener] Activated 'devToolsButton' after 15s hold."));
  EXPECT_TRUE(log.Contains("[DebugPanelHoldOpener] Activated 'perfHud' after 15s hold."));
  EXPECT_EQ(Activations(), 2);

  // Held on, the press does not fire again; the targets stay as they are.
  button->SetActive(false);
  // Twenty seconds is longer than another full hold, so a timer that restarted under the same
  // press would switch the button back on.
  frames.StepSeconds(20);
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(Activations(), 2);
}

TEST_F(DebugPanelHoldOpenerTest, ReleasingEarlyOrSlidingOffStartsOver) {
  Hold(14.9);
  PointerInput::Release();
  frames.Step();
  Hold(14.9);
  PointerInput::Move(Window({500, 500}));
  // 14.9 s plus this second passes 15 s, so the hold would fire here if sliding off had not ended
  // it.
  frames.StepSeconds(1);
  PointerInput::Release();
  frames.Step();
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_EQ(Activations(), 0);
  EXPECT_FALSE(opener->IsHolding());
}

}  // namespace
}  // namespace lorimend
