/*
 * Checks that labels already on screen follow the localization manager when the language or the
 * common texts change. The fixture loads an empty scene, and AddManager puts a manager with a
 * small hand-written table into it. Panels are built after that manager, then their labels are
 * read again after SetLanguage or ApplyCommonLocalization. Teardown unloads the scene, so no test
 * starts with the nodes of another.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "scenes/PanelTemplates.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

using L = LanguageCode;

constexpr const char* TITLE = "No connection";
constexpr const char* RETRY = "Try again";
constexpr const char* FRENCH_TITLE = "Pas de connexion";
constexpr const char* ARABIC_TITLE = "لا يوجد اتصال";
constexpr const char* ARABIC_FONT = "Noto Sans Arabic";

class PanelTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before LoadNow asks for it by name. The builder is empty because the tests add
    // their own nodes under Root(), which needs this scene to be active.
    SceneManager::Get().Register("panels", [](Scene&) {});
    SceneManager::Get().LoadNow("panels");
  }
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  Node& Root() { return SceneManager::Get().Active()->Root(); }

  // French and Arabic (right to left, its own font) know the title; no language knows the retry button's text.
  LocalizationManager& AddManager() {
    // Added inactive and switched on below, once the languages and texts are filled in, so the
    // manager does not become active with empty tables.
    Node& node = Root().AddChild("LocalizationManager", false);
    auto& manager = node.Add<LocalizationManager>();
    manager.languageDefinitions = LanguageDefinitions{};
    manager.languageDefinitions->languages = {{L::FR, "Français", false, std::nullopt},
                                              {L::AR, "العربية", true, std::string(ARABIC_FONT)}};
    manager.commonLocalization = CommonLocalizationSO{};
    manager.commonLocalization->entries = {{TITLE, {{L::EN_US, TITLE}, {L::FR, FRENCH_TITLE}, {L::AR, ARABIC_TITLE}}}};
    node.SetActive(true);
    return manager;
  }

  // The path is followed from root by node names, and must end at a node that carries a Label,
  // since the result is handed out as a reference.
  static Label& LabelAt(const Node& root, const char* path) {
    const Node* node = root.FindChildPath(path);
    EXPECT_NE(node, nullptr) << path;
    return *node->Get<Label>();
  }

  testing::SteppedFrames frames;
};

TEST_F(PanelTextsTest, ASwitchOfLanguageRewritesTheShownPanelAndAnUntranslatedKeyStaysEnglish) {
  LocalizationManager& loc = AddManager();
  BuildPanelManager(Root());
  NoInternet* panel = UIManager::Instance().ShowPanel<NoInternet>();
  ASSERT_NE(panel, nullptr);
  // Both labels are looked up once and kept through all the switches, so the expectations hold for
  // the panel already on screen and not for one shown anew.
  Label& title = LabelAt(panel->GetNode(), "card/content/title");
  Label& retry = *panel->retryButton->GetNode().FindChildPath("text")->Get<Label>();
  EXPECT_EQ(title.Text(), TITLE);

  struct Case {
    LanguageCode language;
    const char* title;
    bool rightToLeft;
    // Empty means the label is expected to have no font override.
    std::optional<std::string> font;
  };
  for (const auto& [language, expected, rightToLeft, font] :
       {Case{L::FR, FRENCH_TITLE, false, std::nullopt},
        {L::AR, ARABIC_TITLE, true, std::string(ARABIC_FONT)},
        // Back from a language with a font of its own: the label's own font and direction return.
        {L::EN_US, TITLE, false, std::nullopt},
        // A language with no text of its own shows the English one.
        {L::DE, TITLE, false, std::nullopt}}) {
    // The rows run in order on the same panel, so each starts from the state the row before left:
    // the English row shows that nothing of the Arabic one remains.
    loc.SetLanguage(language);
    EXPECT_EQ(title.Text(), expected) << LanguageName(language);
    EXPECT_EQ(title.RightToLeft(), rightToLeft) << LanguageName(language);
    EXPECT_EQ(title.FontOverride(), font) << LanguageName(language);
    EXPECT_EQ(retry.Text(), RETRY) << LanguageName(language);
    // Direction follows the language and not the text: in Arabic the button still reads "Try
    // again" but is expected to run right to left.
    EXPECT_EQ(retry.RightToLeft(), rightToLeft) << LanguageName(language);
  }
}

TEST_F(PanelTextsTest, APanelBuiltInALanguageShowsItAndFollowsNewCommonTexts) {
  LocalizationManager& loc = AddManager();
  loc.SetLanguage(L::FR);
  FetchingPanel& panel = BuildFetchingPanel(Root());
  panel.Show();
  Label& title = LabelAt(panel.GetNode(), "overlay/title");
  // French is already set, yet the title is expected to be in English, because the table from
  // AddManager has no entry for this text.
  EXPECT_EQ(title.Text(), "Opening the next chapter");
  // The content server's bundle replaces the common texts while the overlay is up.
  loc.ApplyCommonLocalization({{"Opening the next chapter", {{L::FR, "Ouverture du chapitre suivant"}}}});
  // No SetLanguage call comes between, so replacing the texts must by itself rewrite the visible
  // label.
  EXPECT_EQ(title.Text(), "Ouverture du chapitre suivant");
}

}  // namespace
}  // namespace lorimend
