/*
 * Asks Raycaster::Topmost which graphic lies under a world point, for a table of small scenes.
 * Each row has a function that builds nodes under a fresh parent, a point and the name of the
 * expected node. The rows cover drawing order, rotation and scale, clipping, canvas groups, hit
 * padding, and inactive or untargeted nodes. No frame is stepped, so the answer must follow from
 * the tree as just built.
 */
#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/ui/input/HitPadding.h"
#include "engine/ui/input/Raycaster.h"
#include "testing/UiScene.h"

#include <functional>

namespace lorimend {
namespace {

using testing::Box;

class RaycastTest : public testing::UiScene {};

TEST_F(RaycastTest, FindsTheTopmostTargetUnderAPoint) {
  struct Case {
    const char* name;
    // Gets the fixture as an argument because the lambdas capture nothing and need its AddBox.
    std::function<void(RaycastTest&, Node& canvas)> build;
    // Rotation and scale work from the box's lower left corner. The 200 by 20 box at (440, 950),
    // turned by 90, covers x 420 to 440 and y 950 to 1150, so (430, 1040) hits and (600, 955)
    // misses. At scale 0 not even the corner itself is hit.
    Vec2 point;
    const char* expected;  // "" for nothing
  };
  // Hit padding is ordered left, right, bottom, top. On a box from 100 to 200, {30, 0, 0, 10}
  // extends the left edge to 70 and the top to 210, so (75, 205) hits while (205, 95) still
  // misses. A left value of -20 moves that edge to 120, and (110, 150) misses.
  const Case cases[] = {
      {"inside", [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 200, 100}); }, {150, 150}, "a"},
      {"outside", [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 200, 100}); }, {350, 150}, ""},
      {"child over parent",
       [](RaycastTest& t, Node& c) { t.AddBox(t.AddBox(c, "a", {100, 100, 200, 100}), "b", {50, 25, 50, 50}); },
       {175, 150},
       "b"},
      {"parent around child",
       [](RaycastTest& t, Node& c) { t.AddBox(t.AddBox(c, "a", {100, 100, 200, 100}), "b", {50, 25, 50, 50}); },
       {110, 110},
       "a"},
      {"later sibling over earlier",
       [](RaycastTest& t, Node& c) {
         t.AddBox(c, "a", {100, 100, 200, 100});
         t.AddBox(c, "b", {150, 100, 200, 100});
       },
       {200, 150},
       "b"},
      {"rotated upright, along its new length",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {440, 950, 200, 20}).SetRotation(90); },
       {430, 1040},
       "a"},
      {"rotated upright, along its old length",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {440, 950, 200, 20}).SetRotation(90); },
       {600, 955},
       ""},
      {"scaled up",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).SetScale(2); },
       {290, 290},
       "a"},
      {"scaled to nothing",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).SetScale(0); },
       {100, 100},
       ""},
      {"clipped away",
       [](RaycastTest& t, Node& c) {
         Node& clip = c.AddChild("clip");
         // The clip covers 100 to 200 on both axes while the box runs on to x 400, so x 250 is
         // inside the box but cut off, and x 150 in the next case remains.
         clip.Place({0, 0}, {100, 100}, {100, 100});
         clip.Add<ClipRect>();
         t.AddBox(clip, "a", {0, 0, 300, 100});
       },
       {250, 150},
       ""},
      {"inside the clip",
       [](RaycastTest& t, Node& c) {
         Node& clip = c.AddChild("clip");
         clip.Place({0, 0}, {100, 100}, {100, 100});
         clip.Add<ClipRect>();
         t.AddBox(clip, "a", {0, 0, 300, 100});
       },
       {150, 150},
       "a"},
      {"group lets raycasts through to what is below",
       [](RaycastTest& t, Node& c) {
         t.AddBox(c, "below", {100, 100, 200, 100});
         Node& above = t.AddBox(c, "above", {100, 100, 200, 100});
         // The setting reaches down the tree: the point (120, 120) is also inside "inner", which
         // must let it through along with its parent.
         above.Add<CanvasGroup>().SetBlocksRaycasts(false);
         t.AddBox(above, "inner", {0, 0, 50, 50});
       },
       {120, 120},
       "below"},
      {"hit padding reaches past the edges it names",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).Add<HitPadding>(Insets{30, 0, 0, 10}); },
       {75, 205},
       "a"},
      {"hit padding leaves the other edges",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).Add<HitPadding>(Insets{30, 0, 0, 10}); },
       {205, 95},
       ""},
      {"negative hit padding pulls the edge in",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).Add<HitPadding>(Insets{-20, 0, 0, 0}); },
       {110, 150},
       ""},
      {"inactive",
       [](RaycastTest& t, Node& c) { t.AddBox(c, "a", {100, 100, 100, 100}).SetActive(false); },
       {150, 150},
       ""},
      {"not a raycast target, so what is below",
       [](RaycastTest& t, Node& c) {
         t.AddBox(c, "below", {100, 100, 100, 100});
         // The later sibling would win here, but a graphic that is no raycast target is passed
         // over and does not block what lies beneath.
         t.AddBox(c, "glass", {100, 100, 100, 100}).Get<Box>()->SetRaycastTarget(false);
       },
       {150, 150},
       "below"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Node& canvas = canvasNode->AddChild("case");
    canvas.Stretch();
    test.build(*this, canvas);
    Graphic* hit = Raycaster::Topmost(test.point);
    // A null result becomes "", the table's mark for no hit.
    EXPECT_EQ(hit ? hit->GetNode().Name() : "", test.expected);
    // Switched off so that this case's boxes cannot be hit in the next one, which uses the same
    // area of the canvas.
    canvas.SetActive(false);
  }
}

}  // namespace
}  // namespace lorimend
