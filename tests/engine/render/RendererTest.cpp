/*
 * Builds small scenes from nodes and images, has the renderer draw them, and checks chosen pixels,
 * submitted batches and frame counters against values worked out by hand. Layout is in canvas
 * units with y up, 1080 by 1920 for the canvas, and one pixel of the fixture's usual window spans
 * 4 units. Shot() returns a picture even from a headless renderer, while frames.Step() runs a
 * scene frame, carries out waiting destructions and, in a shown window, draws when something
 * changed. Tests that loop over cases clear their nodes or reload the scene before the next case,
 * so one picture cannot colour another.
 */
#include "DrawingFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/EdgeFade.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureImage.h"
#include "testing/LogCapture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace lorimend {
namespace {

using testing::SameColor;

const Color RED = Color::Rgb(0xE03030);
const Color BLUE = Color::Rgb(0x3050E0);
const Color GREEN = Color::Rgb(0x30C040);
// Pixels that nothing covers read as this colour, so a comparison with INK states that nothing was
// drawn there.
const Color INK = Renderer::CLEAR_COLOR;

class RendererTest : public testing::DrawingFixture {
 protected:
  // The returned reference belongs to the node, so it must not be used once a frame has carried
  // out the node's Destroy().
  Image& Box(Node& parent, Rect rect, Color color, const std::string& name = "box") {
    auto& image = Place(parent, name, rect).Add<Image>();
    image.SetColor(color);
    return image;
  }
};

// 30 x 30 pixels: green corners, red edges and a blue middle, each 10 pixels wide.
std::shared_ptr<Sprite> NineSliceSprite() {
  Bitmap bitmap(30, 30);
  // Integer division gives the cell: x from 0 to 9 is column 0, 10 to 19 column 1, 20 to 29 column
  // 2. A pixel in the middle column or the middle row but not in both is an edge; in neither, it
  // is a corner.
  bitmap.Fill([](int x, int y) {
    int column = x / 10, row = y / 10;
    if (column == 1 && row == 1) return BLUE;
    return column != 1 && row != 1 ? GREEN : RED;
  });
  // 25 pixels a unit draw each border 40 canvas units, 10 screen pixels, wide.
  Sprite::Options options;
  options.pixelsPerUnit = 25;
  // The border is in bitmap pixels, so the slices fall exactly on the colour changes.
  options.border = {10, 10, 10, 10};
  return Sprite::FromBitmap(bitmap, options);
}

TEST_F(RendererTest, DrawsColoursAndSpritesTheRightWayUp) {
  Box(*canvasNode, {0, 0, 400, 400}, RED);
  // LORIMEND_TEST_DATA must be set before the tests run, since it names the folder that holds the
  // picture.
  auto sprite = Sprite::Load(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/quadrants.png", {});
  ASSERT_TRUE(sprite);
  // The picture spans x 400 to 1040 and y 1000 to 1320, so its quadrants meet at (720, 1160) and
  // the four points sampled at the end fall one in each.
  auto& picture = Place(*canvasNode, "picture", {400, 1000, 640, 320}).Add<Image>();
  picture.SetSprite(sprite);

  EXPECT_EQ(Renderer::Current(), renderer.get());
  EXPECT_EQ(Window::Current(), window.get());
  Bitmap shot = Shot();
  ASSERT_EQ(shot.Width(), WIDTH);
  ASSERT_EQ(shot.Height(), HEIGHT);
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 200}), RED));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 200}), INK));
  // A shot drawn upside down would put the red box at y 1520 to 1920 and turn this point red.
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 1800}), INK));
  // The file's top left is yellow, top right green, bottom left red and bottom right black.
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 1240}), Color::Rgb(0xFFFF00)));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {960, 1240}), Color::Rgb(0x00FF00)));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 1080}), Color::Rgb(0xFF0000)));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {960, 1080}), Color::Rgb(0x000000)));
}

TEST_F(RendererTest, SimpleImagesShowAPartOfTheirSpriteOrKeepItsAspect) {
  auto sprite = Sprite::Load(std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/quadrants.png", {});
  ASSERT_TRUE(sprite);
  auto& part = Place(*canvasNode, "part", {0, 0, 400, 400}).Add<Image>();
  part.SetSprite(sprite);
  part.SetUvRect({0.5f, 0.5f, 0.5f, 0.5f});  // the top right quarter
  auto& fitted = Place(*canvasNode, "fitted", {0, 1000, 400, 400}).Add<Image>();
  fitted.SetSprite(sprite);
  fitted.SetPreserveAspect(true);  // 2:1, so 400 x 200 in the middle

  auto& texture = Place(*canvasNode, "texture", {600, 0, 400, 400}).Add<TextureImage>();
  texture.SetTexture(sprite->GetTexture());
  texture.SetUvRect({0, 0.5f, 0.5f, 0.5f});  // the top left quarter

  Bitmap shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {800, 200}), Color::Rgb(0xFFFF00)));
  // Points near two corners and in the middle are all green only if the one quarter is stretched
  // over the whole box; the full sprite would show red at (40, 40).
  for (Vec2 point : {Vec2{40, 40}, Vec2{360, 360}, Vec2{200, 200}}) {
    EXPECT_TRUE(SameColor(CanvasPixel(shot, point), Color::Rgb(0x00FF00))) << point.x << "," << point.y;
  }
  // The fitted picture covers y 1100 to 1300, so 1060 and 1340 fall in the empty strips below and
  // above it.
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 1060}), INK));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {60, 1140}), Color::Rgb(0xFF0000)));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {340, 1260}), Color::Rgb(0x00FF00)));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 1340}), INK));
}

