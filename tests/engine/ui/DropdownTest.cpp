/*
 * Drives a dropdown with simulated taps and drags, then checks where its list opens, what a point
 * hits and which choices are reported. Make builds the widget under the scene's canvas and
 * connects its two signals to vectors, so a test can tell a changed selection from a repeated one.
 * World coordinates have y pointing up: a list below the dropdown has smaller y values, and its
 * first row has the largest.
 */
#include "engine/text/Label.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/input/Raycaster.h"
#include "engine/ui/widgets/Dropdown.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

namespace lorimend {
namespace {

class DropdownTest : public testing::UiScene {
 protected:
  // The caption is a separate Label on a child node; after a choice it shows the text of the
  // selected option. Tests rely on the three options and on rows as high as the dropdown itself.
  Dropdown& Make(Rect rect) {
    Node& node = AddBox(*canvasNode, "qualityDropdown", rect);
    Node& caption = node.AddChild("caption");
    caption.Stretch();
    auto& dropdown = node.Add<Dropdown>();
    dropdown.SetCaption(caption.Add<Label>());
    dropdown.SetOptions({"Low", "Medium", "High"});
    dropdown.SelectionChanged.Connect(dropdown, [this](int index) { chosen.push_back(index); });
    dropdown.Repicked.Connect(dropdown, [this](int index) { repicked.push_back(index); });
    return dropdown;
  }
  std::vector<int> chosen;
  std::vector<int> repicked;
};

TEST_F(DropdownTest, OpensAListAboveEverythingAndChoosesFromIt) {
  Dropdown& dropdown = Make({100, 1000, 400, 80});
  AddBox(*canvasNode, "cover", {0, 0, 1080, 1000});  // drawn after the dropdown, where the list opens
  Tap({200, 1040});
  ASSERT_TRUE(dropdown.IsOpen());
  ASSERT_EQ(dropdown.List()->ChildCount(), 3u);
  // Three rows of 80 hang from the dropdown's lower edge at y 1000: row 0 starts at 920, row 1 at
  // 840 and row 2 at 760. The tap at y 880 therefore falls in row 1.
  EXPECT_EQ(dropdown.List()->Child(1).WorldRect(), (Rect{100, 840, 400, 80}));
  EXPECT_EQ(&Raycaster::Topmost({200, 880})->GetNode(), &dropdown.List()->Child(1));

  Tap({200, 880});
  EXPECT_FALSE(dropdown.IsOpen());
  EXPECT_EQ(chosen, (std::vector<int>{1}));
  EXPECT_EQ(dropdown.GetNode().FindChildPath("caption")->Get<Label>()->Text(), "Medium");
  EXPECT_EQ(Raycaster::Topmost({200, 880})->GetNode().Name(), "cover");
  EXPECT_TRUE(repicked.empty());

  // Choosing the selected option again is no change, but it is still a choice.
  Tap({200, 1040});
  Tap({200, 880});
  EXPECT_FALSE(dropdown.IsOpen());
  EXPECT_EQ(chosen, (std::vector<int>{1}));
  EXPECT_EQ(repicked, (std::vector<int>{1}));
  dropdown.SetSelected(1);
  EXPECT_EQ(repicked, (std::vector<int>{1})) << "only a row of the list re-picks";
}

TEST_F(DropdownTest, APressOutsideClosesWithoutChoosing) {
  Dropdown& dropdown = Make({100, 1000, 400, 80});
  Tap({200, 1040});
  Tap({900, 100});
  EXPECT_FALSE(dropdown.IsOpen());
  EXPECT_TRUE(chosen.empty());
  frames.Step();
  // The scene has nothing of its own at this point, so a hit here would come from something the
  // open list left behind.
  EXPECT_EQ(Raycaster::Topmost({900, 100}), nullptr);
}

TEST_F(DropdownTest, OpensUpwardsWithoutRoomBelowAndRefusesAMissingOption) {
  Dropdown& dropdown = Make({100, 50, 400, 80});
  Tap({200, 90});
  ASSERT_TRUE(dropdown.IsOpen());
  // The list needs 3 * 80 = 240 units but has just 50 below, so it starts at the dropdown's upper
  // edge, 50 + 80 = 130.
  EXPECT_EQ(dropdown.List()->WorldRect(), (Rect{100, 130, 400, 240}));

  testing::LogCapture log;
  dropdown.SetSelected(7);
  EXPECT_EQ(dropdown.Selected(), Dropdown::NO_SELECTION);
  EXPECT_TRUE(log.Contains("[Dropdown] 'canvas/qualityDropdown' has 3 options, none at 7"));
}

TEST_F(DropdownTest, ALongListScrollsInsideItsMaximumHeight) {
  Dropdown& dropdown = Make({100, 1000, 400, 80});
  dropdown.SetOptions({"a", "b", "c", "d", "e", "f", "g", "h"});
  dropdown.SetListMaxHeight(240);
  Tap({200, 1040});
  ASSERT_TRUE(dropdown.IsOpen());
  frames.Step();
  // Eight rows would need 640 units; the viewport is held to 240 and so spans y 760 to 1000.
  EXPECT_EQ(dropdown.ListViewport()->WorldRect(), (Rect{100, 760, 400, 240}));
  EXPECT_EQ(dropdown.List()->Child(0).WorldRect(), (Rect{100, 920, 400, 80}));
  // A row scrolled out of the viewport takes no tap; one dragged into it does.
  EXPECT_EQ(&Raycaster::Topmost({200, 880})->GetNode(), &dropdown.List()->Child(1));
  // The pointer is moved to y 780 before it is pressed there, then goes up 240 units with a frame
  // for each point, so the list sees a drag and not a tap.
  for (Vec2 point : {Vec2{200, 780}, Vec2{200, 900}, Vec2{200, 1020}}) {
    PointerInput::Move(Window(point));
    if (point.y == 780) PointerInput::Press(Window(point));
    frames.Step();
  }
  PointerInput::Release();
  frames.Step(30);
  EXPECT_TRUE(dropdown.IsOpen());
  EXPECT_TRUE(chosen.empty());
  // Before the drag y 800 lay in row 2, which spans 760 to 840. An index above 2 shows that the
  // rows moved, without fixing how far they went.
  Tap({200, 800});
  EXPECT_FALSE(dropdown.IsOpen());
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_GT(chosen.front(), 2);
}

}  // namespace
}  // namespace lorimend
