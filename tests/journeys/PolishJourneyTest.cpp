// The interface's polish in a whole launch: a button squashes under the finger and settles when let go, and at a
// lowered display tier the frame is drawn at fewer pixels while taps still land on the buttons they are over.

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/display/RuntimeDisplayQualityController.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SettingPanel.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace lorimend::testing {
namespace {

// Drives a launched game to the story and checks its settings button in two situations: pressed
// and let go at full size, and tapped while the frame is rendered at 75 percent. Both tests go
// through ReachTheStory first, because the button has to be on the screen before its item, node or
// effect can be looked up. SettingsOpen then tells whether the tap reached its target.
constexpr std::string_view SETTINGS_BUTTON = "settingsButton";
constexpr double OPEN_LIMIT_SECONDS = 30;
constexpr double SETTLED_SECONDS = 1;

class PolishJourneyTest : public StoryJourney {
 protected:
  void ReachTheStory() { ASSERT_TRUE(ReachItem(SETTINGS_BUTTON, OPEN_LIMIT_SECONDS)) << DescribeScreen(); }
  static Vec2 Centre(const playtest::ScreenItem& item) { return {item.x + item.width / 2, item.y + item.height / 2}; }
  // A panel that is missing and one that is there but inactive both count as closed, so the check
  // works before the first opening and after a close.
  static bool SettingsOpen() {
    auto* panel = UIManager::Instance().GetActivePanel<SettingPanel>();
    return panel && panel->GetNode().ActiveInHierarchy();
  }
};

TEST_F(PolishJourneyTest, AButtonSquashesUnderTheFingerAndSettlesWhenLetGo) {
  Launch();
  ReachTheStory();
  std::optional<playtest::ScreenItem> item = Find(SETTINGS_BUTTON);
  ASSERT_TRUE(item);
  Button* button = Button::Find("settingsButton");
  ASSERT_NE(button, nullptr);
  auto* effect = button->GetNode().Get<BtnClickEffect>();
  ASSERT_NE(effect, nullptr);
  const Vec2 rest = button->GetNode().Scale();
  driver->Press(Centre(*item));
  // Twice the press duration lets the squash reach its full depth, so the scale is compared with
  // the end value and not with one midway.
  driver->Step(BtnClickEffect::PressDuration * 2);
  EXPECT_TRUE(effect->IsPressed());
  EXPECT_NEAR(button->GetNode().Scale().y, rest.y * BtnClickEffect::PressScaleY, 1e-3f);
  driver->Release();
  driver->Step(SETTLED_SECONDS);
  EXPECT_EQ(button->GetNode().Scale(), rest);
  EXPECT_TRUE(SettingsOpen());
}

TEST_F(PolishJourneyTest, ALoweredTierDrawsFewerPixelsAndTapsStillLand) {
  Launch();
  ReachTheStory();
  Renderer* renderer = Renderer::Current();
  ASSERT_NE(renderer, nullptr);
  const Vec2 output = renderer->OutputSize();
  EXPECT_EQ(renderer->RenderSize(), output);
  EXPECT_EQ(RuntimeDisplayQualityController::RunningPercent(), 100);

  RuntimeDisplayQualityController::SetOverride(OverrideMode::Force75);
  driver->Step(STEP_SECONDS);
  EXPECT_EQ(RuntimeDisplayQualityController::RunningPercent(), 75);
  // Within one pixel, so rounding and truncating both pass: an output 541 wide gives 405.75,
  // rounded to 406, and 405 is accepted too.
  EXPECT_NEAR(renderer->RenderSize().x, std::round(output.x * 0.75f), 1);
  EXPECT_NEAR(renderer->RenderSize().y, std::round(output.y * 0.75f), 1);
  EXPECT_EQ(RuntimeDisplayQualityController::RunningWidth(), static_cast<int>(renderer->RenderSize().x));

  ASSERT_TRUE(TapItem(SETTINGS_BUTTON)) << DescribeScreen();
  driver->Step(SETTLED_SECONDS);
  EXPECT_TRUE(SettingsOpen()) << DescribeScreen();
  ASSERT_TRUE(TapItem("SettingPanel/card/closeButton")) << DescribeScreen();
  driver->Step(SETTLED_SECONDS);
  EXPECT_FALSE(SettingsOpen());

  RuntimeDisplayQualityController::SetOverride(OverrideMode::Auto);
  // The full size is expected as soon as the override returns to Auto, with no step in between.
  EXPECT_EQ(renderer->RenderSize(), output);
}

}  // namespace
}  // namespace lorimend::testing
