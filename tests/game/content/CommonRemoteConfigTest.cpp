/*
 * Pins the JSON form of the remote configuration record: its defaults, its key order, how partial
 * documents are read and how deep Clone copies. Two literals hold whole documents, and WriteJson
 * has to reproduce them character for character, so a field that is added, renamed, moved or given
 * another default shows up as a text difference. Read turns a document into a record for the
 * checks on single fields.
 */
#include "engine/core/Json.h"
#include "game/content/CommonRemoteConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {
namespace {

// The raw strings join into one line without spaces. The comparison is textual, so key order
// counts, and so does the spelling of numbers: a whole float is written 60.0, an integer 5.
constexpr std::string_view DEFAULT_CONFIG =
    R"({"story":{"storyId":"","themeId":"","storyMode":"portrait","skipInterstitialEpisodes":[],)"
    R"("statStartValues":[]},"starterTickets":5,"starterDiamonds":10,"ticketMax":5,"ticketIntervalSeconds":1800,)"
    R"("freeChaptersCount":3,"ticketCostPerChapter":1,"ticketRefillRvAmount":2,"ticketRefillRvDailyCap":3,)"
    R"("ticketShopRvAmount":1,"ticketShopRvDailyCap":3,"defaultSoundEnabled":true,"defaultMusicEnabled":true,)"
    R"("defaultVoiceOverEnabled":true,"defaultHapticsEnabled":true,"defaultAutoPlayEnabled":true,)"
    R"("defaultReadingSpeed":0.5,"gemFreePerChapter":1,"gemChapterEndRvAmount":3,"gemChapterEndRvDailyCap":3,)"
    R"("gemSideRvAmount":2,"gemShopRvAmount":3,"gemShopRvDailyCap":3,"outOfGemRvAmount":2,"outOfGemRvDailyCap":5,)"
    R"("notEnoughStatsCost":2,"interstitialSkipAfterRvSeconds":60.0,"sideRvAppearDelay":30.0,)"
    R"("sideRvStayDuration":15.0,"noAdAppearDelay":30.0,"noAdStayDuration":15.0,"storyCompletedDirectTickets":2,)"
    R"("storyCompletedRvTickets":5,"limitedOfferHours":72,"limitedOfferAppearDelay":45.0,)"
    R"("limitedOfferStayDuration":15.0,"rateUsChapters":[5,7],"showBanner":false,"forks":[]})";

// Every field away from its default, every list with entries.
constexpr std::string_view FULL_CONFIG =
    R"({"story":{"storyId":"wexborne","themeId":"wexborne_dark","storyMode":"landscape",)"
    R"("skipInterstitialEpisodes":[1.0,2.5],"statStartValues":[{"name":"POWER","startValue":3},{"name":"heat",)"
    R"("startValue":-1}]},"starterTickets":6,"starterDiamonds":25,"ticketMax":8,"ticketIntervalSeconds":900,)"
    R"("freeChaptersCount":4,"ticketCostPerChapter":2,"ticketRefillRvAmount":3,"ticketRefillRvDailyCap":4,)"
    R"("ticketShopRvAmount":2,"ticketShopRvDailyCap":6,"defaultSoundEnabled":false,"defaultMusicEnabled":false,)"
    R"("defaultVoiceOverEnabled":false,"defaultHapticsEnabled":false,"defaultAutoPlayEnabled":false,)"
    R"("defaultReadingSpeed":0.25,"gemFreePerChapter":2,"gemChapterEndRvAmount":4,"gemChapterEndRvDailyCap":5,)"
    R"("gemSideRvAmount":6,"gemShopRvAmount":7,"gemShopRvDailyCap":8,"outOfGemRvAmount":9,"outOfGemRvDailyCap":10,)"
    R"("notEnoughStatsCost":11,"interstitialSkipAfterRvSeconds":90.5,"sideRvAppearDelay":20.0,)"
    R"("sideRvStayDuration":12.5,"noAdAppearDelay":40.0,"noAdStayDuration":10.0,"storyCompletedDirectTickets":3,)"
    R"("storyCompletedRvTickets":6,"limitedOfferHours":48,"limitedOfferAppearDelay":50.0,)"
    R"("limitedOfferStayDuration":20.0,"rateUsChapters":[3],"showBanner":true,"forks":[{"id":"heart","entry":4,)"
    R"("converge":8,"paths":[{"path":"romance","chapters":[5,6,7]},{"path":"rivalry","chapters":[]}]}]})";

// A document that does not parse is recorded as a failure with the parser's message. The caller
// then gets a default record, so the test runs on without reading an empty optional.
template <typename T>
T Read(std::string_view text) {
  std::string error;
  std::optional<T> record = ParseJson<T>(text, &error);
  EXPECT_TRUE(record) << error;
  return record.value_or(T{});
}

TEST(CommonRemoteConfig, AnEmptyDocumentGivesTheDefaultsWrittenInKeyOrder) {
  EXPECT_EQ(WriteJson(CommonRemoteConfig{}), DEFAULT_CONFIG);
  EXPECT_EQ(Read<CommonRemoteConfig>("{}"), CommonRemoteConfig{});
}

// The values differ from the defaults so that a key lost in reading or writing cannot hide: a
// dropped ticketMax would come back as 5 where the text says 8.
TEST(CommonRemoteConfig, ADocumentRoundTripsByteForByte) {
  EXPECT_EQ(WriteJson(Read<CommonRemoteConfig>(FULL_CONFIG)), FULL_CONFIG);
}

TEST(CommonRemoteConfig, ASectionThatSetsOnlyTheStoryKeepsTheEconomyDefaults) {
  // The record sits under "data" here. "cover" and "motd" belong to no field, and they neither
  // fail the parse nor appear in what is written.
  CommonRemoteConfigAsset asset =
      Read<CommonRemoteConfigAsset>(R"({"data":{"story":{"storyId":"wexborne","cover":"c.png"},"motd":"hi"}})");
  CommonRemoteConfig expected;
  expected.story.storyId = "wexborne";
  EXPECT_EQ(WriteJson(asset.data), WriteJson(expected));
}

// The default list is 5 and 7. A document with [3] has to give just 3, not 5, 7, 3, and an
// explicit empty list clears the default, unlike a key that is left out.
TEST(CommonRemoteConfig, AListInTheDocumentReplacesTheDefaultList) {
  EXPECT_EQ(Read<CommonRemoteConfig>(R"({"rateUsChapters":[3]})").rateUsChapters, std::vector<int>{3});
  EXPECT_TRUE(Read<CommonRemoteConfig>(R"({"rateUsChapters":[]})").rateUsChapters.empty());
}

TEST(CommonRemoteConfig, ACloneSharesNothingWithItsSource) {
  CommonRemoteConfig source;
  // These lists are empty by default and get entries here, since an empty list has no elements
  // through which sharing could show.
  source.story.skipInterstitialEpisodes = {2};
  source.story.statStartValues = {{"power", 3}};
  source.forks = {{"f1", 4, 8, {{"romance", {5, 6}}}}};
  const CommonRemoteConfig before = source;

  CommonRemoteConfig clone = source.Clone();
  // Fatal on purpose: the edits below index the first element of the clone's lists, which must
  // exist.
  ASSERT_EQ(clone, source);
  clone.rateUsChapters.push_back(9);
  clone.story.skipInterstitialEpisodes.clear();
  clone.story.statStartValues[0].startValue = 7;
  clone.forks[0].paths[0].chapters.push_back(7);
  clone.forks.push_back({});
  EXPECT_EQ(source, before);

  // The nested records have Clone methods of their own, so each is called directly and its result
  // edited, down to the chapter list of a single path.
  StoryConfig story = source.story.Clone();
  story.statStartValues[0].name = "heat";
  ForkConfig fork = source.forks[0].Clone();
  fork.paths[0].path = "rivalry";
  ForkPath path = source.forks[0].paths[0].Clone();
  path.chapters.clear();
  EXPECT_EQ(source, before);
}

}  // namespace
}  // namespace lorimend
