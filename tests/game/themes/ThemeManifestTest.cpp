/*
 * Checks how manifest text turns into slot keys, modes, colours and ids, and what stands in when
 * the text is wrong. It works on plain values, with no server, folder or frames. Most checks run a
 * table of inputs through one parser and print the input on a mismatch, so a failing row can be
 * told from its neighbours.
 */
#include "game/themes/Theme.h"
#include "game/themes/ThemeManifest.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(ThemeSlotNames, MatchIgnoringCaseOrByNumber) {
  struct Case {
    const char* text;
    std::optional<ThemeSpriteSlotKey> key;
  };
  // The numbers pin both ends of the range: 0 and 46 are the first and last sprite slots, while -1
  // and 47 fall just outside and give no key. Spaces around a name are ignored, but a near miss
  // such as NpcBubble matches nothing.
  for (auto [text, key] : {Case{"NpcDialogueBubble", ThemeSpriteSlotKey::NpcDialogueBubble},
                           {"npcdialoguebubble", ThemeSpriteSlotKey::NpcDialogueBubble},
                           {" ResponseGemIcon ", ThemeSpriteSlotKey::ResponseGemIcon},
                           {"46", ThemeSpriteSlotKey::EpisodeEndPanelBg},
                           {"0", ThemeSpriteSlotKey::TopPanelBg},
                           {"47", std::nullopt},
                           {"-1", std::nullopt},
                           {"NpcBubble", std::nullopt},
                           {"", std::nullopt}}) {
    EXPECT_EQ(ParseThemeSpriteSlotKey(text), key) << text;
  }
  EXPECT_EQ(ParseThemeTextSlotKey("episodeendnextchapternumber"), ThemeTextSlotKey::EpisodeEndNextChapterNumber);
  EXPECT_EQ(ThemeTextSlotKeyName(ThemeTextSlotKey::ChoiceGateCostValue), "ChoiceGateCostValue");
  EXPECT_EQ(ThemeSpriteSlotKeyName(ThemeSpriteSlotKey::ResponseCostChipBg), "ResponseCostChipBg");
  // Takes the 47 values from 0 to 46 to their names and back. A slot added after EpisodeEndPanelBg
  // is not covered until this bound moves, and the "47" row above would then name a real slot.
  for (int value = 0; value <= static_cast<int>(ThemeSpriteSlotKey::EpisodeEndPanelBg); ++value) {
    auto key = static_cast<ThemeSpriteSlotKey>(value);
    EXPECT_EQ(ParseThemeSpriteSlotKey(ThemeSpriteSlotKeyName(key)), key) << value;
  }
}

TEST(ThemeSpriteSlotMode, UnknownModesChangeNothing) {
  struct Case {
    const char* mode;
    ThemeSpriteOverrideMode parsed;
  };
  // A mode is read by name in any case or by its number, so "2" gives ColorTint. An unknown word
  // is no error: it becomes None, like an empty mode.
  for (auto [mode, parsed] : {Case{"SpriteSwap", ThemeSpriteOverrideMode::SpriteSwap},
                              {"COLORTINT", ThemeSpriteOverrideMode::ColorTint},
                              {"2", ThemeSpriteOverrideMode::ColorTint},
                              {"Recolour", ThemeSpriteOverrideMode::None},
                              {"", ThemeSpriteOverrideMode::None}}) {
    ThemeManifestSpriteSlot slot;
    slot.mode = mode;
    EXPECT_EQ(slot.ParsedMode(), parsed) << mode;
  }
}

TEST(ThemeColors, ReadTheHexFormsAndFallBackOnAnythingElse) {
  const Color fallback{0.25f, 0.5f, 0.75f, 1};
  struct Case {
    const char* text;
    Color color;
  };
  // Short forms double their digits: #F80 reads as FF8800, and the 8 that ends #F808 becomes an
  // alpha of 0x88, or 136 of 255. In the long form the last two digits are the alpha. A wrong
  // digit, a missing or doubled # and a count of five digits all give the fallback, whose colour
  // matches none of the parsed rows.
  for (auto [text, color] : {Case{"#F80", Color::Rgb(0xFF8800)},
                             {"#F808", Color::Rgb(0xFF8800, 0x88 / 255.f)},
                             {"#FF8A4C", Color::Rgb(0xFF8A4C)},
                             {"#FF8A4C80", Color::Rgb(0xFF8A4C, 0x80 / 255.f)},
                             {"#FG8", fallback},
                             {"FF8A4C", fallback},
                             {"##FF8A4C", fallback},
                             {"#FF8A4", fallback},
                             {"red", fallback},
                             {"", fallback}}) {
    ThemeManifestTextStyle style;
    style.color = text;
    EXPECT_EQ(style.ParsedColor(fallback), color) << text;
  }
}

TEST(ThemeManifestText, KeepsDefaultsWhereItSaysNothing) {
  struct Case {
    const char* text;
    bool parses;
    size_t textStyles;
  };
  // Among these rows only the JSON that breaks off fails to parse. null and an array still give a
  // manifest with its defaults, and a themeId of the wrong type does not cost the rest of the
  // document: its one empty style is kept.
  for (auto [text, parses, textStyles] : {Case{R"({"themeId":"a","textStyles":[{"slotKey":"StatTitle"}]})", true, 1},
                                          {"null", true, 0},
                                          {"[1, 2]", true, 0},
                                          {R"({"themeId":7,"textStyles":[{}]})", true, 1},
                                          {R"({"themeId":)", false, 0}}) {
    std::string error;
    std::optional<ThemeManifest> manifest = ThemeManifest::Parse(text, error);
    ASSERT_EQ(manifest.has_value(), parses) << text;
    // A failed parse has to leave a reason in error. There is no manifest to look into then, so
    // the row ends here.
    if (!parses) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(manifest->textStyles.size(), textStyles) << text;
    EXPECT_EQ(manifest->schemaVersion, 1);
    for (const ThemeManifestTextStyle& style : manifest->textStyles) {
      EXPECT_FALSE(style.hasColorOverride);
      EXPECT_EQ(style.color, "#FFFFFF");
    }
  }
}

TEST(ThemeManifestLookups, SkipKeysThatNameNoSlot) {
  ThemeManifest manifest;
  // The unknown key comes first to show that it does not stop the search. The two after it name
  // the same slot in different case, and the earlier one, #111111, is found.
  manifest.textStyles = {
      {"NoSuchSlot", true, "#000000"}, {"actorname", true, "#111111"}, {"ActorName", true, "#222222"}};
  const ThemeManifestTextStyle* style = manifest.FindTextStyle(ThemeTextSlotKey::ActorName);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->color, "#111111");
  EXPECT_EQ(manifest.FindTextStyle(ThemeTextSlotKey::StatTitle), nullptr);
}

TEST(ThemeAsset, ResolvesItsIdTrimmedAndLowerCased) {
  Theme theme;
  // An id that was never set gives theme1, not the name passed in. The name is used only when the
  // id is blank, and is then trimmed and lower-cased too.
  EXPECT_EQ(theme.ResolvedThemeId("Asset"), "theme1");
  theme.themeId = "  Noir ";
  EXPECT_EQ(theme.ResolvedThemeId("Asset"), "noir");
  theme.themeId = " ";
  EXPECT_EQ(theme.ResolvedThemeId(" Gilded Age "), "gilded age");
}

}  // namespace
}  // namespace lorimend
