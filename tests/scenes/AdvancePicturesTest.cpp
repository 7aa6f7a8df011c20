#include "engine/core/DependencyResolver.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/NextButton.h"
#include "game/locale/LocalizationManager.h"
#include "scenes/AdvanceTemplates.h"
#include "scenes/Style.h"
#include "testing/OffscreenRenderer.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr int WIDTH = 1080;
constexpr int HEIGHT_9_16 = 1920;
constexpr int HEIGHT_9_21 = 2520;
constexpr float SETTLE_SECONDS = 1;
constexpr float FIT_SLACK = 1;
constexpr int COLOUR_TOLERANCE = 16;
// Where on the next button's face the accent shows clear of its caption.
constexpr float FACE_EDGE = 0.08f;

struct Language {
  const char* name;
  LanguageCode code;
};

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
      {"waiting",
       [](const AdvanceControls& c) -> const Node* {
         c.nextButton.Hide();
         return nullptr;
       }},
      {"auto-play",
       [](const AdvanceControls& c) -> const Node* {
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

class AdvancePicturesTest : public ::testing::Test {
 protected:
  void EveryStateInEveryLanguage(int height, const std::string& aspect) {
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    renderer = std::make_unique<testing::OffscreenRenderer>(WIDTH, height);
    SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(height)});
    SceneManager::Get().Register("pictures", [](Scene&) {});
    for (const State& state : States()) {
      for (const Language& language :
           {Language{"en", LanguageCode::EN_US}, Language{"de", LanguageCode::DE}, Language{"ar", LanguageCode::AR}}) {
        const std::string name = std::string("advance-") + state.name + "-" + language.name + "-" + aspect;
        Node& canvas = Build(language.code);
        const AdvanceControls controls = BuildAdvanceControls(canvas);
        const Node* accent = state.show(controls);
        Render(name);
        if (accent) ExpectAccent(*accent, name);
        SceneManager::Get().UnloadAll();
      }
    }
  }

  Node& Build(LanguageCode language) {
    SceneManager::Get().LoadNow("pictures");
    Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
    LocalizationManager& loc = holder.Add<LocalizationManager>();
    loc.UseShippedTables();
    holder.SetActive(true);
    loc.SetLanguage(language);
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
    return canvas;
  }

  void Render(const std::string& name) {
    Canvas::FitAll();
    frames.StepSeconds(SETTLE_SECONDS);
    Canvas::FitAll();
    frames.Step();
    DrawList list;
    SceneDrawer::DrawAll(list);
    renderer->Clear(Style::INK);
    renderer->Draw(list);
    std::filesystem::create_directories(LORIMEND_SHOT_DIR);
    EXPECT_TRUE(renderer->SavePng(std::string(LORIMEND_SHOT_DIR) + "/" + name + ".png"));
    for (Label* label : SceneManager::Get().FindAll<Label>()) {
      const Node& node = label->GetNode();
      if (!node.ActiveInHierarchy()) continue;
      EXPECT_LE(label->PreferredHeight(node.Size().x), node.Size().y + FIT_SLACK) << name << ": " << label->Text();
      EXPECT_GE(node.WorldRect().Min().x, -FIT_SLACK) << name;
      EXPECT_LE(node.WorldRect().Max().x, WIDTH + FIT_SLACK) << name;
    }
  }

  void ExpectAccent(const Node& node, const std::string& name) const {
    const Rect rect = node.WorldRect();
    const Vec2 point{rect.Min().x + FACE_EDGE * rect.Size().x, rect.Center().y};
    const Color pixel = renderer->Pixel(static_cast<int>(point.x), renderer->Height() - 1 - static_cast<int>(point.y));
    EXPECT_NEAR(pixel.r * 255, Style::ACCENT.r * 255, COLOUR_TOLERANCE) << name;
    EXPECT_NEAR(pixel.g * 255, Style::ACCENT.g * 255, COLOUR_TOLERANCE) << name;
    EXPECT_NEAR(pixel.b * 255, Style::ACCENT.b * 255, COLOUR_TOLERANCE) << name;
  }

  testing::SteppedFrames frames;
  std::unique_ptr<testing::OffscreenRenderer> renderer;
};

TEST_F(AdvancePicturesTest, NineBySixteen) { EveryStateInEveryLanguage(HEIGHT_9_16, "9x16"); }

TEST_F(AdvancePicturesTest, NineByTwentyOne) { EveryStateInEveryLanguage(HEIGHT_9_21, "9x21"); }

TEST(AdvanceTemplates, TheNextButtonIsFoundByItsFixedName) {
  SceneManager::Get().Register("wiring", [](Scene&) {});
  SceneManager::Get().LoadNow("wiring");
  Node& canvas = SceneManager::Get().Active()->Root().AddChild("canvas");
  const AdvanceControls controls = BuildAdvanceControls(canvas);
  EXPECT_EQ(Button::Find("button (ADVANCE-CONV)"), controls.nextButton.button.Get());
  EXPECT_EQ(Button::Find("chapterEndContinueButton"), &controls.chapterEndContinueButton);
}

}  // namespace
}  // namespace lorimend