TEST_F(RendererTest, ConsecutiveDrawsOfOneTextureGoInOneBatch) {
  auto sprite = NineSliceSprite();
  ASSERT_TRUE(sprite);
  for (int index = 0; index < 3; ++index) Box(*canvasNode, {index * 100.f, 0, 80, 80}, RED, "plain");
  for (int index = 0; index < 2; ++index) {
    Box(*canvasNode, {index * 100.f, 200, 80, 80}, Color::White(), "sprite").SetSprite(sprite);
  }
  // This box has no texture, like the first three, but the sprites drawn in between keep it from
  // joining their batch: merging across them would change the drawing order. Hence three batches,
  // not two.
  Box(*canvasNode, {0, 400, 80, 80}, BLUE, "plainAgain");
  Shot();
  const auto& batches = renderer->LastDrawList().Batches();
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].texture, nullptr);
  // A box is one quad of two triangles, 6 indices, so three plain boxes give 18 and the two
  // sprites 12.
  EXPECT_EQ(batches[0].indexCount, 3 * 6);
  EXPECT_EQ(batches[1].texture, sprite->GetTexture().get());
  EXPECT_EQ(batches[1].indexCount, 2 * 6);
}

TEST_F(RendererTest, CanvasesDrawInSortOrderAndAnOverridingNestedOneWaitsForItsTurn) {
  // The back canvas holds an inline nested canvas and a popup that sorts above the front one.
  Box(*canvasNode, {0, 0, 600, 600}, RED);
  Node& inlineNode = Place(*canvasNode, "inline", {0, 0, 1080, 1920});
  // Without SetOverrideSorting the 50 has no effect: this canvas draws in its parent's turn and so
  // goes under the front canvas of order 1.
  inlineNode.Add<Canvas>().SetSortOrder(50);
  Box(inlineNode, {0, 0, 200, 200}, Color::White());
  Node& popup = Place(*canvasNode, "popup", {0, 0, 1080, 1920});
  auto& popupCanvas = popup.Add<Canvas>();
  popupCanvas.SetOverrideSorting(true);
  // The override gives this nested canvas a turn of its own, and 5 comes after the front canvas's
  // 1.
  popupCanvas.SetSortOrder(5);
  Box(popup, {400, 400, 400, 400}, BLUE);
  Node& front = SceneManager::Get().Active()->Root().AddChild("front");
  front.Add<Canvas>().SetSortOrder(1);
  Box(front, {100, 100, 500, 500}, GREEN);

  Bitmap shot = Shot();
  // The front canvas's box starts at (100, 100), so (50, 50) and (580, 50) show the back canvas
  // alone: the inline box over red, then plain red.
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {50, 50}), Color::White()));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {150, 150}), GREEN));  // the inline canvas went under the front one
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {580, 50}), RED));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {500, 500}), BLUE));  // the popup went over it
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {700, 700}), BLUE));
}

TEST_F(RendererTest, AClipRectCutsItsSubtreeAndSkipsWhatLiesOutside) {
  // The clip lets through x and y from 200 to 600. Of the points checked, (400, 400) is inside it,
  // (100, 400) is left of it and (400, 700) is above it.
  Node& clip = Place(*canvasNode, "clip", {200, 200, 400, 400});
  clip.Add<ClipRect>();
  Box(clip, {-200, -200, 800, 800}, BLUE, "inside");
  Box(clip, {1000, 1000, 100, 100}, GREEN, "outside");

  Bitmap shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {400, 400}), BLUE));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {100, 400}), INK));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {400, 700}), INK));
  // Only the one quad that shows was submitted.
  EXPECT_EQ(renderer->LastDrawList().Vertices().size(), 4u);
  // Input asks the same question of a point in window pixels, y up.
  Node& inside = *clip.FindChildPath("inside");
  // At 4 units a pixel, window point (100, 100) is canvas point (400, 400), inside the clip, while
  // (20, 100) is (80, 400), left of its edge at 200.
  EXPECT_TRUE(ClipRect::Shows(inside, {100, 100}));
  EXPECT_FALSE(ClipRect::Shows(inside, {20, 100}));
}

