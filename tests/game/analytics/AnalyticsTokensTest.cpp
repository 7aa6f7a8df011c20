/*
 * Checks the text tokens that analytics events are built from, comparing each result with a
 * literal string. Chapter numbers, scene, choice and option numbers, pack ids, boot counts and the
 * network state each go through a static function of AnalyticsTokens. The first three tests depend
 * on nothing but their arguments, while the last one also changes the global reachability state,
 * so the order of its lines matters.
 */
#include "game/analytics/AnalyticsTokens.h"

#include "engine/platform/Reachability.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

// The canonical form pads the whole part to two digits, the other two to three. The fraction is
// rounded to tenths by itself and never carried: 2.95f gives tenths of 10, so "chapter_02_10" and
// not "chapter_03". Tenths of zero drop the suffix.
TEST(AnalyticsTokens, ChapterTokensKeepTheTenthsAsTheFloatRoundsThem) {
  struct Case {
    float chapter;
    const char *canon, *str, *level;
  };
  // The stored float decides the borderline rows. 2.15f lies just above 2.15 and gives 2, 2.35f
  // just below and gives 3, 2.05f just below and gives no suffix. 2.25f is exact, and its half
  // goes to the even 2.
  for (auto [chapter, canon, str, level] : {
           Case{1, "chapter_01", "chapter_001", "level_001"},
           {3, "chapter_03", "chapter_003", "level_003"},
           {3.5f, "chapter_03_5", "chapter_003_5", "level_003_5"},
           {12, "chapter_12", "chapter_012", "level_012"},
           {100, "chapter_100", "chapter_100", "level_100"},
           {2.25f, "chapter_02_2", "chapter_002_2", "level_002_2"},
           {2.15f, "chapter_02_2", "chapter_002_2", "level_002_2"},
           {2.35f, "chapter_02_3", "chapter_002_3", "level_002_3"},
           {2.05f, "chapter_02", "chapter_002", "level_002"},
           {2.95f, "chapter_02_10", "chapter_002_10", "level_002_10"},
           {2.96f, "chapter_02_10", "chapter_002_10", "level_002_10"},
           {0.5f, "chapter_00_5", "chapter_000_5", "level_000_5"},
           {0, "chapter_00", "chapter_000", "level_000"},
       }) {
    EXPECT_EQ(AnalyticsTokens::ChapterCanon(chapter), canon) << chapter;
    EXPECT_EQ(AnalyticsTokens::ChapterStr(chapter), str) << chapter;
    EXPECT_EQ(AnalyticsTokens::LevelKey(chapter), level) << chapter;
  }
}

// Three digits are a minimum width and not a limit, so 1234 keeps its four digits.
TEST(AnalyticsTokens, NumberedTokensPadToThreeAndWriteNegativesAsZero) {
  EXPECT_EQ(AnalyticsTokens::SceneStr(0), "scene_000");
  EXPECT_EQ(AnalyticsTokens::SceneStr(1), "scene_001");
  EXPECT_EQ(AnalyticsTokens::SceneStr(-4), "scene_000");
  EXPECT_EQ(AnalyticsTokens::ChoiceStr(12), "choice_012");
  EXPECT_EQ(AnalyticsTokens::OptionStr(1234), "option_1234");
}

// Spaces, underscores, dashes, a capital inside a word and a trailing number all separate words.
// An id of spaces alone ends as an empty name and an empty token.
TEST(AnalyticsTokens, PackNamesAreSpelledOutFromLocalIds) {
  struct Case {
    const char *localId, *name, *token;
  };
  for (auto [localId, name, token] : {
           Case{"diamondpack1", "Diamond Pack 1", "diamond_pack_1"},
           {"removeads", "Remove Ads", "remove_ads"},
           {"starterpack", "Starter Pack", "starter_pack"},
           {"ticketpack6", "Ticket Pack 6", "ticket_pack_6"},
           {"  vip_Bundle-weekly ", "Vip Bundle Weekly", "vip_bundle_weekly"},
           {"megaOffer", "Mega Offer", "mega_offer"},
           {"", "", ""},
           {"   ", "", ""},
       }) {
    EXPECT_EQ(AnalyticsTokens::PrettyPackName(localId), name) << localId;
    // The token is made from the display name and not from the id, so a wrong name fails both
    // checks.
    EXPECT_EQ(AnalyticsTokens::PackToken(AnalyticsTokens::PrettyPackName(localId)), token) << localId;
  }
}

TEST(AnalyticsTokens, BootBucketsAndNetworkType) {
  EXPECT_EQ(AnalyticsTokens::BootBucket(0), "1");
  EXPECT_EQ(AnalyticsTokens::BootBucket(1), "1");
  EXPECT_EQ(AnalyticsTokens::BootBucket(2), "2");
  EXPECT_EQ(AnalyticsTokens::BootBucket(7), "3plus");
  EXPECT_EQ(AnalyticsTokens::NetworkType(), "wifi");
  // This switches a process-wide state, so the "wifi" check has to come before it.
  Reachability::Set(false);
  EXPECT_EQ(AnalyticsTokens::NetworkType(), "none");
}

}  // namespace
}  // namespace lorimend
