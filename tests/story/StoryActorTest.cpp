/*
 * Checks how an actor's portrait is cropped for display. The stored zoom and centre are first
 * turned into usable values, those and a target aspect ratio then give a pixel rectangle on the
 * texture, and the rectangle in turn becomes a sprite that is reused while its inputs stay the
 * same. The helpers build portraits on textures without pixels, so the tests work on geometry and
 * pointer identity alone. Table-driven cases cover the arithmetic, and the last test follows one
 * actor through a sequence of changes.
 */
#include "story/StoryActor.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

// Expected rectangles are written to two decimals (1000 / 1.45 = 689.655... appears as 689.66), so
// an exact comparison would fail on rounding alone.
constexpr float PIXEL_TOLERANCE = 0.1f;

// A portrait over a whole texture of this size; no device is needed to measure it.
std::shared_ptr<Sprite> Portrait(int width, int height, std::optional<Rect> rect = std::nullopt) {
  Sprite::Options options;
  options.rect = rect.value_or(Rect{0, 0, static_cast<float>(width), static_cast<float>(height)});
  return Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, width, height), options);
}

// The 1000 by 2000 portrait has an aspect of 0.5, which the expected rectangles below depend on.
StoryActor FramedActor(float zoom, FloatPair center) {
  StoryActor actor;
  actor.portrait = Portrait(1000, 2000);
  actor.usePortraitZoom = true;
  actor.portraitZoom = zoom;
  actor.portraitCenter = center;
  return actor;
}

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, PIXEL_TOLERANCE);
  EXPECT_NEAR(actual.y, expected.y, PIXEL_TOLERANCE);
  EXPECT_NEAR(actual.width, expected.width, PIXEL_TOLERANCE);
  EXPECT_NEAR(actual.height, expected.height, PIXEL_TOLERANCE);
}

TEST(StoryActor, ReadsUnsetOrOutlandishFramingAsUsable) {
  struct Case {
    bool use;
    float zoom;
    FloatPair center;
    float effectiveZoom;
    Vec2 effectiveCenter;
  };
  // A zoom of zero or less counts as unset and reads as 1.45, while other values are clamped to
  // 1..3. A centre of exactly (0, 0) also counts as unset and reads as (0.5, 0.66); otherwise each
  // coordinate is clamped to 0..1. With framing off, the stored numbers are ignored in favour of
  // zoom 1 and the middle.
  for (auto [use, zoom, center, effectiveZoom, effectiveCenter] : {
           Case{true, 0, {0.3f, 0.4f}, 1.45f, {0.3f, 0.4f}},
           Case{true, -2, {0.3f, 0.4f}, 1.45f, {0.3f, 0.4f}},
           Case{true, 5, {0.3f, 0.4f}, 3, {0.3f, 0.4f}},
           Case{true, 0.5f, {0.3f, 0.4f}, 1, {0.3f, 0.4f}},
           Case{true, 2, {0, 0}, 2, {0.5f, 0.66f}},
           Case{true, 2, {1.4f, -0.2f}, 2, {1, 0}},
           Case{false, 2, {0.3f, 0.4f}, 1, {0.5f, 0.5f}},
       }) {
    StoryActor actor;
    actor.usePortraitZoom = use;
    actor.portraitZoom = zoom;
    actor.portraitCenter = center;
    SCOPED_TRACE(testing::Message() << "use " << use << " zoom " << zoom << " centre " << center.x << "," << center.y);
    EXPECT_FLOAT_EQ(actor.EffectivePortraitZoom(), effectiveZoom);
    EXPECT_FLOAT_EQ(actor.EffectivePortraitCenter().x, effectiveCenter.x);
    EXPECT_FLOAT_EQ(actor.EffectivePortraitCenter().y, effectiveCenter.y);
  }
}

