/*
 * Runs ParseMarkup on short strings and checks the plain text, spans and sprites that come back.
 * Describe folds a ParsedText into one string, so that a table row can state text and positions
 * together; tag values are left out of it and compared field by field. The fixture keeps one
 * inline sprite registered during each test, because a sprite tag with an unregistered name is
 * shown as written.
 */
#include "engine/text/TextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

// "plain|b0-4 i0-1 c0-3 s0-3 m0-2 @5" : the plain text, each span as kind and byte range, each sprite's offset.
std::string Describe(const ParsedText& parsed) {
  std::string result = parsed.plain + "|";
  for (const TextSpan& span : parsed.spans) {
    // Indexed by the numeric value of span.kind, so the letters must stand in the order of the
    // enumerators.
    static constexpr char KINDS[] = {'b', 'i', 'c', 's', 'm'};
    result += fmt::format("{}{}-{} ", KINDS[static_cast<int>(span.kind)], span.start, span.end);
  }
  for (const TextSprite& sprite : parsed.sprites) result += fmt::format("@{} ", sprite.offset);
  // Drops the space after the last entry; without spans or sprites the result ends in '|' and
  // stays as it is.
  if (!result.empty() && result.back() == ' ') result.pop_back();
  return result;
}

class TextMarkupTest : public ::testing::Test {
 protected:
  void SetUp() override { InlineSprites::Register("fire", {nullptr, {0, 0, 1, 1}, 1}); }
  void TearDown() override { InlineSprites::Unregister("fire"); }
};

TEST_F(TextMarkupTest, ReadsKnownTagsAndShowsEverythingElseAsWritten) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Ranges count bytes of the plain text, with the tags gone. In "<b><i>x</b>y</i>" bold closes
  // first at b0-1 and italic runs on to i0-2, so spans may overlap without nesting. An unclosed
  // tag ends with the text, and a span of no length is dropped.
  for (auto [text, expected] : {
           Case{"<b>bold</b> plain", "bold plain|b0-4"},
           {"<i><b>x</b>y</i>", "xy|i0-2 b0-1"},
           {"<b>a<b>b</b>c</b>", "abc|b0-3 b1-2"},
           {"<b><i>x</b>y</i>", "xy|b0-1 i0-2"},
           {"<color=#FF000080>red</color>!", "red!|c0-3"},
           {"<color=\"#00FF00\">g</color>", "g|c0-1"},
           {"<size=150%>big</size><size=20>s</size>", "bigs|s0-3 s3-4"},
           {"<mspace=30>12:05</mspace>", "12:05|m0-5"},
           {"<b>runs to the end", "runs to the end|b0-15"},
           {"a<sprite name=\"fire\">b", "a\uFFFCb|@1"},
           {"<sprite name=fire>", "\uFFFC|@0"},
           // Unknown, broken or unmatched: shown literally.
           {"<u>under</u>", "<u>under</u>|"},
           {"</b>stray", "</b>stray|"},
           {"<color=red>x</color>", "<color=red>x</color>|"},
           {"<color=#12345>x", "<color=#12345>x|"},
           {"<size=abc>x", "<size=abc>x|"},
           {"<size=-4>x", "<size=-4>x|"},
           {"<mspace=>x", "<mspace=>x|"},
           {"<sprite name=\"nope\">", "<sprite name=\"nope\">|"},
           {"a < b > c", "a < b > c|"},
           {"<b", "<b|"},
           {"<<b>x</b>", "<x|b1-2"},
           {"<b></b>empty", "empty|"},
       }) {
    EXPECT_EQ(Describe(ParseMarkup(text)), expected) << text;
  }
}

TEST_F(TextMarkupTest, KeepsTagValues) {
  ParsedText parsed = ParseMarkup("<color=#FF8000>a</color><size=50%>b</size><mspace=12.5>c</mspace>");
  ASSERT_EQ(parsed.spans.size(), 3u);
  EXPECT_EQ(parsed.spans[0].color, Color::Rgb(0xFF8000));
  EXPECT_TRUE(parsed.spans[1].percent);
  EXPECT_EQ(parsed.spans[1].value, 50);
  EXPECT_EQ(parsed.spans[2].value, 12.5f);
}

TEST_F(TextMarkupTest, ReplacesInvalidUtf8BeforeReadingTags) {
  // U+FFFD takes three bytes in UTF-8, so bold covers 1 + 3 = 4 bytes. The \xC3 at the end starts
  // a character that is cut short, and is replaced as well.
  ParsedText parsed = ParseMarkup("<b>a\xFF</b>\xC3");
  EXPECT_TRUE(parsed.hadInvalidUtf8);
  EXPECT_EQ(parsed.plain, "a\uFFFD\uFFFD");
  EXPECT_EQ(Describe(parsed), "a\uFFFD\uFFFD|b0-4");
  EXPECT_FALSE(ParseMarkup("fine ✓").hadInvalidUtf8);
}

}  // namespace
}  // namespace lorimend