TEST_F(RendererTest, AnEdgeFadeMeltsItsSubtreeOutAcrossItsBand) {
  // One white quad runs through the band at the top of the area; a second lies wholly past the area's top.
  Node& area = Place(*canvasNode, "area", {0, 0, 400, 1600});
  // The band runs from y 1200 to the area's top at 1600, and opacity falls in a straight line
  // across it: (1600 - y) / 400.
  area.Add<EdgeFade>().SetTop(400);
  Box(area, {0, 0, 400, 1600}, Color::White(), "column");
  Box(area, {0, 1700, 400, 100}, Color::White(), "beyond");

  Bitmap shot = Shot();
  // Sampled at pixel centres, two units above the point asked for.
  constexpr float RAMP_TOLERANCE = 5 / 255.f;
  struct Case {
    float y, shown;
  };
  // The row asked for at 1300 is sampled at 1302, which gives 298 / 400 = 0.745. The one at 1196
  // is sampled at 1198, just under the band, and still shows fully.
  for (auto [y, shown] : {Case{600, 1}, {1196, 1}, {1300, 0.745f}, {1400, 0.495f}, {1500, 0.245f}, {1750, 0}}) {
    EXPECT_TRUE(
        SameColor(CanvasPixel(shot, {200, y}), testing::Over(Color::White().WithAlpha(shown), INK), RAMP_TOLERANCE))
        << y;
  }
}

TEST_F(RendererTest, APictureShownAtItsOwnSizeKeepsEveryColumnAndRow) {
  // Each column and each row has its own shade, so a pixel drawn twice or left out shows as a step that repeats or
  // skips a shade.
  constexpr int SIDE = 40;
  // The highest shade is 39 * 6 = 234, so no channel runs past 255. Red follows the column and
  // green the row, which lets one picture test both directions.
  constexpr int SHADE_STEP = 6;
  constexpr float CHANNEL = 255;
  Bitmap bitmap(SIDE, SIDE);
  bitmap.Fill([](int x, int y) {
    return Color{static_cast<float>(x * SHADE_STEP) / CHANNEL, static_cast<float>(y * SHADE_STEP) / CHANNEL, 0.5f, 1};
  });
  Sprite::Options options;
  options.pixelsPerUnit = 1 / UNITS_PER_PIXEL;
  // 40 pixels at 4 units make 160 units, and 400 / 4 = 100 puts the left and bottom edges on pixel
  // boundaries. Off a boundary, bitmap pixels would no longer match screen pixels one to one.
  constexpr float LEFT = 400, BOTTOM = 400, SIDE_UNITS = SIDE * UNITS_PER_PIXEL;
  auto& picture = Place(*canvasNode, "picture", {LEFT, BOTTOM, SIDE_UNITS, SIDE_UNITS}).Add<Image>();
  picture.SetSprite(Sprite::FromBitmap(bitmap, options));

  Bitmap shot = Shot();
  // The half puts the sample in the middle of a pixel: pixel 0 gives 2 units and pixel 1 gives 6.
  // A sample on an edge could read either neighbour.
  auto centre = [](int pixel) { return (static_cast<float>(pixel) + 0.5f) * UNITS_PER_PIXEL; };
  for (int pixel = 1; pixel < SIDE; ++pixel) {
    const float middle = BOTTOM + SIDE_UNITS / 2;
    const float across =
        CanvasPixel(shot, {LEFT + centre(pixel), middle}).r - CanvasPixel(shot, {LEFT + centre(pixel - 1), middle}).r;
    // Neighbouring columns differ by 6 levels when they match one to one. A repeated column gives
    // 0 and a skipped one 12, both outside the tolerance of 1 that is left for rounding.
    EXPECT_NEAR(across * CHANNEL, SHADE_STEP, 1) << "column " << pixel;
    const float centreX = LEFT + SIDE_UNITS / 2;
    const float up = CanvasPixel(shot, {centreX, BOTTOM + centre(pixel)}).g -
                     CanvasPixel(shot, {centreX, BOTTOM + centre(pixel - 1)}).g;
    // The sign is dropped because this test does not care whether shades grow up or down the
    // screen, just that the steps are even.
    EXPECT_NEAR(std::abs(up) * CHANNEL, SHADE_STEP, 1) << "row " << pixel;
  }
}

TEST_F(RendererTest, GroupOpacityMultipliesUnlessAGroupIgnoresItsParents) {
  struct Case {
    float parentAlpha, childAlpha;
    bool ignoreParents;
    float shown;
  };
  // In turn: 0.5 * 0.5 = 0.25; a child that ignores its parents keeps its own 1 under a parent at
  // 0.5, and its own 0.6 under a parent at 0; a full child that does not ignore a parent at 0
  // stays hidden.
  for (auto [parentAlpha, childAlpha, ignoreParents, shown] :
       {Case{0.5f, 0.5f, false, 0.25f}, {0.5f, 1, true, 1}, {0, 0.6f, true, 0.6f}, {0, 1, false, 0}}) {
    // Unloading takes the fixture's canvas with it, so the case builds its own canvas under the
    // new root and does not use canvasNode.
    SceneManager::Get().UnloadAll();
    SceneManager::Get().LoadNow("drawing");
    Node& root = SceneManager::Get().Active()->Root().AddChild("canvas");
    root.Add<Canvas>();
    Node& parent = Place(root, "parent", {0, 0, 1080, 1920});
    parent.Add<CanvasGroup>().SetAlpha(parentAlpha);
    Node& child = Place(parent, "child", {0, 0, 1080, 1920});
    auto& group = child.Add<CanvasGroup>();
    group.SetAlpha(childAlpha);
    group.SetIgnoreParentGroups(ignoreParents);
    Box(child, {0, 0, 400, 400}, Color::White());

    Bitmap shot = Shot();
    EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 200}), testing::Over(Color::White().WithAlpha(shown), INK)))
        << parentAlpha << " " << childAlpha << " " << ignoreParents;
  }
}

