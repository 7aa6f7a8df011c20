/*
 * Checks buttons, toggles, sliders and scroll views by feeding them pointer events and stepping
 * frames. Events are given in world coordinates, which the fixture helpers turn into window
 * positions, and the widgets' states, values and positions are read back after a step or, where
 * the change must be immediate, straight after the call. The scroll tests share a second fixture,
 * a 400-unit viewport over 2000-unit content, whose Fling helper imitates a finger drag.
 */
#include "engine/render/CanvasGroup.h"
#include "engine/ui/input/EventSystem.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Toggle.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

#include <cmath>

namespace lorimend {
namespace {

using testing::Box;

class WidgetTest : public testing::UiScene {
 protected:
  void Press(Vec2 world) { PointerInput::Press(Window(world)); }
  void Move(Vec2 world) { PointerInput::Move(Window(world)); }
  void Release() { PointerInput::Release(); }
};

TEST_F(WidgetTest, ButtonTintsByStateAndClicksOnlyWhileInteractable) {
  Node& node = AddBox(*canvasNode, "playNextButton", {100, 100, 200, 100});
  const Color rest = Color::Rgb(0x80FF40);
  node.Get<Box>()->SetColor(rest);
  auto& button = node.Add<Button>();
  // Four different greys, so that a tint taken from the wrong state fails the comparison.
  TintColors colors{Color::Rgb(0x111111), Color::Rgb(0x222222), Color::Rgb(0x333333), Color::Rgb(0x444444)};
  button.SetTintColors(colors);
  int clicks = 0;
  button.Clicked.Connect(button, [&] { ++clicks; });
  // A reference, so each later expectation reads the box's current colour, not a copy taken here.
  const Color& shown = node.Get<Box>()->GetColor();
  EXPECT_EQ(Button::Find("playNextButton"), &button);

  Move({150, 150});
  frames.Step();
  EXPECT_EQ(button.State(), SelectableState::Hovered);
  EXPECT_EQ(shown, rest * colors.hovered);
  Press({150, 150});
  frames.Step();
  EXPECT_EQ(shown, rest * colors.pressed);
  Release();
  frames.Step();
  EXPECT_EQ(shown, rest * colors.normal);  // a lifted finger hovers nothing
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(false);
  // No step comes between: disabling the button itself must recolour it at once, while the group's
  // change below is given a frame to reach it.
  EXPECT_EQ(shown, rest * colors.disabled);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);

  button.SetInteractable(true);
  auto& group = canvasNode->Add<CanvasGroup>();
  group.SetInteractable(false);
  frames.Step();
  EXPECT_EQ(button.State(), SelectableState::Disabled);
  Tap({150, 150});
  EXPECT_EQ(clicks, 1);
  group.SetInteractable(true);
  Tap({150, 150});
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, APressThatWandersOffLooksReleasedAndDoesNotClick) {
  auto& button = AddBox(*canvasNode, "button", {100, 100, 200, 100}).Add<Button>();
  int clicks = 0;
  button.Clicked.Connect(button, [&] { ++clicks; });
  Press({150, 150});
  // The button spans x from 100 to 300, so 500 is outside it. The press is still remembered there,
  // since coming back to 160 shows Pressed again without a new press.
  Move({500, 150});
  frames.Step();
  EXPECT_EQ(button.State(), SelectableState::Normal);
  Move({160, 150});
  frames.Step();
  EXPECT_EQ(button.State(), SelectableState::Pressed);
  Move({500, 150});
  Release();
  frames.Step();
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, ScaleTransitionSquashesWhilePressed) {
  Node& node = AddBox(*canvasNode, "button", {100, 100, 200, 100});
  node.SetScale(2);
  auto& button = node.Add<Button>();
  button.SetTransition(Transition::Scale);
  // The factor applies to the node's own scale: 2 times 0.5 gives 1 while held, and letting go
  // restores 2, not 1.
  button.SetPressedScale(0.5f);
  Press({150, 150});
  frames.Step();
  EXPECT_EQ(node.Scale(), Vec2(1, 1));
  Release();
  frames.Step();
  EXPECT_EQ(node.Scale(), Vec2(2, 2));
}

TEST_F(WidgetTest, TogglesInAGroupTakeTurns) {
  auto& group = canvasNode->Add<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int index = 0; index < 3; ++index) {
    Node& node = AddBox(*canvasNode, "toggle" + std::to_string(index), {index * 200.f, 0, 100, 100});
    auto& toggle = node.Add<Toggle>();
    toggle.SetCheckmark(node.AddChild("check"));
    toggle.SetGroup(&group);
    // The index is captured by value because the handler runs after the loop variable is gone;
    // changes outlives the taps and can be taken by reference.
    toggle.ValueChanged.Connect(toggle,
                                [&, index](bool on) { changes.push_back(std::to_string(index) + (on ? "+" : "-")); });
    toggles.push_back(&toggle);
  }
  Tap({50, 50});
  Tap({250, 50});
  // The toggle that was on reports off before the new one reports on.
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "1+"}));
  EXPECT_EQ(group.Active(), toggles[1]);
  EXPECT_FALSE(toggles[0]->GetNode().FindChildPath("check")->ActiveSelf());
  EXPECT_TRUE(toggles[1]->GetNode().FindChildPath("check")->ActiveSelf());

  Tap({250, 50});  // the one that is on stays on
  EXPECT_TRUE(toggles[1]->IsOn());
  group.SetAllowSwitchOff(true);
  Tap({250, 50});
  EXPECT_EQ(group.Active(), nullptr);
}

