/*
 * Checks the language codes, the table of language definitions and the table of common texts, each
 * with small hand-made data, and the two tables also as shipped in the assets folder. The
 * hand-made cases pin the lookup rules, such as which duplicate wins and what stands in for a
 * missing entry. The shipped files are then tested for completeness against AllLanguages, so a new
 * language code fails here until both JSON files cover it.
 */
#include "engine/core/Json.h"
#include "engine/io/Folders.h"
#include "game/locale/CommonLocalization.h"
#include "game/locale/LanguageCode.h"
#include "game/locale/LanguageDefinitions.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lorimend {
namespace {

using L = LanguageCode;

TEST(LanguageCode, NamesAndBackendCodesFollowTheNumbers) {
  EXPECT_EQ(LanguageName(L::EN_US), "EN_US");
  // The numbers themselves are pinned: a code inserted before PT_BR would move it off 25, and one
  // added after VI would break the next check.
  EXPECT_EQ(static_cast<int>(L::PT_BR), 25);
  EXPECT_EQ(static_cast<int>(L::VI), LANGUAGE_COUNT - 1);
  EXPECT_EQ(LanguageBackendCode(L::ZH_HANT), "zh-hant");
  EXPECT_EQ(LanguageDefinitions::ToBackendCode(L::PT_BR), "pt-br");
  for (LanguageCode code : AllLanguages()) EXPECT_EQ(ParseLanguageName(LanguageName(code)), code);
  // Only the exact name parses: the save holds names, never backend codes.
  EXPECT_FALSE(ParseLanguageName("fr"));
  EXPECT_FALSE(ParseLanguageName("pt-br"));
  EXPECT_FALSE(ParseLanguageName(""));
}

TEST(LanguageCode, TheDeviceLanguageMapsByLanguageAndEverythingElseIsAmericanEnglish) {
  struct Case {
    const char* tag;
    LanguageCode expected;
  };
  // The region is mostly ignored: pt-PT still gives PT_BR and en-GB gives EN_US. Chinese is the
  // exception, where TW or Hant selects ZH_HANT and CN or Hans selects ZH. Older tags such as iw
  // and POSIX forms such as de_DE.UTF-8 must be understood too, and a language that has no match
  // ends at EN_US.
  for (auto [tag, expected] : {Case{"pt-BR", L::PT_BR},
                               {"pt-PT", L::PT_BR},
                               {"sh", L::SK},
                               {"sk-SK", L::SK},
                               {"be-BY", L::EN_US},
                               {"ca-ES", L::EN_US},
                               {"en-GB", L::EN_US},
                               {"af", L::EN_US},
                               {"zh-CN", L::ZH},
                               {"zh-Hans", L::ZH},
                               {"zh-TW", L::ZH_HANT},
                               {"zh-Hant-HK", L::ZH_HANT},
                               {"nb-NO", L::NB},
                               {"no", L::NB},
                               {"iw-IL", L::HE},
                               {"de_DE.UTF-8", L::DE},
                               {"", L::EN_US},
                               {"xx-YY", L::EN_US}}) {
    EXPECT_EQ(LanguageFromDeviceTag(tag), expected) << tag;
  }
}

TEST(LanguageDefinitions, LaterEntriesWinTheLookupAndNamesFallBackToTheCode) {
  LanguageDefinitions definitions;
  // French is listed twice, so the lookup has to return the second entry, "French". PT_BR and DE
  // are left out on purpose: the first shows its code as its name, the second gives a null entry
  // and counts as left to right.
  definitions.languages = {{L::FR, "Français", false, std::nullopt},
                           {L::AR, "", true, std::string("Noto Sans Arabic")},
                           {L::FR, "French", false, std::string("")}};
  EXPECT_EQ(definitions.GetDisplayName(L::FR), "French");
  EXPECT_EQ(definitions.GetDisplayName(L::AR), "AR");
  EXPECT_EQ(definitions.GetDisplayName(L::PT_BR), "PT_BR");
  EXPECT_TRUE(definitions.IsRtl(L::AR));
  EXPECT_FALSE(definitions.IsRtl(L::DE));
  EXPECT_EQ(definitions.GetFont(L::AR), "Noto Sans Arabic");
  EXPECT_FALSE(definitions.GetFont(L::FR));
  EXPECT_EQ(definitions.Get(L::DE), nullptr);
}

TEST(LanguageDefinitions, TheShippedTableListsEveryLanguageOnce) {
  auto text = testing::ReadFile(Folders::Get().Assets() / "settings/languages.json");
  std::string error;
  auto definitions = ParseJson<LanguageDefinitions>(text, &error);
  ASSERT_TRUE(definitions) << error;
  // The exact size, together with finding every code below, leaves no room for a duplicate entry.
  ASSERT_EQ(definitions->languages.size(), static_cast<size_t>(LANGUAGE_COUNT));
  for (LanguageCode code : AllLanguages()) {
    // Fatal, because the next line dereferences the same pointer.
    ASSERT_NE(definitions->Get(code), nullptr) << LanguageName(code);
    EXPECT_FALSE(definitions->Get(code)->displayName.empty());
    EXPECT_EQ(definitions->IsRtl(code), code == L::AR || code == L::HE) << LanguageName(code);
  }
  EXPECT_TRUE(definitions->GetFont(L::JA));
}

TEST(CommonLocalization, TheShippedTableHasEveryKeyInEveryLanguageWithTheKeyAsItsEnglish) {
  auto text = testing::ReadFile(Folders::Get().Assets() / "settings/common_texts.json");
  std::string error;
  auto texts = ParseJson<CommonLocalizationSO>(text, &error);
  ASSERT_TRUE(texts) << error;
  ASSERT_FALSE(texts->entries.empty());
  for (const CommonLocEntry& entry : texts->entries) {
    // Get also returns the key when it finds nothing, so this check alone would pass for an entry
    // without English. The count below closes that gap, and it also fails when a language is
    // translated twice.
    EXPECT_EQ(texts->Get(entry.key, L::EN_US, ""), entry.key);
    for (LanguageCode code : AllLanguages()) {
      // The English fallback would hide a missing translation from Get.
      EXPECT_EQ(
          std::ranges::count_if(entry.translations,
                                [&](const CommonLocTranslation& t) { return t.language == code && !t.value.empty(); }),
          1)
          << entry.key << " " << LanguageName(code);
    }
  }
}

TEST(CommonLocalization, LooksUpTheLanguageThenAmericanEnglishThenTheFallbackThenTheKey) {
  CommonLocalizationSO texts;
  // "shop" appears twice and has no English text, so it shows both that the later entry wins and
  // that the lookup can get past English.
  texts.entries = {{"play", {{L::FR, "Jouer"}, {L::EN_US, "Play"}, {L::DE, ""}}},
                   {"shop", {{L::FR, "Boutique (old)"}}},
                   {"shop", {{L::FR, "Boutique"}}},
                   {"empty", {{L::FR, ""}}},
                   {"", {{L::EN_US, "keyless"}}}};
  struct Case {
    const char* key;
    LanguageCode language;
    const char* fallback;
    const char* expected;
  };
  // For "shop" in German there is neither a German nor an English text, so the fallback "Store" is
  // returned; "missing" without a fallback comes back as its own key. Keys are case-sensitive, so
  // "PLAY" does not find "play".
  for (auto [key, language, fallback, expected] : {
           Case{"play", L::FR, "", "Jouer"},
           {"play", L::DE, "", "Play"},
           {"shop", L::FR, "", "Boutique"},
           {"shop", L::DE, "Store", "Store"},
           {"empty", L::FR, "", "empty"},
           {"missing", L::FR, "", "missing"},
           {"missing", L::FR, "Fallback", "Fallback"},
           {"", L::EN_US, "", ""},
           {"", L::EN_US, "given", "given"},
           {"PLAY", L::FR, "", "PLAY"},
       }) {
    EXPECT_EQ(texts.Get(key, language, fallback), expected) << key << " " << LanguageName(language);
  }
  // After entries is replaced, RebuildLookup runs before Get is asked again. "play" then gives the
  // new text, and "shop", gone from the table, gives its key.
  texts.entries = {{"play", {{L::FR, "Lancer"}}}};
  texts.RebuildLookup();
  EXPECT_EQ(texts.Get("play", L::FR, ""), "Lancer");
  EXPECT_EQ(texts.Get("shop", L::FR, ""), "shop");
}

}  // namespace
}  // namespace lorimend