TEST_F(RendererTest, SlicedImagesKeepTheirCornersUnstretched) {
  auto sprite = NineSliceSprite();
  ASSERT_TRUE(sprite);
  // The borders stay 40 units wide however large the box is, so the middle slice is stretched over
  // x 40 to 760 and y 40 to 360.
  auto& filled = Place(*canvasNode, "filled", {0, 0, 800, 400}).Add<Image>();
  filled.SetSprite(sprite);
  filled.SetType(Image::Type::Sliced);
  auto& hollow = Place(*canvasNode, "hollow", {0, 1000, 800, 400}).Add<Image>();
  hollow.SetSprite(sprite);
  hollow.SetType(Image::Type::Sliced);
  // Leaves out the middle slice and keeps the border: the corner at (20, 1020) is green while
  // (400, 1200) shows the background.
  hollow.SetFillCenter(false);

  Bitmap shot = Shot();
  for (float x : {20.f, 780.f}) {
    for (float y : {20.f, 380.f}) EXPECT_TRUE(SameColor(CanvasPixel(shot, {x, y}), GREEN)) << x << "," << y;
  }
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {60, 20}), RED));    // the bottom edge starts just past the corner
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {400, 380}), RED));  // and the top edge stretches along
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {20, 200}), RED));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {400, 200}), BLUE));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {20, 1020}), GREEN));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {400, 1200}), INK));
}

TEST_F(RendererTest, FilledImagesShowTheirShare) {
  struct Case {
    Image::FillMethod method;
    Image::FillOrigin origin;
    bool clockwise;
    float amount;
    // Which quarters of the image show: bottom left, top left, top right, bottom right.
    bool shown[4];
  };
  using enum Image::FillMethod;
  using enum Image::FillOrigin;
  // A radial fill sweeps from the middle of its origin's side. From Top a clockwise quarter covers
  // the top right, and counter-clockwise the top left. From Bottom, 0.75 clockwise covers bottom
  // left, top left and top right. Horizontal and Vertical fill straight from their origin edge.
  const Case cases[] = {
      {Radial360, Top, true, 0.25f, {false, false, true, false}},
      {Radial360, Top, false, 0.25f, {false, true, false, false}},
      {Radial360, Bottom, true, 0.75f, {true, true, true, false}},
      {Radial360, Right, true, 0.5f, {true, false, false, true}},
      {Horizontal, Left, true, 0.5f, {true, true, false, false}},
      {Vertical, Top, true, 0.5f, {false, true, true, false}},
  };
  // The order must match Case::shown, since one index reads both. Each point is the centre of a
  // 200-unit quarter.
  const Vec2 quarters[4] = {{100, 100}, {100, 300}, {300, 300}, {300, 100}};
  for (const Case& test : cases) {
    auto& image = Box(*canvasNode, {0, 0, 400, 400}, GREEN);
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(test.method);
    image.SetFillOrigin(test.origin);
    image.SetFillClockwise(test.clockwise);
    image.SetFillAmount(test.amount);
    Bitmap shot = Shot();
    for (int quarter = 0; quarter < 4; ++quarter) {
      EXPECT_TRUE(SameColor(CanvasPixel(shot, quarters[quarter]), test.shown[quarter] ? GREEN : INK))
          << "case " << (&test - cases) << ", quarter " << quarter;
    }
    // Destroy() waits for the end of a frame, so the step is needed to clear this image. Without
    // it, quarters that the next case expects to be empty could still show its green.
    image.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(RendererTest, AnOutlineSurroundsTheImage) {
  auto& image = Box(*canvasNode, {400, 400, 400, 400}, Color::White());
  // The outline lies outside the box, which spans 400 to 800, and so covers 376 to 400 and 800 to
  // 824. That makes 388 and 812 black and leaves 360 as background.
  image.SetOutline(Image::Outline{.color = Color::Black(), .width = 24});
  Bitmap shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 600}), Color::White()));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {388, 600}), Color::Black()));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 812}), Color::Black()));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {360, 600}), INK));
}

TEST_F(RendererTest, ARenderScaleDrawsFewerPixelsAndStretchesThemOverTheWindow) {
  Box(*canvasNode, {0, 0, 540, 1920}, RED);
  // The drawn size falls from 270 by 480 to 135 by 240 pixels, while the shot below keeps the
  // window's size.
  renderer->SetRenderScale(0.5f);
  EXPECT_EQ(renderer->RenderSize(), Vec2(WIDTH / 2, HEIGHT / 2));
  Bitmap shot = Shot();
  EXPECT_EQ(shot.Width(), WIDTH);
  EXPECT_EQ(shot.Height(), HEIGHT);
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 960}), RED));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {880, 960}), INK));
  // The scene still measures the window, so input lands where it did.
  EXPECT_EQ(SceneManager::Get().ScreenSize(), Vec2(WIDTH, HEIGHT));
  // A scale under the minimum is raised to it, not refused.
  renderer->SetRenderScale(0.01f);
  EXPECT_EQ(renderer->RenderScale(), Renderer::MIN_RENDER_SCALE);
}

