/*
 * Runs a ToggleButton on a node of a real scene, taps it by emitting its button's Clicked signal
 * and moves its scale animation forward on stepped time. The fixture records each OnToggleChanged
 * value in announced, so a test can tell a silent change from an announced one.
 */
#include "game/panels/settings/ToggleButton.h"

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorimend {
namespace {

class ToggleButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("toggles", [](Scene&) {});
    SceneManager::Get().LoadNow("toggles");
    // The node stays inactive until the button, the toggle and both of its objects are in place.
    node = &SceneManager::Get().Active()->Root().AddChild("toggle", false);
    // With a scale of 2, a punch that returned to a fixed 1 would fail.
    node->SetScale(2);
    button = &node->Add<Button>();
    toggle = &node->Add<ToggleButton>();
    toggle->onObject = &node->AddChild("on");
    toggle->offObject = &node->AddChild("off");
    node->SetActive(true);
    toggle->OnToggleChanged.Connect(*toggle, [this](bool on) { announced.push_back(on); });
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // False also when both objects are active or neither is.
  bool ShowsOn() const { return toggle->onObject->ActiveSelf() && !toggle->offObject->ActiveSelf(); }

  testing::SteppedFrames frames;
  Node* node = nullptr;
  Button* button = nullptr;
  ToggleButton* toggle = nullptr;
  std::vector<bool> announced;
};

TEST_F(ToggleButtonTest, SettingTheStateShowsItWithoutAWord) {
  EXPECT_FALSE(ShowsOn());
  toggle->SetToggle(true);
  EXPECT_TRUE(toggle->GetState());
  EXPECT_TRUE(ShowsOn());
  EXPECT_TRUE(announced.empty());
}

TEST_F(ToggleButtonTest, ATapFlipsAnnouncesAndPunchesBackToItsOwnScale) {
  button->Clicked.Emit();
  EXPECT_TRUE(ShowsOn());
  frames.StepSeconds(ToggleButton::PUNCH_UP_SECONDS);
  EXPECT_GT(node->Scale().x, 2);
  frames.StepSeconds(ToggleButton::PUNCH_DOWN_SECONDS + 0.1);
  EXPECT_EQ(node->Scale(), Vec2(2, 2));
  button->Clicked.Emit();
  // Both taps are announced with the new state, in order.
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ShowsOn());
}

TEST_F(ToggleButtonTest, HidingMidPunchRestoresTheScale) {
  button->Clicked.Emit();
  // Halfway up, the scale is between its own value and the peak, so hiding has something to undo.
  frames.StepSeconds(ToggleButton::PUNCH_UP_SECONDS / 2);
  node->SetActive(false);
  EXPECT_EQ(node->Scale(), Vec2(2, 2));
  node->SetActive(true);
  // No leftover of the interrupted punch may move the scale after the node returns.
  frames.StepSeconds(ToggleButton::PUNCH_DOWN_SECONDS);
  EXPECT_EQ(node->Scale(), Vec2(2, 2));
}

}  // namespace
}  // namespace lorimend
