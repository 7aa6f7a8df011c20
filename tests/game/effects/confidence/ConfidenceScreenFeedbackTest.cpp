/*
 * Drives the screen-edge glow through a real scene with an offscreen renderer and hand-stepped
 * frames, and reads the result from its overlay image. The fixture loads an empty scene before a
 * test body runs, and tests that need a canvas hang the glow two levels below one. From there they
 * call Play, Begin and End, step past the expected moment, and compare alpha, visibility and scale
 * with the component's own settings. The generated texture is checked by its alpha formula, not by
 * reading pixels.
 */
#include "game/effects/confidence/ConfidenceScreenFeedback.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend::testing {
namespace {

constexpr int RENDER_SIDE = 64;
// Not zero, so that the overlay's order shows whether the host canvas's order was added to the
// offset.
constexpr int HOST_SORT_ORDER = 7;
constexpr int MIDDLE = ConfidenceScreenFeedback::TEXTURE_SIZE / 2;
constexpr float EDGE_WIDTH = 0.1f;

class ConfidenceScreenFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Get().Register("glow", [](Scene&) {});
    SceneManager::Get().LoadNow("glow");
  }

  Node& Root() { return SceneManager::Get().Active()->Root(); }

  // The glow sits on a grandchild of the canvas, so it has to search up through its ancestors to
  // find the host.
  ConfidenceScreenFeedback& GlowOnCanvas() {
    Node& canvas = Root().AddChild("screen");
    canvas.Stretch();
    canvas.Add<Canvas>().SetSortOrder(HOST_SORT_ORDER);
    return canvas.AddChild("managers").AddChild("tracker").Add<ConfidenceScreenFeedback>();
  }

  static float Alpha(const ConfidenceScreenFeedback& glow) { return glow.overlayImage->Alpha(); }
  static bool Shown(const ConfidenceScreenFeedback& glow) { return glow.overlayImage->GetNode().ActiveSelf(); }

  // Both members are constructed before SetUp runs, so the renderer and the frame stepper already
  // exist when the scene loads.
  OffscreenRenderer device{RENDER_SIDE, RENDER_SIDE};
  SteppedFrames frames;
};

TEST_F(ConfidenceScreenFeedbackTest, TheGeneratedFrameIsSoftAtTheEdgesAndClearInside) {
  struct Case {
    int x, y;
    float alpha;
  };
  // Taken over 255 columns, x 20 is at about 0.078 of the width and still faintly lit, while x 26
  // is at about 0.102, past EDGE_WIDTH, and fully clear. Columns 0 and 255 are both opaque, so the
  // fade is checked from two opposite sides.
  for (auto [x, y, alpha] : {Case{0, MIDDLE, 1},
                             {MIDDLE, 0, 1},
                             {255, MIDDLE, 1},
                             {5, MIDDLE, 0.836f},
                             {13, MIDDLE, 0.293f},
                             {20, MIDDLE, 0.027f},
                             {26, MIDDLE, 0},
                             {MIDDLE, MIDDLE, 0}}) {
    EXPECT_NEAR(ConfidenceScreenFeedback::GlowAlphaAt(x, y, EDGE_WIDTH), alpha, 0.005f) << x << "," << y;
  }
  ConfidenceScreenFeedback& glow = GlowOnCanvas();
  const std::shared_ptr<Sprite> sprite = glow.GetGlowSprite();
  ASSERT_TRUE(sprite);
  // A second request must return the same sprite object, not generate another texture.
  EXPECT_EQ(sprite, glow.GetGlowSprite());
  EXPECT_EQ(sprite->Name(), ConfidenceScreenFeedback::SPRITE_NAME);
  EXPECT_EQ(sprite->GetTexture()->Width(), ConfidenceScreenFeedback::TEXTURE_SIZE);
}