TEST_F(RendererTest, AnOffscreenLayerDrawsItsCanvasIntoItsTextureWhichOnlyAnImageShows) {
  // The software device draws layers inline; the texture path is the same on it, only blockier.
  EXPECT_TRUE(OffscreenLayer::DrawnInline());
  // Sends the layer through its texture, which is the path this test is about.
  OffscreenLayer::SetDrawnInline(false);
  Node& layerNode = SceneManager::Get().Active()->Root().AddChild("layer");
  layerNode.Add<Canvas>().SetSortOrder(1);
  auto& layer = layerNode.Add<OffscreenLayer>();
  // Constructing the target does not create its texture yet; that happens when the layer is first
  // drawn into it.
  auto target = std::make_shared<RenderTexture>(WIDTH / 2, HEIGHT / 2);
  layer.SetTarget(target);
  Box(layerNode, {0, 0, 540, 960}, RED);
  Bitmap shot = Shot();
  // The layer went into its target and no image shows that yet, so the window keeps the background
  // colour.
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {270, 480}), INK));
  ASSERT_TRUE(target->IsCreated());
  EXPECT_EQ(target->CreatedCount(), 1);

  auto& picture = Place(*canvasNode, "picture", {0, 0, 1080, 1920}).Add<TextureImage>();
  // The texture is taken after the first shot, once the target is known to be created. Stretched
  // over the whole canvas, the red box appears where it was laid out, up to x 540 and y 960.
  picture.SetTexture(target->GetTexture());
  shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {270, 480}), RED));
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {800, 480}), INK));

  // Switched off, the layer draws nothing: the texture keeps its last picture.
  layer.SetEnabled(false);
  // This box would turn the whole layer blue if the disabled layer were still drawn.
  Box(layerNode, {0, 0, 1080, 1920}, BLUE);
  shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {270, 480}), RED));
  EXPECT_EQ(target->CreatedCount(), 1);
  // Changing the size discards the created texture at once, without waiting for a draw.
  target->SetSize(WIDTH, HEIGHT);
  EXPECT_FALSE(target->IsCreated());
}

TEST_F(RendererTest, DrawnInlineALiveLayerShowsAtItsSortOrderAndAnIdleOneNowhere) {
  Node& layerNode = SceneManager::Get().Active()->Root().AddChild("layer");
  layerNode.Add<Canvas>().SetSortOrder(1);
  auto& layer = layerNode.Add<OffscreenLayer>();
  auto target = std::make_shared<RenderTexture>(WIDTH / 2, HEIGHT / 2);
  layer.SetTarget(target);
  Box(layerNode, {0, 0, 540, 960}, RED);
  // Added after the layer's box yet drawn under it: the layer's canvas has sort order 1, and that
  // outweighs the order of adding.
  Box(*canvasNode, {0, 0, 1080, 1920}, BLUE);
  Bitmap shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {270, 480}), RED));
  // Inline drawing goes straight into the window's picture, so the target is not needed and stays
  // uncreated.
  EXPECT_FALSE(target->IsCreated());

  layer.SetEnabled(false);
  shot = Shot();
  EXPECT_TRUE(SameColor(CanvasPixel(shot, {270, 480}), BLUE));
}

TEST_F(RendererTest, AFrameThatRedrawsOnlyWhatChangedLeavesNothingStale) {
  // A hint over the corner of a panel, a picture whose texture is rewritten, and a box that goes.
  Box(*canvasNode, {0, 0, 600, 600}, BLUE, "panel");
  auto& hint = Box(*canvasNode, {500, 500, 200, 200}, RED, "hint");
  auto texture = Texture::Create(TextureFormat::Rgba, 1, 1);
  ASSERT_TRUE(texture);
  // A failed ASSERT_TRUE returns from this lambda alone, which is why the lambda must return void;
  // the test itself goes on.
  auto Paint = [&](Color color) {
    const uint8_t pixel[4] = {static_cast<uint8_t>(color.r * 255), static_cast<uint8_t>(color.g * 255),
                              static_cast<uint8_t>(color.b * 255), 255};
    ASSERT_TRUE(texture->UpdateRgba(pixel, 4));
  };
  Paint(RED);
  auto& picture = Place(*canvasNode, "picture", {0, 1200, 200, 200}).Add<TextureImage>();
  picture.SetTexture(texture);
  auto& going = Box(*canvasNode, {800, 1500, 200, 200}, GREEN, "going");
  // The result is dropped on purpose: the shot gives the renderer an earlier frame, without which
  // nothing stale could be left behind.
  Shot("before");

  hint.GetNode().SetAnchoredPosition({800, 800});
  // The texture object stays the same and just its bytes change, so the renderer has to notice the
  // update itself, not a different pointer.
  Paint(GREEN);
  going.GetNode().Destroy();
  frames.Step();
  Bitmap shot = Shot("after");
  struct Case {
    Vec2 point;
    Color expected;
  };
  // (550, 550) was under the hint and over the panel, (650, 650) under the hint but past the
  // panel's edge at 600, and (900, 1600) under the box that went. (300, 300) lies away from the
  // changes and must be kept.
  for (auto [point, expected] : {Case{{550, 550}, BLUE},
                                 {{650, 650}, INK},
                                 {{900, 900}, RED},
                                 {{100, 1300}, GREEN},
                                 {{900, 1600}, INK},
                                 {{300, 300}, BLUE}}) {
    EXPECT_TRUE(SameColor(CanvasPixel(shot, point), expected)) << point.x << "," << point.y;
  }
}

