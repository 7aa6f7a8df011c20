#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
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
// Where the top bar ends on the game screen.
constexpr float TOP_INSET = Style::TOP_BAR_ROW_HEIGHT + Style::TOP_BAR_STATS_HEIGHT + Style::TOP_BAR_PADDING;
constexpr float SHOWN_VALUE = 64;
constexpr float STRIP_FROM = 30;
constexpr float STRIP_TO = 85;

struct Language {
  const char* name;
  LanguageCode code;
  const char* steady;
};

ConfidenceBarController& Meter(Node& canvas) {
  Node& background = canvas.AddChild("background");
  background.Stretch();
  background.Add<Image>().SetColor(Style::INK);
  ConfidenceBarController& bar = BuildConfidenceBar(canvas, TOP_INSET);
  canvas.AddChild("glow").Add<ConfidenceScreenFeedback>();
  return bar;
}

// The meter past the middle, with the rising glow at the screen's edges, its labels in the reader's language.
void DrawMeter(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  for (auto [name, code, steady] : {Language{"en", LanguageCode::EN_US, "Steady"},
                                    {"de", LanguageCode::DE, "Gefasst"},
                                    {"ar", LanguageCode::AR, "ثابت"}}) {
    Node& canvas = pictures.Open(code);
    ConfidenceBarController& bar = Meter(canvas);
    bar.SetFillProgress(SHOWN_VALUE, false, false);
    canvas.FindChildPath("glow")->Get<ConfidenceScreenFeedback>()->Begin(true);
    pictures.Render(std::string("confidence-") + name + "-" + aspect, SETTLE_SECONDS);
    EXPECT_EQ(bar.GetClosestLabel(), bar.middleText.Get()) << name;
    EXPECT_EQ(bar.middleText->Text(), steady) << name;
    // Doubt stands where the reader starts, and a value past the middle lies towards assurance.
    const bool fromTheRight = code == LanguageCode::AR;
    const float middle = bar.middlePoint->WorldRect().Center().x;
    EXPECT_EQ(bar.leftText->GetNode().WorldRect().Center().x > middle, fromTheRight) << name;
    EXPECT_EQ(bar.tickerToMove->WorldRect().Center().x < middle, fromTheRight) << name;
    EXPECT_EQ(canvas.FindChildPath("confidenceCard/confidenceBar/track/moodFromTheRight")->ActiveSelf(), fromTheRight)
        << name;
    testing::Pictures::Close();
  }
}

TEST(ConfidencePicturesTest, NineBySixteen) { DrawMeter(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(ConfidencePicturesTest, NineByTwentyOne) { DrawMeter(testing::PICTURE_HEIGHT_9_21, "9x21"); }

// One rise over its whole course: the wait, the swell with the move and the glow fading in, the pulse, the settle and
// the glow fading out.
TEST(ConfidencePicturesTest, ARiseAsAStrip) {
  struct Frame {
    const char* name;
    float after;
  };
  testing::Pictures pictures;
  ConfidenceBarController& bar = Meter(pictures.Open(LanguageCode::EN_US));
  bar.SetFillProgress(STRIP_FROM, false, false);
  pictures.Render("confidence-strip-0-rest", 0);
  bar.SetFillProgress(STRIP_TO, true, false);
  for (auto [name, after] : {Frame{"1-waiting", 0.6f},
                             {"2-moving", 0.55f},
                             {"3-glow-fading", 0.35f},
                             {"4-settling", 0.4f},
                             {"5-settled", 1.2f}}) {
    pictures.Render(std::string("confidence-strip-") + name, after);
  }
  EXPECT_EQ(bar.GetClosestLabel(), bar.rightText.Get());
  EXPECT_FLOAT_EQ(bar.GetNode().Scale().x, 1);
  EXPECT_FALSE(bar.IsMoving());
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
