/*
 * Feeds pointer input into the event system and compares the events that components receive, in
 * order. Presses, moves, releases and wheel turns wait until frames.Step() handles them, so
 * several can fall into one frame. The recorders append "node.event" strings to the shared events
 * list, which a test clears when it wants to look at a later stage alone. The last two tests read
 * the touches and the pointer's place over the interface from PointerInput instead.
 */
#include "engine/ui/input/EventSystem.h"
#include "testing/UiScene.h"

namespace lorimend {
namespace {

using testing::DragRecorder;
using testing::events;
using testing::Recorder;
using Events = std::vector<std::string>;

class EventSystemTest : public testing::UiScene {
 protected:
  void Press(Vec2 world) { PointerInput::Press(Window(world)); }
  void Move(Vec2 world) { PointerInput::Move(Window(world)); }
};

TEST_F(EventSystemTest, ATapEntersPressesReleasesClicksAndLeaves) {
  AddBox(*canvasNode, "button", {100, 100, 200, 100}).Add<Recorder>();
  Tap({150, 150});
  EXPECT_EQ(events, (Events{"button.enter", "button.down", "button.up", "button.click", "button.leave"}));
}

TEST_F(EventSystemTest, ReleasingElsewhereDoesNotClick) {
  AddBox(*canvasNode, "a", {100, 100, 100, 100}).Add<Recorder>();
  AddBox(*canvasNode, "b", {300, 100, 100, 100}).Add<Recorder>();
  Press({150, 150});
  frames.Step();
  Move({350, 150});
  frames.Step();
  // The release happens over b, but a took the press and so gets the up event. Neither is clicked,
  // because press and release met different nodes. With the pointer lifted, b is left as well.
  PointerInput::Release();
  frames.Step();
  EXPECT_EQ(events, (Events{"a.enter", "a.down", "a.leave", "b.enter", "a.up", "b.leave"}));
}

// The point lies in the icon, which spans 150 to 200 on both axes. Enter goes to handlers from the
// outermost inwards and leave runs the other way, while down, up and click reach just the button,
// the nearest handler.
TEST_F(EventSystemTest, EventsGoToTheNearestHandlerUpTheTree) {
  Node& panel = AddBox(*canvasNode, "panel", {0, 0, 600, 600});
  panel.Add<Recorder>();
  Node& button = AddBox(panel, "button", {100, 100, 200, 200});
  button.Add<Recorder>();
  AddBox(button, "icon", {50, 50, 50, 50});  // hit, but handles nothing
  Tap({175, 175});
  EXPECT_EQ(events, (Events{"panel.enter", "button.enter", "button.down", "button.up", "button.click", "button.leave",
                            "panel.leave"}));
}

TEST_F(EventSystemTest, ADragPastTheThresholdTakesThePressOverAndDoesNotClick) {
  Node& list = AddBox(*canvasNode, "list", {0, 0, 600, 600});
  list.Add<DragRecorder>();
  AddBox(list, "row", {0, 100, 600, 100}).Add<Recorder>();
  Press({300, 150});
  frames.Step();
  // Half the threshold is still a press, so no drag begins. The list has already had initdrag,
  // which comes with the press and ahead of the row's down.
  Move({300, 150 + EventSystem::DRAG_THRESHOLD_UNITS / 2});
  frames.Step();
  EXPECT_EQ(events, (Events{"list.enter", "row.enter", "list.initdrag", "row.down"}));
  events.clear();
  // Once the drag begins the row gets its up without a click, and from then on the list receives
  // the movement.
  Move({300, 180});
  frames.Step();
  // Move and release share a frame, and the last drag still arrives before enddrag.
  Move({300, 190});
  PointerInput::Release();
  frames.Step();
  EXPECT_EQ(events,
            (Events{"list.begindrag", "row.up", "list.drag", "list.drag", "list.enddrag", "row.leave", "list.leave"}));
}

TEST_F(EventSystemTest, TheWheelScrollsWhatIsUnderIt) {
  Node& list = AddBox(*canvasNode, "list", {0, 0, 600, 600});
  list.Add<DragRecorder>();
  AddBox(list, "row", {0, 100, 600, 100}).Add<Recorder>();
  PointerInput::Wheel(Window({300, 150}), {0, 1});
  // At x 900 this turn is outside the list, which ends at 600, so a single scroll is recorded. The
  // first turn lands on the row and passes up to the list, as the row records no scroll.
  PointerInput::Wheel(Window({900, 150}), {0, 1});
  frames.Step();
  EXPECT_EQ(events, (Events{"list.scroll"}));
}

TEST_F(EventSystemTest, TouchesOfTheFrameCarryTheirPhase) {
  // Lists the frame's touches in the order given: those with input come first, in the order it
  // arrived, followed by held pointers as Stationary.
  auto phases = [] {
    std::vector<std::pair<int, TouchPhase>> seen;
    for (const Touch& touch : PointerInput::Touches()) seen.emplace_back(touch.pointerId, touch.phase);
    return seen;
  };
  using Seen = std::vector<std::pair<int, TouchPhase>>;
  PointerInput::Press(Window({10, 10}), 0);
  frames.Step();
  EXPECT_EQ(phases(), (Seen{{0, TouchPhase::Began}}));
  PointerInput::Press(Window({500, 500}), 1);
  frames.Step();
  EXPECT_EQ(phases(), (Seen{{1, TouchPhase::Began}, {0, TouchPhase::Stationary}}));
  PointerInput::Move(Window({20, 10}), 0);
  PointerInput::Release(1);
  frames.Step();
  EXPECT_EQ(phases(), (Seen{{0, TouchPhase::Moved}, {1, TouchPhase::Ended}}));
  ASSERT_EQ(PointerInput::Touches().size(), 2u);
  EXPECT_EQ(PointerInput::Touches()[0].position, Vec2(20, 10));
  // Press and release in the same frame give two entries for pointer 2, so neither phase is lost.
  PointerInput::Tap(Window({30, 30}), 2);
  PointerInput::Release(0);
  frames.Step();
  EXPECT_EQ(phases(), (Seen{{2, TouchPhase::Began}, {2, TouchPhase::Ended}, {0, TouchPhase::Ended}}));
  frames.Step();
  EXPECT_TRUE(phases().empty());
}

TEST_F(EventSystemTest, KnowsWhetherAPointerIsOverTheInterface) {
  AddBox(*canvasNode, "panel", {0, 0, 500, 500});
  EXPECT_FALSE(PointerInput::IsPointerOverInterface(0));  // never seen
  PointerInput::Press(Window({100, 100}), 0);
  PointerInput::Press(Window({800, 800}), 1);
  // The presses count for their pointers after this step. IsOverInterface below takes a point
  // instead, and needs no pointer there.
  frames.Step();
  EXPECT_TRUE(PointerInput::IsPointerOverInterface(0));
  EXPECT_FALSE(PointerInput::IsPointerOverInterface(1));
  EXPECT_TRUE(PointerInput::IsOverInterface(Window({499, 499})));
  EXPECT_FALSE(PointerInput::IsOverInterface(Window({501, 100})));
}

}  // namespace
}  // namespace lorimend