TEST_F(WidgetTest, SliderTakesValuesFromThePointerWithinItsRange) {
  struct Case {
    float min, max;
    bool whole;
    SliderDirection direction;
    float tapX, expected;
  };
  // The track runs from 100 to 300, so a tap at 150 is a quarter along. 162 gives 0.31, or 3.1 of
  // 10, rounded to 3. Right to left, 150 counts as 0.75, and -1 + 2 * 0.75 is 0.5. 80 is held at
  // the minimum. 298 gives 0.99, or 2.48 in the last range, rounded to 2.
  for (auto [min, max, whole, direction, tapX, expected] : {Case{0, 1, false, SliderDirection::LeftToRight, 150, 0.25f},
                                                            {0, 10, true, SliderDirection::LeftToRight, 162, 3},
                                                            {-1, 1, false, SliderDirection::RightToLeft, 150, 0.5f},
                                                            {0, 1, false, SliderDirection::LeftToRight, 80, 0},
                                                            {0.5f, 2.5f, true, SliderDirection::LeftToRight, 298, 2}}) {
    Node& node = AddBox(*canvasNode, "slider", {100, 100, 200, 40});
    Node& fill = node.AddChild("fill");
    auto& slider = node.Add<Slider>();
    slider.SetRange(min, max);
    slider.SetWholeNumbers(whole);
    slider.SetDirection(direction);
    slider.SetFill(fill);
    // Pressing outside the track still starts from the nearest end.
    Press({std::max(tapX, 100.f), 120});
    Move({tapX, 120});
    Release();
    frames.Step();
    EXPECT_FLOAT_EQ(slider.Value(), expected);
    if (direction == SliderDirection::LeftToRight) EXPECT_FLOAT_EQ(fill.AnchorMax().x, slider.NormalizedValue());
    // The next case puts its slider on the same rectangle, so this one has to be gone before the
    // next press.
    node.Destroy();
    frames.Step();
  }
}

TEST_F(WidgetTest, SliderFollowsADragAndRefusesABadRange) {
  Node& node = AddBox(*canvasNode, "slider", {100, 100, 200, 40});
  auto& slider = node.Add<Slider>();
  slider.SetRange(0, 100);
  std::vector<float> values;
  slider.ValueChanged.Connect(slider, [&](float value) { values.push_back(value); });
  Press({100, 120});
  frames.Step();
  Move({150, 120});
  frames.Step();
  Move({400, 120});
  Release();
  frames.Step();
  // The press at the left end gives 0, which the slider already holds, so nothing is reported for
  // it. 150 gives 25, and 400, past the end, is held at 100.
  EXPECT_EQ(values, (std::vector<float>{25, 100}));

  testing::LogCapture log;
  slider.SetRange(5, 1);
  EXPECT_EQ(slider.Max(), 100);
  EXPECT_TRUE(log.Contains("[Slider] 'slider' cannot range from 5 to 1"));
}

class ScrollViewTest : public WidgetTest {
 protected:
  // The content can travel LENGTH - VIEW, 1600 units, between its two ends.
  static constexpr float VIEW = 400, LENGTH = 2000;
  void SetUp() override {
    WidgetTest::SetUp();
    Node& viewport = AddBox(*canvasNode, "viewport", {100, 100, VIEW, VIEW});
    content = &viewport.AddChild("content");
    content->Place({0, 1}, {VIEW, LENGTH});  // top-pivoted, so it rests at the top
    content->Add<Box>();
    scroll = &viewport.Add<ScrollView>();
    scroll->SetContent(*content);
    frames.Step();
  }
  // Drags the content up by a distance over a few frames and lets go.
  void Fling(float distance, int frameCount = 3) {
    Vec2 at{300, 300};
    Press(at);
    frames.Step();
    for (int frame = 1; frame <= frameCount; ++frame) {
      // Each position is worked out from the starting point, so the last move lands on the full
      // distance: Fling(300) goes through 100, 200 and 300.
      Move(at + Vec2(0, distance * static_cast<float>(frame) / static_cast<float>(frameCount)));
      frames.Step();
    }
    Release();
    frames.Step();
  }
  float Top() const { return content->AnchoredPosition().y; }