TEST_F(RendererTest, AScreenshotThatCannotBeWrittenIsALoggedFailure) {
  testing::LogCapture log;
  // The write fails because the folder is missing. The caller learns of it from the false result
  // and the log, not from an exception.
  EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("Could not write the screenshot /nonexistent-folder/shot.png"));
}

class ShownRendererTest : public RendererTest {
 protected:
  // Google Test runs constructors before SetUp, so the setting is in place for what SetUp builds.
  ShownRendererTest() { headless = false; }
};

TEST_F(ShownRendererTest, AFrameInWhichNothingChangedIsNotDrawn) {
  auto& image = Box(*canvasNode, {0, 0, 400, 400}, RED);
  frames.Step();
  EXPECT_EQ(renderer->DrawnFrames(), 1);
  frames.Step(3);
  EXPECT_EQ(renderer->DrawnFrames(), 1);
  image.SetColor(BLUE);
  frames.Step();
  EXPECT_EQ(renderer->DrawnFrames(), 2);
  image.GetNode().SetAnchoredPosition({10, 10});
  frames.Step();
  EXPECT_EQ(renderer->DrawnFrames(), 3);
  // Moved and moved back within the frame: it draws as it did, so nothing is drawn or shown again.
  image.GetNode().SetAnchoredPosition({30, 30});
  image.GetNode().SetAnchoredPosition({10, 10});
  frames.Step();
  EXPECT_EQ(renderer->DrawnFrames(), 3);
  renderer->Invalidate();
  // Invalidate() forces one draw though nothing changed. The second of these frames is idle again,
  // so the count goes from 3 to 4, not 5.
  frames.Step(2);
  EXPECT_EQ(renderer->DrawnFrames(), 4);

  // What is not drawn at all does not even mark the frame when it moves or changes, until it shows.
  Node& hidden = Place(*canvasNode, "hidden", {0, 0, 100, 100});
  auto& hiddenImage = Box(hidden, {0, 0, 50, 50}, RED);
  hidden.SetActive(false);
  // This frame uses up the mark left by adding and hiding the box, so the first TakeChanged()
  // reports just what comes after it.
  frames.Step();
  hidden.SetAnchoredPosition({200, 200});
  hiddenImage.SetColor(GREEN);
  hiddenImage.GetNode().SetAnchoredPosition({10, 10});
  // TakeChanged() reads the mark and clears it, so each check here speaks of the calls since the
  // one before.
  EXPECT_FALSE(SceneManager::Get().TakeChanged());
  hidden.SetActive(true);
  EXPECT_TRUE(SceneManager::Get().TakeChanged());
  hiddenImage.SetEnabled(false);
  EXPECT_TRUE(SceneManager::Get().TakeChanged());
  // A disabled image on an active node counts as not drawn, just like one on an inactive node.
  hiddenImage.SetColor(BLUE);
  EXPECT_FALSE(SceneManager::Get().TakeChanged());
}

TEST_F(ShownRendererTest, WhatItsGroupsMakeFullyTransparentMarksTheFrameOnlyWhenItShows) {
  // A group of alpha 0 over a box, and between them perhaps a group that ignores it or a canvas drawn on its own.
  enum class Between { Nothing, HalfGroup, IgnoringGroup, OwnCanvas };
  struct Case {
    float outerAlpha;
    Between between;
    bool marks;
  };
  // Under an outer alpha of 0 an inner group of 0.5 still multiplies to 0, so a change to the box
  // needs no frame. Ignoring the parents, or sorting as a canvas of its own, escapes the outer
  // alpha, and there the change counts.
  for (auto [outerAlpha, between, marks] : {Case{0, Between::Nothing, false},
                                            {0, Between::HalfGroup, false},
                                            {0.5f, Between::Nothing, true},
                                            {0, Between::IgnoringGroup, true},
                                            {0, Between::OwnCanvas, true}}) {
    SceneManager::Get().UnloadAll();
    SceneManager::Get().LoadNow("drawing");
    Node& root = SceneManager::Get().Active()->Root().AddChild("canvas");
    root.Add<Canvas>();
    Node& outer = Place(root, "outer", {0, 0, 1080, 1920});
    auto& outerGroup = outer.Add<CanvasGroup>();
    outerGroup.SetAlpha(outerAlpha);
    Node& inner = Place(outer, "inner", {0, 0, 1080, 1920});
    if (between == Between::HalfGroup) inner.Add<CanvasGroup>().SetAlpha(0.5f);
    if (between == Between::IgnoringGroup) inner.Add<CanvasGroup>().SetIgnoreParentGroups(true);
    if (between == Between::OwnCanvas) inner.Add<Canvas>().SetOverrideSorting(true);
    auto& box = Box(inner, {0, 0, 400, 400}, RED);
    SCOPED_TRACE(::testing::Message() << outerAlpha << " " << static_cast<int>(between));
    frames.Step();
    // The renderer outlives the scene reload and its count runs on from case to case, so the check
    // below is relative to this value.
    const int64_t drawn = renderer->DrawnFrames();

    box.SetColor(GREEN);
    // Reading the mark also clears it, so the draw counted below is started by the SetAlpha(1)
    // that follows.
    EXPECT_EQ(SceneManager::Get().TakeChanged(), marks);
    // Shown again, it is drawn as it is now: nothing is left of how it was while it was transparent.
    outerGroup.SetAlpha(1);
    frames.Step();
    EXPECT_EQ(renderer->DrawnFrames(), drawn + 1);
    // With the outer group at 1 the inner group's 0.5 still applies and mixes the green with the
    // background.
    const Color shown = between == Between::HalfGroup ? testing::Over(GREEN.WithAlpha(0.5f), INK) : GREEN;
    EXPECT_TRUE(SameColor(CanvasPixel(Shot(), {200, 200}), shown));
  }
}

