#include "engine/core/DependencyResolver.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneDrawer.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "scenes/PanelTemplates.h"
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
constexpr float SETTLE_SECONDS = 2;
constexpr float FIT_SLACK = 1;
constexpr int COLOUR_TOLERANCE = 12;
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

const std::vector<Picture>& Pictures() {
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
         FtuePanel& hint = BuildFtueHint(canvas, "autoPlayHint", HINT_TEXT, DismissMode::AutoPlayButtonPress);
         hint.Show();
         return hint.GetNode().FindDescendant("dot");
       }},
  };
  return pictures;
}

class PanelPicturesTest : public ::testing::Test {
 protected:
  void EveryPanelInEveryLanguage(int height, const std::string& aspect);

  void Open(int height) {
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    renderer = std::make_unique<testing::OffscreenRenderer>(WIDTH, height);
    SceneManager::Get().SetScreenSize({static_cast<float>(WIDTH), static_cast<float>(height)});
    SceneManager::Get().Register("pictures", [](Scene&) {});
  }
  // The game's localization manager with its shipped tables, in the language, before any panel is built.
  void Build(LanguageCode language) {
    SceneManager::Get().LoadNow("pictures");
    Node& holder = SceneManager::Get().Active()->Root().AddChild("LocalizationManager", false);
    LocalizationManager& loc = holder.Add<LocalizationManager>();
    loc.UseShippedTables();
    holder.SetActive(true);
    loc.SetLanguage(language);
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
  }

  // Every label on screen holds its text inside its rectangle, and its rectangle inside the screen.
  void ExpectNoClippedText(const std::string& name) {
    for (Label* label : SceneManager::Get().FindAll<Label>()) {
      const Node& node = label->GetNode();
      const Vec2 size = node.Size();
      EXPECT_LE(label->PreferredHeight(size.x), size.y + FIT_SLACK) << name << ": " << label->Text();
      const Rect world = node.WorldRect();
      EXPECT_GE(world.Min().x, -FIT_SLACK) << name << ": " << label->Text();
      EXPECT_LE(world.Max().x, WIDTH + FIT_SLACK) << name << ": " << label->Text();
    }
  }

  // A shipped translation reached every fixed text, in place of its English key.
  static void ExpectTranslated(LanguageCode language, const std::string& name) {
    if (IsEnglish(language)) return;
    for (LocalizedText* text : SceneManager::Get().FindAll<LocalizedText>()) {
      EXPECT_NE(text->GetNode().Get<Label>()->Text(), text->ResolvedKey()) << name;
    }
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
    ExpectNoClippedText(name);
  }

  // The colour drawn at the middle height of a node, this far across it.
  Color PixelAt(const Node& node, float across) const {
    const Rect rect = node.WorldRect();
    const Vec2 point{rect.Min().x + across * rect.Size().x, rect.Center().y};
    return renderer->Pixel(static_cast<int>(point.x), renderer->Height() - 1 - static_cast<int>(point.y));
  }
  static void ExpectNear(const Color& actual, const Color& expected, const std::string& what) {
    EXPECT_NEAR(actual.r * 255, expected.r * 255, COLOUR_TOLERANCE) << what;
    EXPECT_NEAR(actual.g * 255, expected.g * 255, COLOUR_TOLERANCE) << what;
    EXPECT_NEAR(actual.b * 255, expected.b * 255, COLOUR_TOLERANCE) << what;
  }

  testing::SteppedFrames frames;
  std::unique_ptr<testing::OffscreenRenderer> renderer;
  Node* canvasNode = nullptr;
};

// Textures belong to the renderer that made them, so each aspect draws in a process of its own.
void PanelPicturesTest::EveryPanelInEveryLanguage(int height, const std::string& aspect) {
  Open(height);
  for (const Picture& picture : Pictures()) {
    for (const Language& language : Languages()) {
      const std::string name = std::string(picture.name) + "-" + language.name + "-" + aspect;
      Build(language.code);
      const Node* accent = picture.show(*canvasNode);
      ASSERT_NE(accent, nullptr) << name;
      ExpectTranslated(language.code, name);
      Render(name);
      ExpectNear(PixelAt(*accent, picture.across), Style::ACCENT, name);
      SceneManager::Get().UnloadAll();
    }
  }
}

TEST_F(PanelPicturesTest, NineBySixteen) { EveryPanelInEveryLanguage(HEIGHT_9_16, "9x16"); }

TEST_F(PanelPicturesTest, NineByTwentyOne) { EveryPanelInEveryLanguage(HEIGHT_9_21, "9x21"); }

}  // namespace
}  // namespace lorimend
