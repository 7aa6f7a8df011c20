#include "engine/core/DependencyResolver.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/AutoPlayController.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "scenes/AdvanceTemplates.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 2;
constexpr int COLOUR_TOLERANCE = 12;
// How far above the controls the hint may rest, in touch targets.
constexpr float TOUCH_SLACK = 1;
constexpr float BUTTON_EDGE = 0.1f;

constexpr const char* POP_UP_TEXT =
    "The next part of your story needs the internet. Check your connection and try again.";
constexpr const char* BUTTON_TEXT = "OK";
constexpr const char* HINT_TEXT = "Tap Auto to let the story play on by itself";

struct Language {
  const char* name;
  LanguageCode code;
};

// Latin with long words, right to left, and scripts without spaces or with their own line breaking and marks.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages{
      {"en", LanguageCode::EN_US}, {"de", LanguageCode::DE}, {"ar", LanguageCode::AR},
      {"ja", LanguageCode::JA},    {"th", LanguageCode::TH}, {"hi", LanguageCode::HI},
  };
  return languages;
}

struct Picture {
  const char* name;
  // Builds and shows the panel; answers a node drawn in the accent.
  std::function<const Node*(Node& canvas)> show;
  // Where across that node to look: clear of a button's caption.
  float across = 0.5f;
};

const std::vector<Picture>& Panels() {
  static const std::vector<Picture> pictures{
      {"no-internet",
       [](Node& canvas) -> const Node* {
         BuildPanelManager(canvas);
         NoInternet* panel = UIManager::Instance().ShowPanel<NoInternet>();
         return panel ? &panel->retryButton->GetNode() : nullptr;
       },
       BUTTON_EDGE},
      {"fetching",
       [](Node& canvas) -> const Node* {
         FetchingPanel& panel = BuildFetchingPanel(canvas);
         panel.Show();
         panel.SetProgress(0.45f);
         return canvas.FindDescendant("tail");
       }},
      {"pop-up",
       [](Node& canvas) -> const Node* {
         GenericPopUp& popUp = BuildGenericPopUp(canvas);
         // Callers pass final texts, looked up in the common texts as the game's do.
         auto* loc = DependencyResolver::Resolve<LocalizationManager>();
         popUp.ShowPopUp(PopUpType::Alert, loc->GetCommon(POP_UP_TEXT, ""), loc->GetCommon(BUTTON_TEXT, ""));
         return &popUp.popup->button->GetNode();
       },
       BUTTON_EDGE},
      {"first-time-hint",
       [](Node& canvas) -> const Node* {
         const Vec2 toggle = AutoPlayToggleTop();
         FtuePanel& hint =
             BuildFtueHint(canvas, "autoPlayHint", HINT_TEXT, DismissMode::AutoPlayButtonPress, toggle.y, toggle.x);
         hint.Show();
         return hint.GetNode().FindDescendant("dot");
       }},
  };
  return pictures;
}

class PanelPicturesTest : public ::testing::Test {
 protected:
  static void EveryPanelInEveryLanguage(int height, const std::string& aspect);

  // A shipped translation reached every fixed text, in place of its English key.
  static void ExpectTranslated(LanguageCode language, const std::string& name) {
    if (IsEnglish(language)) return;
    for (LocalizedText* text : SceneManager::Get().FindAll<LocalizedText>()) {
      EXPECT_NE(text->GetNode().Get<Label>()->Text(), text->ResolvedKey()) << name;
    }
  }
};

// Textures belong to the renderer that made them, so each aspect draws in a process of its own.
void PanelPicturesTest::EveryPanelInEveryLanguage(int height, const std::string& aspect) {
  testing::Pictures pictures(height);
  for (const Picture& picture : Panels()) {
    for (const Language& language : Languages()) {
      const std::string name = std::string(picture.name) + "-" + language.name + "-" + aspect;
      const Node* accent = picture.show(pictures.Open(language.code));
      ASSERT_NE(accent, nullptr) << name;
      ExpectTranslated(language.code, name);
      pictures.Render(name, SETTLE_SECONDS);
      testing::ExpectNearColor(pictures.PixelAt(*accent, picture.across), Style::ACCENT, COLOUR_TOLERANCE, name);
      testing::Pictures::Close();
    }
  }
}

TEST_F(PanelPicturesTest, NineBySixteen) { EveryPanelInEveryLanguage(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST_F(PanelPicturesTest, NineByTwentyOne) { EveryPanelInEveryLanguage(testing::PICTURE_HEIGHT_9_21, "9x21"); }

// The hint rests just above the auto-play controls, clear of the chat, and its tail is over the toggle.
TEST(FtueHintPlacement, TheAutoPlayHintSitsAboveTheToggleAndPointsAtIt) {
  testing::Pictures pictures;
  Node& canvas = pictures.Open(LanguageCode::EN_US);
  const AdvanceControls controls = BuildAdvanceControls(canvas);
  const Vec2 toggle = AutoPlayToggleTop();
  FtuePanel& hint =
      BuildFtueHint(canvas, "autoPlayHint", HINT_TEXT, DismissMode::AutoPlayButtonPress, toggle.y, toggle.x);
  hint.Show();
  pictures.Render("first-time-hint-over-toggle", SETTLE_SECONDS);

  const Rect bubble = hint.GetNode().FindDescendant("bubble")->WorldRect();
  const Rect autoPlay = controls.autoPlayController.GetNode().WorldRect();
  const Rect button = controls.autoPlayController.toggleButton->GetNode().WorldRect();
  const Rect tail = hint.GetNode().FindDescendant("tail")->WorldRect();
  EXPECT_GE(bubble.Min().y, autoPlay.Max().y);
  EXPECT_LE(bubble.Min().y, autoPlay.Max().y + TOUCH_SLACK * Style::TOUCH_TARGET);
  EXPECT_NEAR(tail.Center().x, button.Center().x, 1);
  EXPECT_LT(tail.Min().y, bubble.Min().y);
  testing::Pictures::Close();
}

}  // namespace
}  // namespace lorimend