// A group under a transparent parent that starts ignoring its parents shows its subtree at once.
TEST_F(ShownRendererTest, AGroupThatStartsIgnoringItsParentsShowsAtOnce) {
  Node& outer = Place(*canvasNode, "outer", {0, 0, 1080, 1920});
  outer.Add<CanvasGroup>().SetAlpha(0);
  Node& inner = Place(outer, "inner", {0, 0, 1080, 1920});
  auto& innerGroup = inner.Add<CanvasGroup>();
  Box(inner, {0, 0, 400, 400}, RED);
  frames.Step();
  const int64_t drawn = renderer->DrawnFrames();

  // No colour or alpha changes here, so the switch itself has to mark the frame.
  innerGroup.SetIgnoreParentGroups(true);
  frames.Step();
  EXPECT_EQ(renderer->DrawnFrames(), drawn + 1);
  EXPECT_TRUE(SameColor(CanvasPixel(Shot(), {200, 200}), RED));
}

TEST_F(ShownRendererTest, WhatAnOpaqueCoverHidesIsLeftOutAndEverythingElseStillShows) {
  // Over a red floor a cover of some kind, and a small box above it that then changes, drawing a partial frame.
  enum class Cover { Colour, Video, Translucent, Picture, Short, Clipped };
  struct Case {
    Cover cover;
    bool hides;
    Vec2 floorShowsAt;
  };
  // Lies outside the canvas, so it equals no real sample point. It stands for covers that leave no
  // bare part of the floor to check.
  const Vec2 NOWHERE{-1, -1};
  // An opaque colour and a video, whose format has no alpha, can hide the floor. An Rgba texture
  // could hold transparent pixels, so Picture does not count as a cover even with alpha 255. Short
  // ends at y 1800 and Clipped at 1000, which leaves the floor bare at 1850 and 1500.
  for (auto [cover, hides, floorShowsAt] : {Case{Cover::Colour, true, NOWHERE},
                                            {Cover::Video, true, NOWHERE},
                                            {Cover::Translucent, false, NOWHERE},
                                            {Cover::Picture, false, NOWHERE},
                                            {Cover::Short, false, {600, 1850}},
                                            {Cover::Clipped, false, {600, 1500}}}) {
    SCOPED_TRACE(static_cast<int>(cover));
    Node& scene = Place(*canvasNode, "scene", {0, 0, 1080, 1920});
    Box(scene, {0, 0, 1080, 1920}, RED, "floor");
    Node* holder = &scene;
    if (cover == Cover::Clipped) {
      holder = &Place(scene, "clip", {0, 0, 1080, 1000});
      holder->Add<ClipRect>();
    }
    const Rect whole{0, 0, 1080, 1920};
    Color shown = BLUE;
    std::shared_ptr<Texture> texture;
    if (cover == Cover::Video) {
      // Full-range white in limited-range video levels.
      constexpr int SIDE = 4;
      texture = Texture::Create(TextureFormat::Yuv420, SIDE, SIDE);
      ASSERT_TRUE(texture);
      // There is one luma byte a pixel, 16 in all, and one chroma byte for each 2 by 2 block, 4 a
      // plane, hence the row strides of 4 and 2.
      const std::vector<uint8_t> luma(SIDE * SIDE, 235), chroma(SIDE * SIDE / 4, 128);
      ASSERT_TRUE(texture->UpdateYuv(luma.data(), SIDE, chroma.data(), SIDE / 2, chroma.data(), SIDE / 2));
      shown = Color::White();
    } else if (cover == Cover::Picture) {
      texture = Texture::Create(TextureFormat::Rgba, 1, 1);
      ASSERT_TRUE(texture);
      const uint8_t pixel[4] = {static_cast<uint8_t>(std::lround(BLUE.r * 255)),
                                static_cast<uint8_t>(std::lround(BLUE.g * 255)),
                                static_cast<uint8_t>(std::lround(BLUE.b * 255)), 255};
      ASSERT_TRUE(texture->UpdateRgba(pixel, 4));
    }
    if (texture) {
      Place(*holder, "cover", whole).Add<TextureImage>().SetTexture(texture);
    } else if (cover == Cover::Translucent) {
      Box(*holder, whole, BLUE.WithAlpha(0.5f), "cover");
      shown = testing::Over(BLUE.WithAlpha(0.5f), RED);
    } else {
      Box(*holder, cover == Cover::Short ? Rect{0, 0, 1080, 1800} : whole, BLUE, "cover");
    }
    auto& above = Box(scene, {100, 100, 200, 200}, GREEN, "above");
    frames.Step();
    // GREEN is the colour the box already has, so the first round checks the frame as built. RED
    // then changes the small box alone, while floor and cover stay as they were.
    for (Color aboveColor : {GREEN, RED}) {
      above.SetColor(aboveColor);
      frames.Step();
      // The floor, drawn first, covers everything itself.
      EXPECT_EQ(renderer->LastDrawList().CoverStart({0, 0, WIDTH, HEIGHT}).value_or(0) > 0, hides);
      Bitmap shot = Shot();
      EXPECT_TRUE(SameColor(CanvasPixel(shot, {200, 200}), aboveColor));
      EXPECT_TRUE(SameColor(CanvasPixel(shot, {600, 600}), shown));
      if (floorShowsAt != NOWHERE) EXPECT_TRUE(SameColor(CanvasPixel(shot, floorShowsAt), RED));
    }
    scene.Destroy();
    frames.Step();
  }
}

