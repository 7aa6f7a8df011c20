/*
 * Checks that a stat widget's pill takes the picture of the active theme when the widget is
 * enabled and gets its own sprite back afterwards. The fixture activates a theme with one slot,
 * for the pill, and keeps a 32 pixel baseline sprite; the theme's picture is 64 pixels wide, so
 * the width tells which one is showing. The picture is not there at once, so the tests step frames
 * after enabling before they look.
 */
#include "engine/render/Bitmap.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/themes/ThemeFixture.h"
#include "testing/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lorimend {
namespace {

constexpr int RENDER_SIDE = 8;
constexpr int REFERENCE_SIDE = 32;
constexpr int PICTURE_WIDTH = 64;  // quadrants.png
// More frames than the picture needs to be read and applied, so that a sprite still unchanged
// afterwards is not merely late.
constexpr int SETTLE_FRAMES = 10;
constexpr const char* PILL_THEME = R"({"themeId":"pill","spriteSlots":[
  {"slotKey":"StatValuePillBg","mode":"SpriteSwap","spritePath":"art/pill.png"}]})";

class ZB_VariableDisplaySkinTest : public testing::ThemeFixture {
 protected:
  void SetUp() override {
    ThemeFixture::SetUp();
    SceneManager::Get().Register("skin", [](Scene&) {});
    SceneManager::Get().LoadNow("skin");
    // LORIMEND_TEST_DATA must name the folder that holds render/quadrants.png.
    std::string picture =
        testing::ReadFile(std::filesystem::path(std::getenv("LORIMEND_TEST_DATA")) / "render" / "quadrants.png");
    ASSERT_NE(Activate("pill", PILL_THEME, {{"art/pill.png", picture}}), nullptr);
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  ZB_VariableDisplay& Widget() {
    // The node stays inactive until a test enables it, so the baseline is already on the pill as
    // the sprite to restore.
    Node& node = SceneManager::Get().Active()->Root().AddChild("statDisplay", false);
    auto& display = node.Add<ZB_VariableDisplay>();
    display.variableName = "POWER";
    Image& pill = node.AddChild("statValuePillBg").Add<Image>();
    pill.SetSprite(baseline);
    display.statValuePillBg = pill;
    return display;
  }

  // Members are built in the order they are declared, so the renderer exists before the baseline
  // sprite is made.
  testing::OffscreenRenderer renderer{RENDER_SIDE, RENDER_SIDE};
  std::shared_ptr<Sprite> baseline = Sprite::FromBitmap(Bitmap(REFERENCE_SIDE, REFERENCE_SIDE));
};

TEST_F(ZB_VariableDisplaySkinTest, ThePillTakesTheThemeAndGivesItBackWhenDisabled) {
  ZB_VariableDisplay& display = Widget();
  display.GetNode().SetActive(true);
  frames.Step(SETTLE_FRAMES);
  EXPECT_EQ(display.statValuePillBg->GetSprite()->PixelRect().width, PICTURE_WIDTH);

  display.GetNode().SetActive(false);
  // The pointers are compared, so the very same sprite must return and not a lookalike.
  EXPECT_EQ(display.statValuePillBg->GetSprite(), baseline);
}

TEST_F(ZB_VariableDisplaySkinTest, AnApplicationOvertakenByAThemeChangeWritesNothing) {
  ZB_VariableDisplay& display = Widget();
  // The theme's picture takes a frame to read; the theme is gone before it is in.
  display.GetNode().SetActive(true);
  ThemeService::Clear();
  frames.Step(SETTLE_FRAMES);

  EXPECT_EQ(display.statValuePillBg->GetSprite(), baseline);
}

}  // namespace
}  // namespace lorimend
