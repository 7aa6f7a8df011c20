/*
 * Checks how theme skins reach a chat message when pictures are read over several frames and the
 * theme changes meanwhile. Each test activates a theme, builds a message with an authored bubble
 * sprite, calls Setup to start an application and then steps frames until it has settled. The
 * newest application must win, the actor's colour must lie over the skin, and a destroyed message
 * must hand its images back.
 */
#include "../themes/ThemeFixture.h"
#include "ChatScene.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Sprite.h"
#include "game/themes/ThemeService.h"
#include "testing/OffscreenRenderer.h"

#include <cstdlib>
#include <filesystem>

namespace lorimend {
namespace {

constexpr const char* BUBBLE_THEME = R"({"themeId":"s","spriteSlots":[
  {"slotKey":"NpcDialogueBubble","mode":"SpriteSwap","spritePath":"art/bubble.png","spriteHash":"1"}]})";
// The bubble's picture is read over a frame; the name plate's tint follows it in the same application.
constexpr const char* BUBBLE_AND_PLATE_THEME = R"({"themeId":"t","spriteSlots":[
  {"slotKey":"NpcDialogueBubble","mode":"SpriteSwap","spritePath":"art/bubble.png","spriteHash":"slow"},
  {"slotKey":"NpcNamePanelBG","mode":"ColorTint","color":"#FF0000"}]})";
// An upper bound for the reads to finish, counted in frames because a picture does not arrive in
// the frame that asks for it.
constexpr int SETTLE_FRAMES = 120;
constexpr int RENDER_SIDE = 8;
constexpr int BUBBLE_SIDE = 32;

std::string Picture() {
  return testing::ReadFile(std::filesystem::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / "quadrants.png");
}

class MessageSkinTest : public testing::ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    SceneManager::Get().Register("skinned", [](Scene&) {});
    SceneManager::Get().LoadNow("skinned");
  }

  // A message whose bubble shows its authored picture.
  ZB_MessageElement& Message() {
    Node& root = SceneManager::Get().Active()->Root().AddChild("chat");
    ZB_MessageElement& element = testing::TestMessage(root);
    // The sprite is set before Setup, so the message has an authored picture of its own that the
    // tests can tell from the skin's.
    element.npcBubbleBG->SetSprite(Sprite::FromBitmap(Bitmap(BUBBLE_SIDE, BUBBLE_SIDE)));
    element.GetNode().SetActive(true);
    return element;
  }

  // Textures need a device.
  testing::OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
};

TEST_F(MessageSkinTest, ASkinChangeDuringAnApplicationEndsOnTheNewestSkinUnderTheActorsColour) {
  ASSERT_TRUE(Activate("s", BUBBLE_THEME, {{"art/bubble.png", Picture()}}));
  ZB_MessageElement& element = Message();
  auto chapter = testing::TestChapter();
  const std::shared_ptr<Sprite> authored = element.npcBubbleBG->GetSprite();
  element.Setup(testing::Line("a", "rival", "Skinned"), ContentType::Dialogue, chapter, nullptr);
  // The first application still reads its picture when the skin changes again.
  ThemeService::ActiveThemeChanged().Emit();
  for (int frame = 0; frame < SETTLE_FRAMES; ++frame) frames.Step();

  const Color actor = *Color::Parse("#3366CC");
  // The skin did land, so the colours below are checked on a skinned message and not on one the
  // theme never reached.
  EXPECT_NE(element.npcBubbleBG->GetSprite(), authored);
  EXPECT_EQ(element.npcPortraitBG->GetColor(), actor);
  // The expected colour borrows the pointer's present alpha, so this compares red, green and blue
  // and leaves the transparency open.
  EXPECT_EQ(element.npcPointer->GetColor(), actor.WithAlpha(element.npcPointer->GetColor().a));
}

TEST_F(MessageSkinTest, AnApplicationSupersededWhileReadingWritesNothingWhenItWouldFinishLast) {
  ASSERT_TRUE(Activate("t", BUBBLE_AND_PLATE_THEME, {{"art/bubble.png", Picture()}}));
  ZB_MessageElement& element = Message();
  // Kept before Setup so that a late write by the older application would show as a different
  // sprite.
  const std::shared_ptr<Sprite> authored = element.npcBubbleBG->GetSprite();
  element.Setup(testing::Line("a", "rival", "Skinned"), ContentType::Dialogue, testing::TestChapter(), nullptr);
  // The newer application, without a theme, ends at once; the older one is still reading the bubble's picture.
  ThemeService::Clear();
  for (int frame = 0; frame < SETTLE_FRAMES; ++frame) frames.Step();

  EXPECT_EQ(element.npcBubbleBG->GetSprite(), authored);
  // Had the older application gone on after its read, the plate would now be the theme's red
  // #FF0000 instead of the actor's blue.
  EXPECT_EQ(element.npcPortraitBG->GetColor(), *Color::Parse("#3366CC"));
}

TEST_F(MessageSkinTest, ADestroyedMessageGivesItsImagesBack) {
  ASSERT_TRUE(Activate("s", BUBBLE_THEME, {{"art/bubble.png", Picture()}}));
  ZB_MessageElement& element = Message();
  // The reference is to the image and not the message, because the image outlives the message
  // component destroyed below.
  Image& bubble = *element.npcBubbleBG;
  const std::shared_ptr<Sprite> authored = bubble.GetSprite();
  element.Setup(testing::Line("a", "rival", "Skinned"), ContentType::Dialogue, testing::TestChapter(), nullptr);
  // Stops at the first frame that shows the skin. The assertion after it tells a finished read
  // from one that ran out of frames.
  for (int frame = 0; frame < SETTLE_FRAMES && bubble.GetSprite() == authored; ++frame) frames.Step();
  ASSERT_NE(bubble.GetSprite(), authored);
  // This removes the component and leaves its node, so the bubble is still there to be checked for
  // its authored sprite.
  element.Destroy();
  frames.Step();
  EXPECT_EQ(bubble.GetSprite(), authored);
}

}  // namespace
}  // namespace lorimend