TEST_F(RendererTest, WhatIsClearAtEveryCornerAddsNothingToDrawUnlessItShowsADrawnTarget) {
  Box(*canvasNode, {0, 0, 400, 400}, RED.WithAlpha(0), "clear");
  auto target = Texture::Create(TextureFormat::Target, 4, 4);
  ASSERT_TRUE(target);
  auto& drawn = Place(*canvasNode, "drawn", {0, 0, 400, 400}).Add<TextureImage>();
  drawn.SetTexture(target);
  // Both images are now fully transparent. The plain one adds no batch, while the one that shows a
  // Target texture is still submitted, which leaves exactly one.
  drawn.SetColor(Color::White().WithAlpha(0));
  Shot();
  const auto& batches = renderer->LastDrawList().Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].texture, target.get());
}

TEST_F(RendererTest, AHeadlessRendererDrawsOnlyWhenAskedForAPicture) {
  Box(*canvasNode, {0, 0, 400, 400}, RED);
  frames.Step(3);
  // The new box starts no drawing by itself here, unlike in a shown window; the one draw counted
  // below is Shot()'s.
  EXPECT_EQ(renderer->DrawnFrames(), 0);
  Shot();
  EXPECT_EQ(renderer->DrawnFrames(), 1);
}

// A picture as large as a portrait video, drawn over the whole of a phone-sized screen: both of its triangles
// show the right part of it.
class LargePictureTest : public RendererTest {
 protected:
  // Twice the usual window in each direction, so one pixel is 2 canvas units here.
  LargePictureTest() { windowSize = {540, 960}; }
};

TEST_F(LargePictureTest, BothHalvesOfAScreenFillingPictureAreRight) {
  constexpr int PICTURE_WIDTH = 1080, PICTURE_HEIGHT = 1920;
  Bitmap bitmap(PICTURE_WIDTH, PICTURE_HEIGHT);
  bitmap.Fill([](int x, int y) {
    // Multiplying before dividing keeps the cell borders exact: x = 269 gives 1076 / 1080 = 0 and
    // x = 270 gives 1. The cells form a 4 by 4 checkerboard of 270 by 480 pixels each.
    int column = x * 4 / PICTURE_WIDTH, row = y * 4 / PICTURE_HEIGHT;
    return (column + row) % 2 == 0 ? RED : BLUE;
  });
  auto& picture = Place(*canvasNode, "picture", {0, 0, 1080, 1920}).Add<Image>();
  picture.SetSprite(Sprite::FromBitmap(bitmap, {}));

  Bitmap shot = Shot();
  ASSERT_EQ(shot.Width(), 540);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      // Near each cell's corners as well as its middle, so both triangles of the quad are looked at.
      for (auto [dx, dy] : {std::pair{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.9f}, {0.9f, 0.1f}, {0.1f, 0.9f}}) {
        // A cell is 135 by 240 pixels in the shot, so in column 0 the offsets 0.1 and 0.9 sample x
        // 13 and 121, clear of its borders.
        int x = static_cast<int>((column + dx) * 540 / 4), y = static_cast<int>((row + dy) * 960 / 4);
        // Bitmap rows count up from the bottom, as world space does.
        EXPECT_TRUE(SameColor(PixelAt(shot, x, y), (column + 3 - row) % 2 == 0 ? RED : BLUE)) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace lorimend
