// Every interface text in every language: each key a panel shows has its own translation, each translation keeps the
// English text's placeholders, every character has a glyph in the game's fonts, and every label of every panel holds
// its text inside its box on 540x960 and 540x1260 screens. The keys are the ones the built panels ask for, so a text
// added to a template without a translation fails here.

#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "game/locale/CommonLocalization.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/UIManager.h"
#include "game/panels/UIPanel.h"
#include "scenes/PanelTemplates.h"
#include "scenes/Style.h"
#include "testing/SteppedFrames.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* SCENE = "interface-texts";
constexpr float SCREEN_WIDTH = 540;
constexpr float SCREEN_HEIGHT = 960;
constexpr float TALL_SCREEN_HEIGHT = 1260;
constexpr float SETTLE_SECONDS = 2;

// The language's own text for the key, without the English fallback that would hide its absence.
const CommonLocTranslation* OwnText(const CommonLocalizationSO& table, const std::string& key, LanguageCode language) {
  for (const CommonLocEntry& entry : table.entries) {
    if (entry.key != key) continue;
    for (const CommonLocTranslation& translation : entry.translations) {
      if (translation.language == language && !translation.value.empty()) return &translation;
    }
  }
  return nullptr;
}

class InterfaceTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
    SceneManager::Get().SetScreenSize({SCREEN_WIDTH, SCREEN_HEIGHT});
    SceneManager::Get().Register(SCENE, [](Scene&) {});
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // A fresh scene in the language, with the shipped tables; answers a canvas scaled as the game scales it.
  Node& Open(LanguageCode language) {
    SceneManager::Get().UnloadAll();
    SceneManager::Get().LoadNow(SCENE);
    Node& root = SceneManager::Get().Active()->Root();
    Node& holder = root.AddChild("LocalizationManager", false);
    loc = &holder.Add<LocalizationManager>();
    loc->UseShippedTables();
    holder.SetActive(true);
    loc->SetLanguage(language);
    Node& canvas = root.AddChild("canvas");
    canvas.Stretch();
    canvas.Add<Canvas>().SetMatchWidthOrHeight(Style::CANVAS_MATCH);
    return canvas;
  }

  // Every panel the panel manager carries, each shown on its own, then the overlays placed once in the game scene.
  // Calls look with each one shown and settled, under the panel's name.
  template <typename Look>
  void ShowEachPanel(LanguageCode language, Look look) {
    const size_t count = BuildPanelManager(Open(language)).panelTemplates.size();
    for (size_t index = 0; index < count; ++index) {
      Node& canvas = Open(language);
      UIManager& manager = BuildPanelManager(canvas);
      Node& node = manager.panelTemplates[index].build(canvas);
      UIPanel* panel = node.Get<UIPanel>();
      ASSERT_NE(panel, nullptr) << node.Name();
      panel->Show();
      Settle();
      look(node.Name(), node);
    }
    Node& canvas = Open(language);
    BuildFetchingPanel(canvas).Show();
    Settle();
    look("FetchingPanel", canvas);
  }

  void Settle() {
    Canvas::FitAll();
    frames.StepSeconds(SETTLE_SECONDS);
    Canvas::FitAll();
    frames.Step();
  }

  static std::vector<LocalizedText*> ShownTexts(const Node& root) {
    std::vector<LocalizedText*> texts = root.FindAllInChildren<LocalizedText>(false);
    std::erase_if(texts, [](LocalizedText* text) { return text->ResolvedKey().empty(); });
    return texts;
  }

  // Every label of every panel in every language on a screen of that height: inside its box, and in its language.
  void ExpectEveryLabelHoldsItsText(float height) {
    SceneManager::Get().SetScreenSize({SCREEN_WIDTH, height});
    for (LanguageCode language : AllLanguages()) {
      ShowEachPanel(language, [&](const std::string& panel, const Node& root) {
        for (Label* label : root.FindAllInChildren<Label>(false)) {
          const std::string& text = label->Text();
          if (text.empty()) continue;
          const std::string where = fmt::format("{} {} in {} at {}x{}: \"{}\"", panel, label->GetNode().Path(),
                                                LanguageName(language), SCREEN_WIDTH, height, text);
          if (label->Style().overflow != TextOverflow::Ellipsis) EXPECT_TRUE(label->Fits()) << where;
          const CommonLocTranslation* own = OwnText(Table(), text, language);
          EXPECT_TRUE(!own || own->value == text) << where << " is English";
        }
      });
    }
  }

  const CommonLocalizationSO& Table() const { return *loc->commonLocalization; }

  testing::SteppedFrames frames;
  LocalizationManager* loc = nullptr;
};

// The {0}-style placeholders of a text, in order of first appearance and without repeats.
std::vector<std::string> Placeholders(const std::string& text) {
  static const std::regex PLACEHOLDER(R"(\{\d+\})");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), PLACEHOLDER); it != std::sregex_iterator(); ++it) {
    if (std::ranges::find(found, it->str()) == found.end()) found.push_back(it->str());
  }
  std::ranges::sort(found);
  return found;
}

TEST_F(InterfaceTextsTest, EveryKeyAPanelShowsHasATextInEveryLanguage) {
  std::set<std::string> keys;
  ShowEachPanel(LanguageCode::EN_US, [&](const std::string&, const Node& root) {
    for (LocalizedText* text : ShownTexts(root)) keys.insert(text->ResolvedKey());
  });
  ASSERT_FALSE(keys.empty());
  for (LanguageCode language : AllLanguages()) {
    for (const std::string& key : keys) {
      EXPECT_NE(OwnText(Table(), key, language), nullptr)
          << "no " << LanguageName(language) << " text for \"" << key << "\"";
    }
  }
}

TEST_F(InterfaceTextsTest, EveryTranslationKeepsThePlaceholdersOfItsEnglishText) {
  Open(LanguageCode::EN_US);
  for (const CommonLocEntry& entry : Table().entries) {
    const std::vector<std::string> expected = Placeholders(entry.key);
    for (const CommonLocTranslation& translation : entry.translations) {
      EXPECT_EQ(Placeholders(translation.value), expected)
          << LanguageName(translation.language) << " \"" << translation.value << "\" for \"" << entry.key << "\"";
    }
  }
}

TEST_F(InterfaceTextsTest, EveryTextOfEveryLanguageHasAGlyphForEachCharacter) {
  for (LanguageCode language : AllLanguages()) {
    Node& canvas = Open(language);
    Label& label = canvas.AddChild("probe").Add<Label>();
    loc->ApplyTextSettings(&label, true);
    for (const CommonLocEntry& entry : Table().entries) {
      label.SetText(loc->GetCommon(entry.key, ""));
      std::string codes;
      for (uint32_t code : label.MissingCharacters()) codes += fmt::format(" U+{:04X}", code);
      EXPECT_TRUE(codes.empty()) << LanguageName(language) << " \"" << label.Text() << "\" lacks" << codes;
    }
  }
}

// A label still in English where its language has a text of its own was written past the localization.
TEST_F(InterfaceTextsTest, EveryLabelOfEveryPanelHoldsItsTextInItsLanguageOnANineBySixteenPhone) {
  ExpectEveryLabelHoldsItsText(SCREEN_HEIGHT);
}

TEST_F(InterfaceTextsTest, EveryLabelOfEveryPanelHoldsItsTextInItsLanguageOnANineByTwentyOnePhone) {
  ExpectEveryLabelHoldsItsText(TALL_SCREEN_HEIGHT);
}

}  // namespace
}  // namespace lorimend
