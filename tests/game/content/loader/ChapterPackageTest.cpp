/*
 * Pins the naming and text rules of a chapter package: the JSON file names for a chapter number,
 * the accepted format tags and the removal of a byte order mark. The calls are static and work on
 * plain values, so no files are needed.
 */
#include "game/content/loader/ChapterPackage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

TEST(ChapterPackage, NamesTheJsonFilesAfterTheChapter) {
  // The generic name comes first. In the last name only the whole part is padded to three digits:
  // 1.5 becomes 001.5, and 12 becomes 012.
  EXPECT_EQ(ChapterPackage::ChapterJsonNames(1.5f),
            (std::vector<std::string>{"chapter.json", "Chapter_1.5.json", "chapter_001.5.json"}));
  EXPECT_EQ(
      ChapterPackage::LocalizationJsonNames(12),
      (std::vector<std::string>{"localization.json", "Chapter_12_Localization.json", "chapter_012_localization.json"}));
}

TEST(ChapterPackage, TheFormatTagEndsInChapterV1InAnyCase) {
  struct Case {
    const char* format;
    bool expected;
  };
  // The dot belongs to the required ending, so ".CHAPTERV1" passes while "ChapterV1" does not.
  for (auto [format, expected] : {Case{"Lorimend.ChapterV1", true},
                                  {"lorimend.chapterv1", true},
                                  {".CHAPTERV1", true},
                                  {"Lorimend.ChapterV2", false},
                                  {"ChapterV1", false},
                                  {"Lorimend.ChapterV1.draft", false}}) {
    EXPECT_EQ(ChapterPackage::HasExpectedFormat(format), expected) << format;
  }
}

TEST(ChapterPackage, OnlyOneLeadingByteOrderMarkIsDropped) {
  EXPECT_EQ(ChapterPackage::StripBom("\xEF\xBB\xBF{}"), "{}");
  EXPECT_EQ(ChapterPackage::StripBom("\xEF\xBB\xBF\xEF\xBB\xBF{}"), "\xEF\xBB\xBF{}");
  EXPECT_EQ(ChapterPackage::StripBom("{}"), "{}");
}

}  // namespace
}  // namespace lorimend
