// Draws one of each kind of sprite and image into a PNG that a developer can look at: set LORIMEND_GALLERY to a
// file name to keep it; otherwise it goes to the test's temporary folder.

#include "DrawingFixture.h"

#include "engine/motion/ParticleSystem.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"

#include <cstdlib>

namespace lorimend {
namespace {

const Color CARD = Color::Rgb(0x1E1A2E);
const Color ACCENT = Color::Rgb(0xFF8A4C);
const Color VIOLET = Color::Rgb(0x8C5CFF);
const Color GOLD = Color::Rgb(0xFFC94A);

class GalleryTest : public testing::DrawingFixture {
 protected:
  // Half the reference size, as the game's window opens.
  GalleryTest() { windowSize = {540, 960}; }

  Image& Add(Node& parent, const std::string& name, Rect rect, std::shared_ptr<Sprite> sprite, Color color) {
    auto& image = Place(parent, name, rect).Add<Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    return image;
  }
};

TEST_F(GalleryTest, SampleSpritesAndImages) {
  float scale = canvas->ScaleFactor();
  std::string data = std::string(std::getenv("LORIMEND_TEST_DATA")) + "/render/";

  // A card: soft shadow under a rounded rectangle, both sliced to size.
  float radius = 36, softness = 28;
  auto& shadow =
      Add(*canvasNode, "shadow", {80 - softness, 1380 - softness - 16, 920 + 2 * softness, 440 + 2 * softness},
          Shapes::SoftShadow(radius, softness, scale), Color::Black().WithAlpha(0.6f));
  shadow.SetType(Image::Type::Sliced);
  auto& card = Add(*canvasNode, "card", {80, 1380, 920, 440}, Shapes::RoundedRect(radius, scale), CARD);
  card.SetType(Image::Type::Sliced);
  // On the card: a ring timer, a meter and an icon with an outline.
  Node& cardNode = card.GetNode();
  Add(cardNode, "ringTrack", {40, 120, 200, 200}, Shapes::Circle(200, scale), Color::White().WithAlpha(0.12f));
  auto& timer = Add(cardNode, "timer", {40, 120, 200, 200}, Shapes::Circle(200, scale), ACCENT);
  timer.SetType(Image::Type::Filled);
  timer.SetFillOrigin(Image::FillOrigin::Top);
  timer.SetFillAmount(0.62f);
  Add(cardNode, "hole", {70, 150, 140, 140}, Shapes::Circle(140, scale), CARD);
  auto& meterTrack =
      Add(cardNode, "meterTrack", {300, 130, 560, 48}, Shapes::RoundedRect(24, scale), Color::White().WithAlpha(0.12f));
  meterTrack.SetType(Image::Type::Sliced);
  // A meter's bar is sliced to its share of the track, so its rounded ends keep their shape.
  auto& meter = Add(cardNode, "meter", {300, 130, 560 * 0.7f, 48}, Shapes::RoundedRect(24, scale), VIOLET);
  meter.SetType(Image::Type::Sliced);
  auto badge = Sprite::LoadSvg(data + "badge.svg", {120, 120}, scale, {});
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->PixelRect().Size(), Vec2(120 * scale));
  auto& icon = Add(cardNode, "badge", {300, 230, 120, 120}, badge, Color::White());
  icon.SetOutline(Image::Outline{.color = Color::Black().WithAlpha(0.8f), .width = 6, .soft = true});

  // A glow behind a gold coin, and a picture fitted with its aspect kept, clipped by a rounded window.
  Add(*canvasNode, "glow", {60, 880, 420, 420}, Shapes::RadialGlow(420, 1.6f, scale), GOLD.WithAlpha(0.8f));
  Add(*canvasNode, "coin", {190, 1010, 160, 160}, Shapes::Circle(160, scale), GOLD);
  Node& frame = Place(*canvasNode, "frame", {560, 900, 440, 380});
  frame.Add<ClipRect>();
  auto& picture =
      Add(frame, "picture", {-200, -60, 840, 500}, Sprite::Load(data + "quadrants.png", {}), Color::White());
  picture.SetPreserveAspect(true);

  // A burst of particles, stepped a few frames.
  ParticleSettings sparks;
  sparks.rate = 0;
  sparks.looping = false;
  sparks.playOnEnable = false;
  sparks.seed = 3;
  sparks.bursts = {{0, 40}};
  sparks.speed = {200, 600};
  sparks.size = {10, 26};
  sparks.lifetime = {0.8f, 1.2f};
  sparks.gravity = {0, -500};
  sparks.color = {ACCENT, GOLD};
  sparks.sprite = Shapes::Circle(26, scale);
  sparks.alphaOverLifetime = Keyframes<float>({{0, 1}, {0.7f, 1}, {1, 0}});
  Node& emitter = Place(*canvasNode, "sparks", {540, 500, 10, 10});
  auto& system = emitter.Add<ParticleSystem>(sparks);
  system.Play();
  frames.Step(12);

  const char* keep = std::getenv("LORIMEND_GALLERY");
  std::string path = keep ? keep : ::testing::TempDir() + "GalleryTest.png";
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  Bitmap shot = Shot("gallery-check");
  auto pixel = [&](Vec2 point) {
    return shot.At(static_cast<int>(point.x * scale), static_cast<int>(point.y * scale));
  };
  EXPECT_TRUE(testing::SameColor(pixel({900, 1780}), CARD));
  // Rounded: the card's very corner shows the shadow over the ink, not the card.
  EXPECT_FALSE(testing::SameColor(pixel({82, 1818}), CARD, 0.05f));
}

}  // namespace
}  // namespace lorimend
