/*
 * Compares ToUpper, ToLower and ShowsNothing with literal expected results, printing the input
 * when one differs.
 */
#include "engine/text/TextCase.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(TextCase, MapsEveryScriptByFullCaseRules) {
  struct Case {
    const char* text;
    const char* language;
    const char* upper;
    const char* lower;
  };
  // Mapping can change the length of a text and depend on position: ß becomes SS, and the last Σ
  // of ΟΔΟΣ becomes ς while the first letter of Σοφία becomes σ. With "tr", i pairs with İ and ı
  // with I.
  for (auto [text, language, upper, lower] : {
           Case{"Straße", "", "STRASSE", "straße"},
           {"Привет Мир", "", "ПРИВЕТ МИР", "привет мир"},
           {"ΟΔΟΣ Σοφία", "", "ΟΔΟΣ ΣΟΦΊΑ", "οδος σοφία"},
           {"istanbul IŞIK", "tr", "İSTANBUL IŞIK", "istanbul ışık"},
           {"istanbul", "", "ISTANBUL", "istanbul"},
           {"مرحبا 你好 123", "", "مرحبا 你好 123", "مرحبا 你好 123"},
           {"ǅemal", "", "ǄEMAL", "ǆemal"},
       }) {
    EXPECT_EQ(ToUpper(text, language), upper) << text;
    EXPECT_EQ(ToLower(text, language), lower) << text;
  }
}

TEST(TextCase, WhiteSpaceOfAnyScriptShowsNothing) {
  for (const char* blank : {"", " \t\n", "\u00A0", "\u3000 \u2003"}) EXPECT_TRUE(ShowsNothing(blank)) << blank;
  // The lone byte \xFF is not valid UTF-8, yet it counts as something shown.
  for (const char* shown : {"a", " \u00A0x", "\u4F60", "\xFF"}) EXPECT_FALSE(ShowsNothing(shown)) << shown;
}

TEST(TextCase, ReplacesInvalidUtf8) { EXPECT_EQ(ToUpper("a\xFFz"), "A\uFFFDZ"); }

}  // namespace
}  // namespace lorimend