  Node* content = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, InertiaDecaysAndStops) {
  // Vertical position runs from 1 at the top to 0 at the bottom.
  EXPECT_EQ(scroll->NormalizedPosition().y, 1);
  Fling(300, 10);
  float moved = Top();
  EXPECT_GT(moved, 270);  // the drag starts once the pointer is past the threshold, at the first step
  float speed = scroll->Velocity().y;
  EXPECT_GT(speed, 0);
  // The frame limit keeps a glide that never ends from hanging the test; the check after the loop
  // then fails instead.
  for (int frame = 0; frame < 600 && scroll->Velocity().y != 0; ++frame) {
    frames.Step();
    EXPECT_LT(scroll->Velocity().y, speed);
    speed = scroll->Velocity().y;
  }
  EXPECT_EQ(scroll->Velocity().y, 0);
  EXPECT_GT(Top(), moved);
  float resting = Top();
  frames.Step(10);
  EXPECT_EQ(Top(), resting);
}

TEST_F(ScrollViewTest, SpringsBackToTheEndsAndAPressStopsIt) {
  Fling(-300);  // past the top
  frames.StepSeconds(2);
  EXPECT_NEAR(Top(), 0, 0.01f);
  EXPECT_EQ(scroll->NormalizedPosition().y, 1);

  Fling(3000);  // far past the bottom
  frames.StepSeconds(3);
  EXPECT_NEAR(Top(), LENGTH - VIEW, 0.01f);
  EXPECT_EQ(scroll->NormalizedPosition().y, 0);

  // Returns to the top first, so that the fling of 200 stays within bounds and the movement left
  // is inertia, not the spring.
  scroll->SetVerticalNormalized(1);
  Fling(200);
  // Without movement here, the press below would prove nothing about stopping it.
  ASSERT_NE(scroll->Velocity().y, 0);
  Press({300, 300});
  frames.Step();
  EXPECT_EQ(scroll->Velocity().y, 0);
  float held = Top();
  frames.Step(5);
  EXPECT_EQ(Top(), held);
}

TEST_F(ScrollViewTest, TheNearestDraggableTakesTheDrag) {
  // Placed 1800 up the 2000-unit content, the slider covers world y from 300 to 400, under the
  // press at 350. Dragging to x 300 is halfway across its 400 units, and the content must not
  // follow.
  Node& node = AddBox(*content, "slider", {0, LENGTH - 200, VIEW, 100});
  auto& slider = node.Add<Slider>();
  Press({150, 350});
  frames.Step();
  Move({300, 340});
  frames.Step();
  Release();
  frames.Step();
  EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
  EXPECT_EQ(Top(), 0);
}

TEST_F(ScrollViewTest, WheelAndNormalizedPositionMoveWithinBounds) {
  PointerInput::Wheel(Window({300, 300}), {0, -2});
  frames.Step();
  EXPECT_EQ(Top(), 2 * ScrollView::DEFAULT_WHEEL_UNITS);
  // Far more than the way back, so this lands on the top end rather than beyond it.
  PointerInput::Wheel(Window({300, 300}), {0, 10});
  frames.Step();
  EXPECT_EQ(Top(), 0);

  scroll->SetVerticalNormalized(0.25f);
  // 0.25 is measured from the bottom, so three quarters of the 1600 units, 1200, lie above the
  // view.
  EXPECT_NEAR(Top(), 0.75f * (LENGTH - VIEW), 0.01f);
  EXPECT_NEAR(scroll->NormalizedPosition().y, 0.25f, 1e-4f);
  std::vector<float> seen;
  scroll->ValueChanged.Connect(*scroll, [&](Vec2 position) { seen.push_back(position.y); });
  // The handler is connected after the position was set and still hears of it: the report comes
  // with a frame, and the second frame adds none.
  frames.Step(2);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ScrollViewTest, ScrollsToTheBottomOfContentThatJustGrew) {
  content->Add<FlexLayout>(FlexDirection::Column);
  content->Add<ContentSizeFitter>(false, true);
  Node& first = content->AddChild("first");
  first.SetSize({VIEW, 300});
  frames.Step();
  EXPECT_EQ(content->Size().y, 300);
  EXPECT_EQ(scroll->NormalizedPosition().y, 0);  // short content counts as at the bottom

  Node& last = content->AddChild("last");
  last.SetSize({VIEW, 500});
  // Called without a step after the child was added, so the call itself must bring the layout up
  // to date. The height becomes 300 + 500, and the bottom lies at 800 - 400.
  scroll->ScrollToBottom();
  EXPECT_EQ(content->Size().y, 800);
  EXPECT_NEAR(Top(), 400, 0.01f);
  scroll->ScrollTo(first);
  EXPECT_NEAR(Top(), 0, 0.01f);
}

}  // namespace
}  // namespace lorimend
