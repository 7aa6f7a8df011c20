/*
 * Pins the stored form of GameData by comparing whole JSON texts, so a change of key, order,
 * default or number format shows up as a difference. Two tests write a document and expect exact
 * bytes, one from a default object and one from a save that was read first. The other two read
 * input with missing or unknown keys and compare the result, written out again, with an object
 * built by hand. Read is the shared way in for everything that parses.
 */
#include "engine/core/Json.h"
#include "game/state/GameData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {
namespace {

// A fresh profile as it is stored.
constexpr std::string_view NEW_SAVE =
    R"({"saveVersion":0,"characteristics":{"power":0.0,"image":0.0,"heat":0.0,"stats":[]},)"
    R"("progress":{"lastEpisode":1.0,"lastSceneIndex":0,"lastUiState":0,"completedUpTo":0.0,)"
    R"("endPanelRewardedEpisode":0.0,"endPanelRvBonusEpisode":0.0,"gemSpentTotal":0,"rvWatchedTotal":0,)"
    R"("playTimeSecTotal":0,"chapterTimeSec":0,"storyStartedFired":false,"branchOriginEpisode":0.0,)"
    R"("branchOriginSceneIndex":0,"appliedClipsChapter":0.0,"appliedClipIds":[],"activeMission":{"active":false,)"
    R"("missionId":"","missionName":"","startProgress":0.0,"currentProgress":0.0,"highestProgress":0.0,)"
    R"("rewardTableSet":false,"rewardTiers":[],"ledger":[],"nameClipId":"","nameTranslations":[]}},)"
    R"("currentStoryId":"","stashedStories":[],"currency":{"ticket":0.0,"diamond":0.0,"nextTicketAtUnix":0},)"
    R"("audioHapticSettings":{"IsBgMusicEnabled":true,"IsSoundEnabled":true,"IsHapticsEnabled":true,)"
    R"("IsVoiceOverEnabled":true,"IsAutoPlayEnabled":true,"ReadingSpeed":0.5},"iap":{"isAdRemoved":false,)"
    R"("isAdRemovedBySubscription":false,"purchasedNonConsumableIds":[],"activeSubscriptions":[]},)"
    R"("firstTime":{"starterDiamondsGranted":false,"firstIsWatched":false,"featuredPanelShown":false,)"
    R"("nextHandShownCount":0,"autoPlayFtueShown":false,"voiceOverFtueShown":false,"firstStoryStartedFired":false,)"
    R"("firstStoryCompletedFired":false,"firstPurchaseFired":false,"rateUsCompleted":false,)"
    R"("rateUsNextPromptUnix":0,"launchCount":0,"limitedOfferDeadlineUnix":0},"language":"","attributionKey":"",)"
    R"("rvCaps":[],"trackerValues":[]})";

// A save as a long-played device holds it: every field away from its default, every list with entries, a counter
// beyond what a double holds exactly, and texts in other scripts.
constexpr std::string_view FULL_SAVE =
    R"({"saveVersion":3,"characteristics":{"power":7.0,"image":-1.5,"heat":0.25,"stats":[{"name":"POWER",)"
    R"("value":7.0},{"name":"Heat","value":-4.0}]},"progress":{"lastEpisode":4.5,"lastSceneIndex":2,)"
    R"("lastUiState":1,"completedUpTo":12.0,"endPanelRewardedEpisode":3.0,"endPanelRvBonusEpisode":2.0,)"
    R"("gemSpentTotal":37,"rvWatchedTotal":4,"playTimeSecTotal":9007199254740993,"chapterTimeSec":615,)"
    R"("storyStartedFired":true,"branchOriginEpisode":4.0,"branchOriginSceneIndex":1,"appliedClipsChapter":4.5,)"
    R"("appliedClipIds":["beat3","beat4"],"activeMission":{"active":true,"missionId":"m1",)"
    R"("missionName":"Win her over","startProgress":10.0,"currentProgress":42.5,"highestProgress":60.0,)"
    R"("rewardTableSet":true,"rewardTiers":[{"goalPercent":50.0,"gems":3,"stats":[{"key":"power","value":2.0}]},)"
    R"({"goalPercent":100.0,"gems":10,"stats":[]}],"ledger":[{"chapterId":2.5,"sceneIndex":3,"clipId":"beat7",)"
    R"("delta":32.5},{"chapterId":3.0,"sceneIndex":0,"clipId":"beat9","delta":-0.25}],"nameClipId":"beat1",)"
    R"("nameTranslations":[{"langCode":"fr","text":"Conquérir"},{"langCode":"ar","text":"اكسب قلبها"}]}},)"
    R"("currentStoryId":"wexborne","stashedStories":[{"storyId":"ProjectOVRIN","characteristics":{"power":0.0,)"
    R"("image":0.0,"heat":0.0,"stats":[{"name":"power","value":2.0}]},"progress":{"lastEpisode":6.0,)"
    R"("lastSceneIndex":0,"lastUiState":0,"completedUpTo":0.0,"endPanelRewardedEpisode":0.0,)"
    R"("endPanelRvBonusEpisode":0.0,"gemSpentTotal":0,"rvWatchedTotal":0,"playTimeSecTotal":0,"chapterTimeSec":0,)"
    R"("storyStartedFired":false,"branchOriginEpisode":0.0,"branchOriginSceneIndex":0,"appliedClipsChapter":0.0,)"
    R"("appliedClipIds":[],"activeMission":{"active":false,"missionId":"","missionName":"","startProgress":0.0,)"
    R"("currentProgress":0.0,"highestProgress":0.0,"rewardTableSet":false,"rewardTiers":[],"ledger":[],)"
    R"("nameClipId":"","nameTranslations":[]}},"lastPlayedAtUnix":1750000000}],"currency":{"ticket":2.5,)"
    R"("diamond":135.0,"nextTicketAtUnix":4102444800},"audioHapticSettings":{"IsBgMusicEnabled":false,)"
    R"("IsSoundEnabled":false,"IsHapticsEnabled":false,"IsVoiceOverEnabled":false,"IsAutoPlayEnabled":false,)"
    R"("ReadingSpeed":0.75},"iap":{"isAdRemoved":true,"isAdRemovedBySubscription":true,)"
    R"("purchasedNonConsumableIds":["remove_ads","bundle_1"],"activeSubscriptions":[{"productId":"vip.weekly",)"
    R"("startedUnix":1750000000,"expiresUnix":1750604800,"lastRewardGrantedUnix":1750086400,)"
    R"("lastKnownExpireDateIso":"2025-06-22T15:06:40Z","autoRenewing":false,"renewalCount":2,)"
    R"("cancelReported":true}]},"firstTime":{"starterDiamondsGranted":true,"firstIsWatched":true,)"
    R"("featuredPanelShown":true,"nextHandShownCount":3,"autoPlayFtueShown":true,"voiceOverFtueShown":true,)"
    R"("firstStoryStartedFired":true,"firstStoryCompletedFired":true,"firstPurchaseFired":true,)"
    R"("rateUsCompleted":true,"rateUsNextPromptUnix":1750086400,"launchCount":12,)"
    R"("limitedOfferDeadlineUnix":1750259200},"language":"pt-br","attributionKey":"attr",)"
    R"("rvCaps":[{"placement":"rv_shop_gems","count":2,"cooldownUnix":1750000000}],)"
    R"("trackerValues":[{"key":"wexborne_confidence_value","value":0.625}]})";

// Parses a document that is expected to be valid. On failure the test is marked failed with the
// parser's message, and a default GameData is returned so that the caller can carry on without
// touching an empty optional.
GameData Read(std::string_view text) {
  std::string error;
  std::optional<GameData> data = ParseJson<GameData>(text, &error);
  EXPECT_TRUE(data) << error;
  return data.value_or(GameData{});
}

// The text has no spaces, and floating-point fields keep a decimal part (0.0) while integer fields
// do not (0). Adding, renaming or reordering a field of GameData means changing NEW_SAVE as well.
// Not every default is zero: lastEpisode starts at 1.0, ReadingSpeed at 0.5 and the audio and
// haptic switches at true.
TEST(GameDataJson, ANewDocumentIsWrittenWithItsDefaultsInKeyOrder) { EXPECT_EQ(WriteJson(GameData{}), NEW_SAVE); }

TEST(GameDataJson, ASavedDocumentRoundTripsByteForByte) { EXPECT_EQ(WriteJson(Read(FULL_SAVE)), FULL_SAVE); }

// Covers keys that are absent at several depths, and a null where an object belongs: activeMission
// set to null reads as a default mission.
TEST(GameDataJson, AnOlderDocumentReadsWithDefaultsForWhatItLacks) {
  // From before rewarded-ad caps, tracker values, the attribution key, the reading speed and the renewal flag.
  GameData data =
      Read(R"({"saveVersion":0,"progress":{"lastSceneIndex":4,"activeMission":null},"currentStoryId":"ProjectOVRIN",)"
           R"("currency":{"ticket":3.0},"audioHapticSettings":{"IsSoundEnabled":false},)"
           R"("iap":{"activeSubscriptions":[{"productId":"vip.weekly","expiresUnix":1750604800}]},"language":"de"})");
  // Starts from the defaults and sets only what the old document names, so every other field has
  // to come out of Read at its default.
  GameData expected;
  expected.progress.lastSceneIndex = 4;
  expected.currentStoryId = "ProjectOVRIN";
  expected.currency.ticket = 3;
  expected.audioHapticSettings.IsSoundEnabled = false;
  // The new list entry begins with the defaults of its own type; only the two keys present in the
  // input are set on it.
  expected.iap.activeSubscriptions.emplace_back().productId = "vip.weekly";
  expected.iap.activeSubscriptions[0].expiresUnix = 1750604800;
  expected.language = "de";
  EXPECT_EQ(WriteJson(data), WriteJson(expected));
  // The text comparison takes its defaults from the same types on both sides and would pass even
  // if one of them changed. These two are therefore checked by value.
  EXPECT_EQ(data.progress.lastEpisode, ChapterProgress::FIRST_CHAPTER);
  // A subscription stored before the flag existed counts as renewing.
  EXPECT_TRUE(data.iap.activeSubscriptions[0].autoRenewing);
}

// Unknown keys appear at the top level, in nested objects and inside a list element, with numbers,
// strings, arrays and objects as values. Each must be skipped whole for the known keys after it to
// be read, such as language after coins.
TEST(GameDataJson, IgnoresKeysThatNameNoField) {
  GameData data =
      Read(R"({"coins":5,"language":"fr","progress":{"lastEpisode":3.0,"bookmarks":[1,2],)"
           R"("activeMission":{"missionId":"m1","icon":{"guid":"a1"}}},)"
           R"("characteristics":{"stats":[{"name":"power","value":2.0,"color":"#fff"}],"cache":{"power":2.0}}})");
  GameData expected;
  expected.language = "fr";
  expected.progress.lastEpisode = 3;
  expected.progress.activeMission.missionId = "m1";
  // Only the entry in stats is expected. The power inside the unknown cache object shares its name
  // with a real field of characteristics, which must nevertheless stay at 0.
  expected.characteristics.stats = {{"power", 2}};
  // The unknown keys are not kept either: once such a document is read and written again, they are
  // gone.
  EXPECT_EQ(WriteJson(data), WriteJson(expected));
}

}  // namespace
}  // namespace lorimend
