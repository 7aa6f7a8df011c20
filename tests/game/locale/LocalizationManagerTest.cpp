/*
 * Runs the localization manager in a scene with a temporary preference store and follows the
 * current language from where it is chosen to where it is shown. The first tests cover the choice
 * at start, from the save or the device, and how a change is stored and announced. The next cover
 * story and common texts, and the last ones labels, the language dropdown and the popup. Order
 * matters throughout: the save is added before the manager, and components are configured on
 * inactive nodes, then activated.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Dropdown.h"
#include "game/content/LibraryRouter.h"
#include "game/locale/LanguageDropdown.h"
#include "game/locale/LocalizationManager.h"
#include "game/locale/LocalizedText.h"
#include "game/panels/Popup.h"
#include "game/state/save/UserDataManager.h"
#include "services/core/ServicePreferences.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"
#include "story/StoryVariable.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

using L = LanguageCode;
using testing::LogCapture;
using testing::SteppedFrames;
using testing::TempFolder;

constexpr float CHAPTER_ID = 2;
constexpr const char* ARABIC_FONT = "Noto Sans Arabic";

class LocalizationManagerTest : public ::testing::Test {
 protected:
  // Gives a test its own data folder, preference store and scene, and a device language of
  // Brazilian Portuguese, which is what the manager starts in when no valid language is saved.
  void SetUp() override {
    Folders::Install(Folders::Resolve({.dataDir = folder.Path()}));
    services::ServicePreferences::Use(&store);
    SceneManager::Get().Register("boot", [](Scene&) {});
    SceneManager::Get().LoadNow("boot");
    ::setenv("LANG", "pt_BR.UTF-8", 1);
  }
  // The store is a member of the fixture, so the global pointer to it must be cleared before the
  // fixture is destroyed.
  void TearDown() override { services::ServicePreferences::Use(nullptr); }

  Node& Root() { return SceneManager::Get().Active()->Root(); }

  UserDataManager& AddSave() { return Root().AddChild("save").Add<UserDataManager>(); }

  // A manager with the languages French, Arabic (right to left, its own font) and British English.
  LocalizationManager& AddManager() {
    // Inactive until its tables are filled, because the manager picks its language when it is
    // activated and the tests expect both tables to be there by then.
    Node& node = Root().AddChild("localization", false);
    auto& manager = node.Add<LocalizationManager>();
    manager.languageDefinitions = LanguageDefinitions{};
    manager.languageDefinitions->languages = {{L::FR, "Français", false, std::nullopt},
                                              {L::AR, "العربية", true, std::string(ARABIC_FONT)},
                                              {L::EN_GB, "", false, std::nullopt}};
    manager.commonLocalization = CommonLocalizationSO{};
    manager.commonLocalization->entries = {{"play", {{L::FR, "Jouer"}, {L::EN_US, "Play"}}}};
    node.SetActive(true);
    return manager;
  }

  // The episode player is on chapter 2 of the active story, which has French texts.
  void PlayTranslatedChapter() {
    auto chapter = std::make_shared<StoryCreatorData>();
    chapter->chapterId = CHAPTER_ID;
    chapter->localization = std::make_shared<StoryLocalizationData>();
    // Translations are filed under an id, a field and a backend code. Option fields count from
    // zero, so "option_1" is the second option, and a variable's id gets the prefix "var_", so
    // "v1" is stored as "var_v1".
    chapter->localization->SetTranslation("c1", "text", "fr", "Bonjour");
    chapter->localization->SetTranslation("c1", "option_1", "fr", "Non");
    chapter->localization->SetTranslation("c1", "title", "fr", "");
    chapter->localization->SetTranslation("var_v1", "name", "fr", "Courage");
    LibraryRouter::SetActiveStoryId("wexborne");
    // Both hooks are static, so they reach a manager that already exists, and they have to be
    // replaced to be undone.
    LocalizationManager::currentChapterId = [] { return std::optional<float>(CHAPTER_ID); };
    // The lambda holds the chapter by shared pointer, which keeps it alive after this method
    // returns. Another story or chapter id gets null.
    LocalizationManager::findLoadedChapter = [chapter](const std::string& storyId, float chapterId) {
      return storyId == "wexborne" && chapterId == CHAPTER_ID ? chapter : nullptr;
    };
  }

  TempFolder folder;
  // Declared after folder because its path is built from it; members are destroyed in reverse
  // order, so the database goes before its folder does.
  Preferences store{folder / "preferences.db"};
  SteppedFrames frames;
};

TEST_F(LocalizationManagerTest, TheFirstLaunchTakesTheDeviceLanguageAndSavesIt) {
  UserDataManager& save = AddSave();
  LocalizationManager& manager = AddManager();
  EXPECT_EQ(manager.CurrentCode(), L::PT_BR);
  EXPECT_EQ(save.Language(), "PT_BR");
  // Reads the raw stored text, so the language must have been written to the store and not only
  // held in memory.
  EXPECT_NE(store.GetString(UserDataManager::SAVE_KEY).find(R"("language":"PT_BR")"), std::string::npos);
  EXPECT_EQ(manager.CurrentLanguageBackendCode(), "pt-br");
  EXPECT_EQ(DependencyResolver::Resolve<LocalizationManager>(), &manager);
}

TEST_F(LocalizationManagerTest, ASavedNameIsKeptAndAnythingElseIsReplacedByTheDeviceLanguage) {
  struct Case {
    const char* saved;
    LanguageCode expected;
    const char* stored;
  };
  // "fr" is a backend code and not a saved name, so it is rejected like any unknown value: the
  // device's PT_BR becomes current and overwrites it in the save.
  for (auto [saved, expected, stored] : {Case{"FR", L::FR, "FR"}, {"fr", L::PT_BR, "PT_BR"}, {"", L::PT_BR, "PT_BR"}}) {
    UserDataManager& save = AddSave();
    save.SetLanguage(saved);
    LocalizationManager& manager = AddManager();
    EXPECT_EQ(manager.CurrentCode(), expected) << saved;
    EXPECT_EQ(save.Language(), stored) << saved;
  }
}

TEST_F(LocalizationManagerTest, WithoutASaveTheDeviceLanguageHoldsAndNothingIsStored) {
  ::setenv("LANG", "be_BY.UTF-8", 1);
  // No save is added here. be_BY has no match among the languages, so the manager starts in EN_US,
  // and the later switch to French must work without creating a save entry.
  LocalizationManager& manager = AddManager();
  frames.Step();
  EXPECT_EQ(manager.CurrentCode(), L::EN_US);
  manager.SetLanguage(L::FR);
  EXPECT_FALSE(store.Has(UserDataManager::SAVE_KEY));
}

TEST_F(LocalizationManagerTest, AChangeIsSavedAndAnnouncedOnceAndAFailingHandlerSparesTheOthers) {
  UserDataManager& save = AddSave();
  LocalizationManager& manager = AddManager();
  int later = 0;
  // Connected first, so that its exception would keep the counting handler from running if the
  // manager did not catch it for each handler.
  ScopedConnection failing = manager.OnLanguageChanged([] { throw std::runtime_error("broken panel"); });
  ScopedConnection counting = manager.OnLanguageChanged([&] { ++later; });
  LogCapture log;
  // PT_BR is already current from the device, so this is no change and nothing is announced. The
  // switches to Arabic and then French bring the count to 2.
  manager.SetLanguage(L::PT_BR);
  EXPECT_EQ(later, 0);
  manager.SetLanguage(L::AR);
  manager.SetLanguage(L::FR);
  EXPECT_EQ(later, 2);
  EXPECT_EQ(save.Language(), "FR");
  EXPECT_TRUE(log.Contains("[Loc] OnLanguageChanged handler threw: "));
  EXPECT_TRUE(log.Contains("broken panel"));
  EXPECT_EQ(manager.CurrentLanguageDisplayName(), "Français");
  manager.SetLanguage(L::EN_GB);
  EXPECT_EQ(manager.CurrentLanguageDisplayName(), "EN_GB");
}

TEST_F(LocalizationManagerTest, StoryTextsComeFromTheChapterOnScreenExceptInEnglish) {
  LocalizationManager& manager = AddManager();
  StoryClip clip;
  clip.id = "c1";
  clip.text = "Hello";
  clip.title = "Which way?";
  clip.options.resize(2);
  clip.options[0].label = "Yes";
  clip.options[1].label = "No";
  StoryVariable courage;
  courage.id = "v1";
  courage.name = "Courage (en)";

  manager.SetLanguage(L::FR);
  // French is current, but no chapter is on screen yet, so the clip's own text is returned.
  EXPECT_EQ(manager.GetText(&clip), "Hello");
  PlayTranslatedChapter();
  EXPECT_EQ(manager.GetText(&clip), "Bonjour");
  EXPECT_EQ(manager.GetTitle(&clip), "Which way?");
  // Option 0 has no French translation and keeps its own label, while option 1 has one. An index
  // outside the two options, 2 or -1, gives an empty label instead of reading past the list.
  EXPECT_EQ(manager.GetOptionLabel(&clip, 0), "Yes");
  EXPECT_EQ(manager.GetOptionLabel(&clip, 1), "Non");
  EXPECT_EQ(manager.GetOptionLabel(&clip, 2), "");
  EXPECT_EQ(manager.GetOptionLabel(&clip, -1), "");
  EXPECT_EQ(manager.GetVariableName(&courage), "Courage");
  EXPECT_EQ(manager.GetText(nullptr), "");
  EXPECT_EQ(manager.GetVariableName(nullptr), "");

  // The hooks still report the translated chapter, so it is the switch to English that brings the
  // clip's own text back.
  manager.SetLanguage(L::EN_GB);
  EXPECT_EQ(manager.GetText(&clip), "Hello");
  // Now the language is French again and the chapter is gone, which also ends in the clip's own
  // text.
  LocalizationManager::currentChapterId = [] { return std::optional<float>(); };
  manager.SetLanguage(L::FR);
  EXPECT_EQ(manager.GetText(&clip), "Hello");
}

TEST_F(LocalizationManagerTest, CommonTextsAreReplacedOnlyByABundleWithEntries) {
  LocalizationManager& manager = AddManager();
  manager.SetLanguage(L::FR);
  int changes = 0;
  ScopedConnection counting = manager.OnLanguageChanged([&] { ++changes; });
  EXPECT_EQ(manager.GetCommon("play", ""), "Jouer");
  // A bundle without entries is ignored, so the texts stay and no change is announced.
  manager.ApplyCommonLocalization({});
  EXPECT_EQ(changes, 0);
  // The bundle replaces the whole table and is not merged into it. French is still current, but
  // "Jouer" is gone, so "play" now gives the English "Start". The new texts are announced as a
  // language change so that listeners refresh.
  manager.ApplyCommonLocalization({{"play", {{L::EN_US, "Start"}}}});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manager.GetCommon("play", ""), "Start");
  EXPECT_EQ(manager.GetCommon("missing", "Fallback"), "Fallback");

  // Without a common table a bundle is not taken and nothing is announced. Lookups then give the
  // fallback or the key, and the language's display name becomes its code.
  manager.commonLocalization.reset();
  manager.languageDefinitions.reset();
  manager.ApplyCommonLocalization({{"play", {{L::EN_US, "Again"}}}});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(manager.GetCommon("play", ""), "play");
  EXPECT_EQ(manager.GetCommon("play", "Go"), "Go");
  EXPECT_EQ(manager.CurrentLanguageDisplayName(), "FR");
  EXPECT_TRUE(manager.GetSupportedLanguages().empty());
}

TEST_F(LocalizationManagerTest, LabelsTakeTheLanguagesDirectionAndFontAndGetTheirOwnFontBack) {
  LocalizationManager& manager = AddManager();
  Node& node = Root().AddChild("title", false);
  auto& label = node.Add<Label>();
  // The text is set before activation because LocalizedText, given no key, takes the label's text
  // as its key. The device's PT_BR has no "play", so the label shows the English "Play".
  label.SetText("play");
  auto& text = node.Add<LocalizedText>();
  node.SetActive(true);
  EXPECT_EQ(text.ResolvedKey(), "play");
  EXPECT_EQ(label.Text(), "Play");

  // Arabic has no translation of "play", so the text stays English, but direction and font follow
  // the language and not the text found.
  manager.SetLanguage(L::AR);
  EXPECT_EQ(label.Text(), "Play");
  EXPECT_TRUE(label.RightToLeft());
  EXPECT_EQ(label.FontOverride(), ARABIC_FONT);

  manager.SetLanguage(L::FR);
  EXPECT_EQ(label.Text(), "Jouer");
  EXPECT_FALSE(label.RightToLeft());
  EXPECT_FALSE(label.FontOverride());

  // Without the font asked for, the label keeps what it has.
  manager.SetLanguage(L::AR);
  auto& plain = Root().AddChild("plain").Add<Label>();
  plain.SetFontOverride("Chosen");
  // Passing false leaves the font alone, while the direction is still applied, as Arabic is
  // current.
  manager.ApplyTextSettings(&plain, false);
  EXPECT_EQ(plain.FontOverride(), "Chosen");
  EXPECT_TRUE(plain.RightToLeft());
  // A null label must be accepted without a crash.
  manager.ApplyTextSettings(nullptr, true);

  // A label that is off hears nothing until it is on again.
  node.SetActive(false);
  // The label keeps the "Play" it showed under Arabic, and switching it on again brings it up to
  // date with French.
  manager.SetLanguage(L::FR);
  EXPECT_EQ(label.Text(), "Play");
  node.SetActive(true);
  EXPECT_EQ(label.Text(), "Jouer");
  // With its key cleared, the component reads the key from the label again, which now says
  // "Jouer". No entry has that key, so the lookup returns it unchanged and the label stays as it
  // was.
  text.SetKey("");
  EXPECT_EQ(text.ResolvedKey(), "Jouer");
  EXPECT_EQ(label.Text(), "Jouer");
}

TEST_F(LocalizationManagerTest, TheDropdownListsTheLanguagesAndSwitchesToThePickedOne) {
  LocalizationManager& manager = AddManager();
  manager.languageDefinitions->languages.push_back({L::AR, "Arabic again", true, std::string(ARABIC_FONT)});
  // Arabic is made current before the dropdown is activated, so the list must open with it
  // selected and the caption already in its direction and font.
  manager.SetLanguage(L::AR);
  Node& node = Root().AddChild("languageDropdown", false);
  auto& dropdown = node.Add<Dropdown>();
  auto& caption = node.AddChild("caption").Add<Label>();
  dropdown.SetCaption(caption);
  auto& languages = node.Add<LanguageDropdown>();
  languages.caption = caption;
  node.SetActive(true);
  // Both Arabic entries are listed; the later one is chosen.
  EXPECT_EQ(dropdown.Options(), (std::vector<std::string>{"Français", "العربية", "EN_GB", "Arabic again"}));
  EXPECT_EQ(dropdown.Selected(), 3);
  EXPECT_TRUE(caption.RightToLeft());
  EXPECT_EQ(caption.FontOverride(), ARABIC_FONT);

  int changes = 0;
  ScopedConnection counting = manager.OnLanguageChanged([&] { ++changes; });
  // Picking index 0 goes through the dropdown to the manager, which switches to French, and the
  // caption then loses the Arabic direction and font.
  dropdown.SetSelected(0);
  EXPECT_EQ(manager.CurrentCode(), L::FR);
  EXPECT_FALSE(caption.RightToLeft());
  EXPECT_FALSE(caption.FontOverride());
  // Index 0 is the language already current, 4 is one past the last of the four entries and -1
  // lies before the first. None of them may change the language, so the count stays at the one
  // change from the pick above.
  languages.OnValueChanged(0);
  languages.OnValueChanged(4);
  languages.OnValueChanged(-1);
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationManagerTest, TheDropdownWithoutAManagerSaysSoAndListsNothing) {
  Node& node = Root().AddChild("languageDropdown", false);
  auto& dropdown = node.Add<Dropdown>();
  // These options are set beforehand to show that a failed setup leaves the dropdown's list as it
  // found it.
  dropdown.SetOptions({"kept"});
  auto& languages = node.Add<LanguageDropdown>();
  // Starts capturing before the node is activated, since activation is when the message is logged.
  LogCapture log;
  node.SetActive(true);
  EXPECT_TRUE(log.Contains("[LanguageDropdown] LocalizationManager not found."));
  EXPECT_EQ(dropdown.Options(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(languages.Languages().empty());
}

TEST_F(LocalizationManagerTest, ThePopUpsTextsTakeTheLanguagesDirectionAndFont) {
  AddSave();
  LocalizationManager& manager = AddManager();
  // Arabic is current before the popup exists, so no later change will announce it. SetDescription
  // and SetBtnTitle must therefore apply direction and font themselves.
  manager.SetLanguage(L::AR);
  Node& window = Root().AddChild("popup");
  auto& popup = window.Add<Popup>();
  auto& description = window.AddChild("descriptionTxt").Add<Label>();
  auto& buttonText = window.AddChild("btnTxt").Add<Label>();
  popup.descriptionTxt = &description;
  popup.btnTxt = &buttonText;
  popup.SetDescription("لا يوجد اتصال");
  popup.SetBtnTitle("حسنا");
  for (Label* label : {&description, &buttonText}) {
    EXPECT_TRUE(label->RightToLeft());
    EXPECT_EQ(label->FontOverride(), ARABIC_FONT);
  }
}

}  // namespace
}  // namespace lorimend
