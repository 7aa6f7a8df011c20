#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "game/effects/confidence/ConfidenceBarController.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "scenes/ConfidenceTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
constexpr float CHAT_SHARE = 0.47f;
constexpr float SHOWN_VALUE = 64;

// The meter on the ink of the screen, past the middle, with the rising glow at the screen's edges.
void DrawMeter(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  for (auto [name, code] : {std::pair{"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR}}) {
    Node& canvas = pictures.Open(code);
    Node& background = canvas.AddChild("background");
    background.Stretch();
    background.Add<Image>().SetColor(Style::INK);
    ConfidenceBarController& bar = BuildConfidenceBar(canvas, CHAT_SHARE);
    bar.SetFillProgress(SHOWN_VALUE, false, false);
    canvas.AddChild("glow").Add<ConfidenceScreenFeedback>().Begin(true);
    pictures.Render(std::string("confidence-") + name + "-" + aspect, SETTLE_SECONDS);
    EXPECT_EQ(bar.GetClosestLabel(), bar.middleText.Get()) << name;
    testing::Pictures::Close();
  }
}

TEST(ConfidencePicturesTest, NineBySixteen) { DrawMeter(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(ConfidencePicturesTest, NineByTwentyOne) { DrawMeter(testing::PICTURE_HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
