/*
 * Checks the translation store that goes with a chapter. A text is addressed by clip id, field and
 * language code; the first two must match exactly, while the language ignores case. Setting a
 * translation reuses a matching entry or appends one, and removing a language clears it from both
 * the language list and the entries. One test covers ownership between the chapter and its
 * translations, and the last pins down the key names shared with stored files.
 */
#include "story/StoryLocalizationData.h"

#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(StoryLocalizationData, FindsATranslationByExactKeyAndAnyCaseOfLanguage) {
  StoryLocalizationData data;
  // The key beat2/title appears twice with different languages, so looking for "de" shows whether
  // the search goes on past the first matching entry.
  data.entries = {
      {"beat1", "text", {{"fr", "Bonjour"}, {"pt-br", "Olá"}, {"es", ""}}},
      {"beat2", "title", {{"fr", "first"}}},
      {"beat2", "title", {{"de", "second"}}},
  };
  struct Case {
    std::string clipId, field, langCode;
    std::optional<std::string> expected;
  };
  // The optional keeps two answers apart: nullopt when there is no such translation, and an empty
  // string when one is stored but blank.
  for (const auto& [clipId, field, langCode, expected] : {
           Case{"beat1", "text", "FR", "Bonjour"},
           Case{"beat1", "text", "PT-BR", "Olá"},
           Case{"beat1", "text", "de", std::nullopt},
           Case{"beat1", "Text", "fr", std::nullopt},
           Case{"BEAT1", "text", "fr", std::nullopt},
           Case{"beat1", "text", "es", ""},             // empty, for the reader to fall back on
           Case{"beat2", "title", "de", std::nullopt},  // only the first entry of a key counts
           Case{"beat3", "text", "fr", std::nullopt},
       }) {
    EXPECT_EQ(data.GetTranslation(clipId, field, langCode), expected) << clipId << "/" << field << "/" << langCode;
  }
}

TEST(StoryLocalizationData, SetTranslationUpdatesInPlaceOrAppends) {
  StoryLocalizationData data;
  data.SetTranslation("chapter", "title", "fr", "Le début");
  // The code differs in case only, so the text is replaced and the stored code stays "fr". With
  // German added next, the title entry holds two translations, and var_heat makes the second
  // entry.
  data.SetTranslation("chapter", "title", "FR", "Le commencement");
  data.SetTranslation("chapter", "title", "de", "Der Anfang");
  data.SetTranslation("var_heat", "name", "de", "HITZE");

  ASSERT_EQ(data.entries.size(), 2u);
  ASSERT_EQ(data.entries[0].translations.size(), 2u);
  EXPECT_EQ(data.entries[0].translations[0].langCode, "fr");
  EXPECT_EQ(data.GetTranslation("chapter", "title", "fr"), "Le commencement");
  EXPECT_EQ(data.GetTranslation("var_heat", "name", "de"), "HITZE");
}

TEST(StoryLocalizationData, RemoveLanguageDropsItEverywhereInAnyCase) {
  StoryLocalizationData data;
  // The language is listed twice in different case, so removal has to take out all matches and not
  // stop at the first.
  data.languages = {"fr", "DE", "de", "es"};
  data.entries = {{"a", "text", {{"de", "x"}, {"fr", "y"}}}, {"b", "text", {{"De", "z"}}}};
  data.RemoveLanguage("de");
  EXPECT_EQ(data.languages, (std::vector<std::string>{"fr", "es"}));
  EXPECT_EQ(data.entries[0].translations.size(), 1u);
  // The entry has lost its last translation but stays in the list with its key.
  EXPECT_TRUE(data.entries[1].translations.empty());
  EXPECT_EQ(data.GetTranslation("a", "text", "fr"), "y");
}

TEST(StoryLocalizationData, DoesNotKeepItsChapterAlive) {
  auto chapter = std::make_shared<StoryCreatorData>();
  chapter->localization = std::make_shared<StoryLocalizationData>();
  // The chapter owns its translations through a shared pointer, and they point back through a weak
  // one. A shared pointer in both directions would form a cycle that is never freed.
  chapter->localization->chapter = chapter;
  std::weak_ptr<StoryLocalizationData> translations = chapter->localization;
  // The pointers from lock() are temporaries that end with this statement. Kept in variables, they
  // would hold the objects alive past the reset below.
  EXPECT_EQ(translations.lock()->chapter.lock(), chapter);

  chapter.reset();
  EXPECT_TRUE(translations.expired());
}

TEST(TranslationKeys, NameOptionsByPositionAndVariablesByPrefix) {
  // Positions count from zero and are written without padding.
  EXPECT_EQ(TranslationKeys::OptionField(0), "option_0");
  EXPECT_EQ(TranslationKeys::OptionField(12), "option_12");
  EXPECT_EQ(TranslationKeys::VariableClipId("heat"), "var_heat");
}

}  // namespace
}  // namespace lorimend