TEST(StoryActor, FramesThePortraitAroundItsCentreAndKeepsTheCropInside) {
  struct Case {
    float zoom;
    FloatPair center;
    float aspect;
    Rect expected;
  };
  for (auto [zoom, center, aspect, expected] : {
           // At zoom 1.45 the crop is 1000 / 1.45 = 689.66 wide, and equally high at aspect 1. Its
           // centre is (500, 0.66 * 2000 = 1320), so x = 500 - 344.83 = 155.17 and y = 1320 -
           // 344.83 = 975.17. An aspect below the picture's 0.5 fits the height first: in the
           // fourth row 2000 / 2 = 1000 high, then 1000 * 0.25 = 250 wide. The last row's 100 by
           // 2000 puts the floor at 0.05.
           Case{1.45f, {0.5f, 0.66f}, 1, {155.17f, 975.17f, 689.66f, 689.66f}},
           Case{1.45f, {0.5f, 1}, 1, {155.17f, 1310.34f, 689.66f, 689.66f}},  // top edge meets the picture's
           Case{1, {0, 0.5f}, 1, {0, 500, 1000, 1000}},                       // left edge meets the picture's
           Case{2, {0.5f, 0.5f}, 0.25f, {375, 500, 250, 1000}},               // narrower than the picture
           Case{1, {0.5f, 0.5f}, 0, {450, 0, 100, 2000}},                     // the ratio has a floor
       }) {
    SCOPED_TRACE(testing::Message() << "zoom " << zoom << " centre " << center.x << "," << center.y << " aspect "
                                    << aspect);
    ExpectRect(FramedActor(zoom, center).GetPortraitTextureRect(aspect), expected);
  }

  // A sliver narrower than the one-pixel minimum crop leaves no room to move: the crop keeps the sprite's corner.
  StoryActor sliver = FramedActor(1, {0.5f, 0.5f});
  sliver.portrait = Portrait(1000, 2000, Rect{10, 20, 0.5f, 40});
  // Vertically there is room: the centre is 20 + 0.5 * 40 = 40, so a one-pixel crop starts at
  // 39.5. Horizontally, centring would give 10.25 - 0.5 = 9.75, outside the sprite, and x stays at
  // 10.
  ExpectRect(sliver.GetPortraitTextureRect(1), {10, 39.5f, 1, 1});
}

TEST(StoryActor, UsesTheWholeSpriteWithoutFraming) {
  StoryActor actor;
  // Without a portrait the three getters still answer: an empty rectangle, coordinates spanning
  // the full texture, and a null sprite.
  EXPECT_EQ(actor.GetPortraitTextureRect(1), Rect{});
  EXPECT_EQ(actor.GetPortraitTexCoords(1), (Rect{0, 0, 1, 1}));
  EXPECT_EQ(actor.CreateFramedPortraitSprite(1), nullptr);

  actor.portrait = Portrait(400, 400, Rect{100, 50, 200, 300});
  EXPECT_EQ(actor.GetPortraitTextureRect(1), (Rect{100, 50, 200, 300}));
  // Coordinates are fractions of the 400 by 400 texture, not of the sprite's own rectangle: 100 /
  // 400, 50 / 400, 200 / 400 and 300 / 400.
  ExpectRect(actor.GetPortraitTexCoords(1), {0.25f, 0.125f, 0.5f, 0.75f});
  EXPECT_EQ(actor.CreateFramedPortraitSprite(1), actor.portrait);
}

TEST(StoryActor, KeepsTheFramedSpriteUntilItsInputsChange) {
  StoryActor actor = FramedActor(1.45f, StoryActor::DefaultPortraitCenter);
  std::shared_ptr<Sprite> framed = actor.CreateFramedPortraitSprite(1);
  ASSERT_NE(framed, nullptr);
  EXPECT_EQ(framed->GetTexture(), actor.portrait->GetTexture());
  ExpectRect(framed->PixelRect(), actor.GetPortraitTextureRect(1));
  EXPECT_EQ(framed->Pivot(), Vec2(0.5f, 0.5f));
  EXPECT_EQ(actor.CreateFramedPortraitSprite(1), framed);

  // The aspect ratio is part of what the kept sprite depends on, so a new ratio alone forces a
  // rebuild. The test goes on holding the earlier sprites, which means a rebuilt one cannot land
  // at an old address and pass for it.
  std::shared_ptr<Sprite> narrower = actor.CreateFramedPortraitSprite(0.8f);
  EXPECT_NE(narrower, framed);
  EXPECT_EQ(actor.CreateFramedPortraitSprite(0.8f), narrower);

  actor.portraitCenter = {0.5f, 0.9f};
  EXPECT_NE(actor.CreateFramedPortraitSprite(0.8f), narrower);
  std::shared_ptr<Sprite> moved = actor.CreateFramedPortraitSprite(0.8f);
  // The new portrait has the same size as the old one, so the crop is unchanged and the rebuild
  // comes from the portrait being a different object.
  actor.portrait = Portrait(1000, 2000);
  EXPECT_NE(actor.CreateFramedPortraitSprite(0.8f), moved);
  // A sprite handed out earlier stays whole for whoever still shows it.
  EXPECT_EQ(framed->GetTexture()->Width(), 1000);
}

}  // namespace
}  // namespace lorimend
