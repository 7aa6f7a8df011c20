/*
 * Puts the controls that move the story on into six states and draws each in English, German and
 * Arabic, once for each of two screen heights. The state table pairs a picture name with a
 * function that sets the controls up and returns the node to sample. The drawing loop builds fresh
 * controls, applies the state, renders, checks the accent colour and closes the scene before the
 * next picture. A separate test builds the controls in a bare scene and looks two buttons up by
 * name.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/NextButton.h"
#include "scenes/AdvanceTemplates.h"
#include "scenes/Pictures.h"
#include "scenes/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr float SETTLE_SECONDS = 1;
constexpr int COLOUR_TOLERANCE = 16;
// Where on the next button's face the accent shows clear of its caption.
constexpr float FACE_EDGE = 0.08f;

struct Language {
  const char* name;
  LanguageCode code;
};

// The returned node belongs to the controls just built, so it is only good until the scene is
// closed.
struct State {
  const char* name;
  // Puts the controls in the state; answers the node whose face must show the accent, or none.
  std::function<const Node*(const AdvanceControls&)> show;
};

const std::vector<State>& States() {
  static const std::vector<State> states{
      {"next",
       [](const AdvanceControls& c) -> const Node* {
         c.nextButton.ShowNext([] {});
         return &c.nextButton.button->GetNode();
       }},
      {"start",
       [](const AdvanceControls& c) -> const Node* {
         c.nextButton.ShowStart([] {});
         return &c.nextButton.button->GetNode();
       }},
      {"waiting",
       [](const AdvanceControls& c) -> const Node* {
         // With no face to check, the null return makes the loop save the picture and skip the
         // colour comparison.
         c.nextButton.Hide();
         return nullptr;
       }},
      {"auto-play",
       [](const AdvanceControls& c) -> const Node* {
         // The next button is hidden first, so the sampled accent comes from the auto-play toggle.
         c.nextButton.SetVisible(false);
         c.autoPlayController.SetVisible(true);
         c.autoPlayController.ArmAdvance(AdvanceKind::Beat, [] {});
         c.handTutorialAutoPlay.SetActive(true);
         return &c.autoPlayController.toggleButton->GetNode();
       }},
      {"continue",
       [](const AdvanceControls& c) -> const Node* {
         c.nextButton.SetVisible(false);
         c.chapterEndContinueGroup.SetAlpha(1);
         return &c.chapterEndContinueButton.GetNode();
       }},
      {"hand",
       [](const AdvanceControls& c) -> const Node* {
         c.nextButton.ShowNext([] {});
         c.handTutorial.SetActive(true);
         return &c.nextButton.button->GetNode();
       }},
  };
  return states;
}

// Textures belong to the renderer that made them, so each aspect draws in a test of its own.
void EveryStateInEveryLanguage(int height, const std::string& aspect) {
  // One renderer serves the whole aspect: six states in three languages give eighteen pictures,
  // named like "advance-next-en-9x16".
  testing::Pictures pictures(height);
  for (const State& state : States()) {
    for (const Language& language :
         {Language{"en", LanguageCode::EN_US}, Language{"de", LanguageCode::DE}, Language{"ar", LanguageCode::AR}}) {
      const std::string name = std::string("advance-") + state.name + "-" + language.name + "-" + aspect;
      const AdvanceControls controls = BuildAdvanceControls(pictures.Open(language.code));
      const Node* accent = state.show(controls);
      pictures.Render(name, SETTLE_SECONDS);
      // The pixel is read after the render and before the close, while the node is still on
      // screen.
      if (accent) testing::ExpectNearColor(pictures.PixelAt(*accent, FACE_EDGE), Style::ACCENT, COLOUR_TOLERANCE, name);
      testing::Pictures::Close();
    }
  }
}

TEST(AdvancePicturesTest, NineBySixteen) { EveryStateInEveryLanguage(testing::PICTURE_HEIGHT_9_16, "9x16"); }

TEST(AdvancePicturesTest, NineByTwentyOne) { EveryStateInEveryLanguage(testing::PICTURE_HEIGHT_9_21, "9x21"); }

TEST(AdvanceTemplates, TheNextButtonIsFoundByItsFixedName) {
  // An empty scene is enough here, because the lookup needs only built nodes and no picture.
  SceneManager::Get().Register("wiring", [](Scene&) {});
  SceneManager::Get().LoadNow("wiring");
  Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
  const AdvanceControls controls = BuildAdvanceControls(canvas);
  // The name must match to the letter, and the lookup must return this very button, not just one
  // with the same name.
  EXPECT_EQ(Button::Find("button (ADVANCE-CONV)"), controls.nextButton.button.Get());
  EXPECT_EQ(Button::Find("chapterEndContinueButton"), &controls.chapterEndContinueButton);
}

}  // namespace
}  // namespace lorimend
