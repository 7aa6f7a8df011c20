/*
 * Checks how canvases scale to the screen, how they are refitted, in which order they are drawn
 * and in which units they give the safe area. The screen size belongs to the shared SceneManager,
 * so each test that depends on it sets it first. A canvas takes the size in force when it is added
 * or enabled again; those already enabled are refitted by Canvas::FitAll.
 */
#include "engine/platform/Screen.h"
#include "engine/render/Canvas.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lorimend {
namespace {

class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("canvas", [](Scene&) {});
    SceneManager::Get().LoadNow("canvas");
  }
  Node& Root() { return SceneManager::Get().Active()->Root(); }
  testing::SteppedFrames frames;
};

TEST_F(CanvasTest, FitsTheScreenFromTheReferenceSize) {
  struct Case {
    Vec2 screen;
    float match;
    float scale;
  };
  // Against 1080 x 1920, a match of 0 takes the ratio of the widths and 1 that of the heights.
  // Between them the mix is geometric: 1080 x 2400 has ratios 1 and 1.25, so 0.5 gives the root of
  // 1.25, about 1.118, not 1.125.
  for (auto [screen, match, scale] : {Case{{1080, 1920}, 0, 1},
                                      {{540, 960}, 0.5f, 0.5f},
                                      {{1080, 2400}, 0, 1},
                                      {{1080, 2400}, 1, 1.25f},
                                      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
                                      {{2160, 1920}, 0.5f, std::sqrt(2.f)}}) {
    SceneManager::Get().SetScreenSize(screen);
    Node& node = Root().AddChild("canvas");
    auto& canvas = node.Add<Canvas>();
    canvas.SetMatchWidthOrHeight(match);
    EXPECT_NEAR(canvas.ScaleFactor(), scale, 1e-4f) << screen.x << "x" << screen.y << " match " << match;
    Rect world = node.WorldRect();
    EXPECT_NEAR(world.width, screen.x, 0.01f);
    EXPECT_NEAR(world.height, screen.y, 0.01f);
    EXPECT_EQ(world.Min(), Vec2(0, 0));
    // Each case removes its canvas, and a frame runs before the next adds another under the same
    // name.
    node.Destroy();
    frames.Step();
  }
}

TEST_F(CanvasTest, RefitsWhenTheScreenChanges) {
  SceneManager::Get().SetScreenSize({1080, 1920});
  auto& canvas = Root().AddChild("canvas").Add<Canvas>();
  Node& nested = canvas.GetNode().AddChild("nested");
  auto& inner = nested.Add<Canvas>();
  // One nested a level deeper, given its canvas before its parent's; and one away while the screen changes.
  Node& middle = nested.AddChild("middle");
  auto& deepest = middle.AddChild("deepest").Add<Canvas>();
  auto& between = middle.Add<Canvas>();
  auto& away = Root().AddChild("away").Add<Canvas>();
  away.SetEnabled(false);
  SceneManager::Get().SetScreenSize({540, 960});
  Canvas::FitAll();
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  // Nested canvases report the same factor as their root. Applying 0.5 again at each level would
  // give 0.25 here and 0.125 for the next one down.
  EXPECT_FLOAT_EQ(inner.ScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(between.ScaleFactor(), 0.5f);
  EXPECT_FLOAT_EQ(deepest.ScaleFactor(), 0.5f);
  // The size is in canvas units: 540 / 0.5 is 1080 and 960 / 0.5 is 1920, so only the factor
  // changes.
  EXPECT_EQ(canvas.GetNode().Size(), Canvas::REFERENCE_SIZE);
  // Disabled while FitAll ran, it still has the factor of the 1080 x 1920 screen.
  EXPECT_FLOAT_EQ(away.ScaleFactor(), 1);
  // Back, it fits the screen as it is now; a destroyed canvas is simply no longer fitted.
  away.SetEnabled(true);
  EXPECT_FLOAT_EQ(away.ScaleFactor(), 0.5f);
  // This node is the parent of the deepest canvas, so both go; neither reference may be used after
  // the frame step.
  between.GetNode().Destroy();
  frames.Step();
  SceneManager::Get().SetScreenSize({1080, 1920});
  Canvas::FitAll();
  EXPECT_FLOAT_EQ(away.ScaleFactor(), 1);
  EXPECT_FLOAT_EQ(inner.ScaleFactor(), 1);
}

TEST_F(CanvasTest, DrawOrderFollowsSortOrderThenTreeOrder) {
  // The return type is spelled out because a plain auto would drop the reference and return a
  // copy.
  auto make = [&](Node& parent, const char* name, int order, bool overrides) -> Canvas& {
    auto& canvas = parent.AddChild(name).Add<Canvas>();
    canvas.SetSortOrder(order);
    canvas.SetOverrideSorting(overrides);
    return canvas;
  };
  Canvas& back = make(Root(), "back", 0, false);
  Canvas& front = make(Root(), "front", 10, false);
  Canvas& sameAsBack = make(Root(), "sameAsBack", 0, false);
  Canvas& popup = make(back.GetNode(), "popup", 20, true);
  make(front.GetNode(), "inline", -5, false);
  Canvas& hidden = make(Root(), "hidden", 1, false);
  hidden.GetNode().SetActive(false);
  Canvas& persistent = make(SceneManager::Get().Persistent().Root(), "persistent", 0, false);

  // Three canvases share order 0 and keep tree order, with the persistent scene after the active
  // one. The popup sorts by its own 20 because it overrides its parent. The inline canvas does
  // not, so it has no entry and its -5 moves nothing; the inactive one is left out.
  EXPECT_EQ(Canvas::InDrawOrder(), (std::vector<Canvas*>{&back, &sameAsBack, &persistent, &front, &popup}));
  EXPECT_TRUE(back.IsRoot());
  EXPECT_FALSE(popup.IsRoot());
}

TEST_F(CanvasTest, TheSafeAreaIsInCanvasUnits) {
  SceneManager::Get().SetScreenSize({540, 960});
  Screen::SetSafeArea({0, 0, 17, 44});
  auto& canvas = Root().AddChild("canvas").Add<Canvas>();
  // At a factor of 0.5 a screen pixel is two canvas units, so 17 and 44 become 34 and 88.
  EXPECT_EQ(canvas.SafeArea(), (Insets{0, 0, 34, 88}));
}

}  // namespace
}  // namespace lorimend
