// The sample story's first chapter read in the device's language: a first launch under a language the chapter is
// translated into shows its opening line in that language in the chat, and one the chapter has no text for shows
// the line as written. Every character of every translation of the chapter has a glyph in the game's fonts.

#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "game/content/loader/ChapterDTO.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LocalizationManager.h"
#include "journeys/StoryJourney.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace lorimend::testing {
namespace {

const std::filesystem::path CHAPTER_SOURCES =
    std::filesystem::path(LORIMEND_SAMPLE_SOURCES) / "lantern_row/chapter_001";
// The chapter's opening narration, the first line a player reads.
constexpr const char* OPENING_BEAT = "rain_n1";
constexpr const char* LINE_FIELD = "text";
constexpr double OPENING_LIMIT_SECONDS = 120;

LocalizationDTO ChapterTranslations() {
  std::string error;
  std::optional<std::string> text = Files::Read(CHAPTER_SOURCES / "localization.json");
  EXPECT_TRUE(text) << CHAPTER_SOURCES;
  std::optional<LocalizationDTO> translations = ChapterPackage::ParseLocalization(text.value_or(""), &error);
  EXPECT_TRUE(translations) << error;
  return translations.value_or(LocalizationDTO{});
}

// The opening line as the chapter writes it.
std::string AuthoredOpening() {
  std::string error;
  std::optional<std::string> text = Files::Read(CHAPTER_SOURCES / "chapter.json");
  EXPECT_TRUE(text) << CHAPTER_SOURCES;
  std::optional<ChapterDTO> chapter = ChapterPackage::ParseChapter(text.value_or(""), &error);
  if (!chapter) {
    ADD_FAILURE() << error;
    return {};
  }
  for (const auto& scene : chapter->scenes) {
    if (!scene) continue;
    for (const auto& segment : scene->segments) {
      if (!segment) continue;
      for (const auto& clip : segment->clips) {
        if (clip && clip->id == OPENING_BEAT) return clip->text;
      }
    }
  }
  ADD_FAILURE() << "chapter 1 has no beat " << OPENING_BEAT;
  return {};
}

// The opening line's translation for a backend code; empty when the chapter has none.
std::string TranslatedOpening(const std::string& code) {
  for (const auto& entry : ChapterTranslations().entries) {
    if (!entry || entry->clipId != OPENING_BEAT || entry->field != LINE_FIELD) continue;
    for (const auto& translation : entry->translations) {
      if (translation && translation->langCode == code) return translation->value;
    }
  }
  return {};
}

struct DeviceLanguage {
  const char* locale;
  // The chapter's code for the language, or empty for one it has no translations in.
  const char* chapterCode;
};

void PrintTo(const DeviceLanguage& language, std::ostream* out) { *out << language.locale; }

class ChapterLanguageJourneyTest : public StoryJourney, public ::testing::WithParamInterface<DeviceLanguage> {
 protected:
  bool ChatShows(const std::string& line) const {
    for (const auto& item : driver->Screen()) {
      if (item.text == line) return true;
    }
    return false;
  }
};

TEST_P(ChapterLanguageJourneyTest, TheOpeningLineShowsInTheDevicesLanguageOrAsWritten) {
  const DeviceLanguage& language = GetParam();
  const std::string translated = TranslatedOpening(language.chapterCode);
  ASSERT_EQ(translated.empty(), std::string(language.chapterCode).empty()) << language.chapterCode;
  const std::string expected = translated.empty() ? AuthoredOpening() : translated;
  ASSERT_FALSE(expected.empty());
  ASSERT_EQ(setenv("LANG", language.locale, 1), 0);
  UseSampleStory();
  Launch();
  EXPECT_TRUE(PlayUntil([&] { return ChatShows(expected); }, OPENING_LIMIT_SECONDS))
      << "\"" << expected << "\" never showed\n"
      << DescribeScreen();
}

INSTANTIATE_TEST_SUITE_P(EachTranslationAndTwoWithout, ChapterLanguageJourneyTest,
                         ::testing::Values(DeviceLanguage{"es_ES.UTF-8", "es"}, DeviceLanguage{"de_DE.UTF-8", "de"},
                                           DeviceLanguage{"ar_EG.UTF-8", "ar"}, DeviceLanguage{"hi_IN.UTF-8", "hi"},
                                           DeviceLanguage{"ja_JP.UTF-8", "ja"},
                                           // French has interface texts but no chapter text; English is the base.
                                           DeviceLanguage{"fr_FR.UTF-8", ""}, DeviceLanguage{"en_GB.UTF-8", ""}));

// Each translation shaped as the game shapes a line in its language, with that language's own font.
TEST(ChapterLanguageGlyphs, EveryCharacterOfEveryTranslationHasAGlyph) {
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  SceneManager::Get().Register("glyphs", [](Scene&) {});
  SceneManager::Get().LoadNow("glyphs");
  Node& root = SceneManager::Get().Active()->Root();
  Node& holder = root.AddChild("LocalizationManager", false);
  auto& loc = holder.Add<LocalizationManager>();
  loc.UseShippedTables();
  holder.SetActive(true);
  Label& label = root.AddChild("probe").Add<Label>();

  const LocalizationDTO translations = ChapterTranslations();
  ASSERT_FALSE(translations.languages.empty());
  for (const std::string& code : translations.languages) {
    const auto language = std::ranges::find(AllLanguages(), code, LanguageBackendCode);
    ASSERT_NE(language, AllLanguages().end()) << code;
    loc.SetLanguage(*language);
    loc.ApplyTextSettings(&label, true);
    for (const auto& entry : translations.entries) {
      if (!entry) continue;
      for (const auto& translation : entry->translations) {
        if (!translation || translation->langCode != code) continue;
        label.SetText(translation->value);
        std::string codes;
        for (uint32_t missing : label.MissingCharacters()) codes += fmt::format(" U+{:04X}", missing);
        EXPECT_TRUE(codes.empty()) << code << " " << entry->clipId << "/" << entry->field << " \"" << translation->value
                                   << "\" lacks" << codes;
      }
    }
  }
  SceneManager::Get().UnloadAll();
}

}  // namespace
}  // namespace lorimend::testing