TEST_F(ConfidenceScreenFeedbackTest, TheOverlayFillsTheHostCanvasAboveItAndTakesNoTouch) {
  ConfidenceScreenFeedback& glow = GlowOnCanvas();
  ASSERT_TRUE(glow.overlayImage);
  // Looked up by name from the parent, so this also proves that the overlay carries OVERLAY_NAME.
  Node& overlay = *glow.overlayCanvas->GetNode().Parent()->FindChildPath(ConfidenceScreenFeedback::OVERLAY_NAME);
  EXPECT_EQ(overlay.Parent()->Name(), "screen");
  EXPECT_TRUE(glow.overlayCanvas->OverrideSorting());
  EXPECT_EQ(glow.overlayCanvas->SortOrder(), HOST_SORT_ORDER + glow.sortingOffset);
  EXPECT_EQ(glow.overlayImage->GetNode().Name(), ConfidenceScreenFeedback::IMAGE_NAME);
  EXPECT_FALSE(glow.overlayImage->RaycastTarget());
  EXPECT_FALSE(Shown(glow));
  EXPECT_EQ(glow.overlayImage->GetNode().AnchorMax(), Vec2(1, 1));
  // A second look builds nothing more.
  glow.EnsureOverlay();
  // The two children are the "managers" branch from the fixture and the one overlay.
  EXPECT_EQ(overlay.Parent()->ChildCount(), 2u);
}

TEST_F(ConfidenceScreenFeedbackTest, PlayFadesInEndsByItselfAndHides) {
  ConfidenceScreenFeedback& glow = GlowOnCanvas();
  glow.Play(true);
  EXPECT_TRUE(Shown(glow));
  EXPECT_FLOAT_EQ(glow.overlayImage->GetNode().Scale().x, glow.startScale);
  // By 0.13 s the fade-in is over. The next step reaches 0.25 s, and the last one 0.67 s, by which
  // time the image must be hidden and back at its base scale.
  frames.StepSeconds(0.13);
  EXPECT_NEAR(Alpha(glow), glow.peakAlpha, 0.001f);
  EXPECT_EQ(glow.overlayImage->GetColor().g, glow.positiveGlowColor.g);
  frames.StepSeconds(0.12);
  // Ended at 0.22 s: fading out.
  EXPECT_LT(Alpha(glow), glow.peakAlpha);
  EXPECT_TRUE(Shown(glow));
  frames.StepSeconds(0.42);
  EXPECT_FALSE(Shown(glow));
  EXPECT_FALSE(glow.IsPulsing());
  EXPECT_EQ(glow.overlayImage->GetNode().Scale(), glow.overlayBaseScale);
}

TEST_F(ConfidenceScreenFeedbackTest, BeginPulsesUntilEndAndEndAloneShowsNothing) {
  ConfidenceScreenFeedback& glow = GlowOnCanvas();
  // End without a Begin before it must not start a fade-out that would flash the image.
  glow.End();
  frames.StepSeconds(1);
  EXPECT_FALSE(Shown(glow));
  glow.Begin(false);
  // Far longer than Play's 0.22 s, to show that Begin has no time limit of its own.
  frames.StepSeconds(5);
  EXPECT_TRUE(Shown(glow));
  EXPECT_TRUE(glow.IsPulsing());
  EXPECT_EQ(glow.overlayImage->GetColor().r, glow.negativeGlowColor.r);
  EXPECT_FLOAT_EQ(Alpha(glow), glow.peakAlpha);
  glow.End();
  frames.StepSeconds(0.5);
  EXPECT_FALSE(Shown(glow));
  EXPECT_FALSE(glow.IsPulsing());
}

TEST_F(ConfidenceScreenFeedbackTest, WithoutACanvasThereIsNoGlowAndNothingFails) {
  auto& glow = Root().AddChild("alone").Add<ConfidenceScreenFeedback>();
  glow.Begin(true);
  glow.Play(false);
  glow.End();
  frames.StepSeconds(1);
  EXPECT_FALSE(glow.overlayImage);
}

TEST_F(ConfidenceScreenFeedbackTest, DestroyingTheGlowOrItsOverlayMidPulseIsClean) {
  // Both orders of destruction are run in mid-pulse. There is no expectation here: the test passes
  // if the later frames run without touching a destroyed node. Removing the canvas at the end
  // gives the second pass a fresh "screen".
  for (bool overlayFirst : {true, false}) {
    ConfidenceScreenFeedback& glow = GlowOnCanvas();
    glow.Begin(true);
    frames.StepSeconds(0.5);
    if (overlayFirst) glow.overlayCanvas->GetNode().Destroy();
    glow.GetNode().Destroy();
    frames.StepSeconds(1);
    Root().FindChildPath("screen")->Destroy();
    frames.Step();
  }
}

}  // namespace
}  // namespace lorimend::testing
