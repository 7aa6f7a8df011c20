/*
 * Gives FrameDamage one draw list after another and checks the area it reports as changed. Compare
 * remembers the list it was last given: with none to compare against it returns no value, meaning
 * that everything has to be drawn, and otherwise a rectangle, which is empty when nothing changed.
 */
#include "DrawingFixture.h"

#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/Texture.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace lorimend {
namespace {

const Color RED = Color::Rgb(0xE03030);
const Color BLUE = Color::Rgb(0x3050E0);
const Rect WHOLE_UV{0, 0, 1, 1};

void Quad(DrawList& list, const Texture* texture, Rect rect, Color color = RED) {
  // The corners go round the rectangle, from the minimum up the left side and back down the right,
  // so neighbours in the array share an edge.
  const Vec2 corners[4] = {rect.Min(), {rect.x, rect.y + rect.height}, rect.Max(), {rect.x + rect.width, rect.y}};
  list.AddQuad(texture, corners, WHOLE_UV, color);
}

// The drawing fixture is needed for its device, on which the textures live; these tests take no
// screenshots.
class FrameDamageTest : public testing::DrawingFixture {};

TEST_F(FrameDamageTest, AnswersWhereTheNextListDrawsDifferently) {
  auto texture = Texture::Create(TextureFormat::Rgba, 2, 2);
  auto other = Texture::Create(TextureFormat::Rgba, 2, 2);
  ASSERT_TRUE(texture && other);
  const std::array<uint8_t, 16> pixels{};
  // A hint over a still picture, beside a panel under a clip.
  const Rect picture{0, 0, 540, 960}, hint{100, 100, 40, 40}, panel{300, 300, 100, 100}, clip{300, 300, 50, 50};
  auto Frame = [&](DrawList& list, Rect hintAt, Color hintColor, const Texture* hintTexture, Rect clipAt) {
    Quad(list, texture.get(), picture);
    Quad(list, hintTexture, hintAt, hintColor);
    list.PushClip(clipAt);
    Quad(list, nullptr, panel);
    list.PopClip();
  };
  struct Case {
    const char* what;
    Rect hintAt;
    Color hintColor;
    const Texture* hintTexture;
    Rect clipAt;
    // Runs between the two comparisons, so a texture can change its content while both lists stay
    // identical.
    std::function<void()> between;
    Rect expected;
  };
  // A moved quad counts where it was and where it is: y 100 to 140 and 120 to 160 together make a
  // height of 60. For the grown clip the answer is the panel's whole visible part, 80 x 50, not
  // just the new strip of 30.
  const Case cases[] = {
      {"nothing changed", hint, RED, other.get(), clip, [] {}, {}},
      {"the hint moved", {100, 120, 40, 40}, RED, other.get(), clip, [] {}, {100, 100, 40, 60}},
      {"the hint changed colour", hint, BLUE, other.get(), clip, [] {}, hint},
      {"the hint lost its texture", hint, RED, nullptr, clip, [] {}, hint},
      {"the hint's texture was updated", hint, RED, other.get(), clip, [&] { other->UpdateRgba(pixels.data(), 2 * 4); },
       hint},
      {"the clip grew", hint, RED, other.get(), {300, 300, 80, 50}, [] {}, {300, 300, 80, 50}},
  };
  for (const Case& test : cases) {
    FrameDamage damage;
    DrawList before, after;
    Frame(before, hint, RED, other.get(), clip);
    EXPECT_FALSE(damage.Compare(before)) << "the first list is drawn whole";
    test.between();
    Frame(after, test.hintAt, test.hintColor, test.hintTexture, test.clipAt);
    std::optional<Rect> changed = damage.Compare(after);
    // An empty rectangle still counts as a value here, so the case without changes passes too.
    ASSERT_TRUE(changed) << test.what;
    EXPECT_EQ(*changed, test.expected) << test.what;
    damage.Forget();
    EXPECT_FALSE(damage.Compare(after)) << "after Forget the list is drawn whole";
  }
}

TEST_F(FrameDamageTest, ABatchThatGoesOrComesCountsWhereItLay) {
  FrameDamage damage;
  DrawList one, two;
  Quad(one, nullptr, {0, 0, 100, 100});
  Quad(two, nullptr, {0, 0, 100, 100});
  auto texture = Texture::Create(TextureFormat::Rgba, 2, 2);
  ASSERT_TRUE(texture);
  Quad(two, texture.get(), {200, 200, 10, 10});
  // Only gives the object a list to remember. The next two calls then add the second quad and take
  // it away again.
  damage.Compare(one);
  EXPECT_EQ(damage.Compare(two), Rect(200, 200, 10, 10));
  EXPECT_EQ(damage.Compare(one), Rect(200, 200, 10, 10));
}

}  // namespace
}  // namespace lorimend
