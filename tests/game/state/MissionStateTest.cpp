/*
 * Checks how a mission's progress follows from its start value and a ledger of deltas, each keyed
 * by chapter, scene and clip. Recompute and ResetChapter both sum the ledger and clamp the result
 * to 0 to 100, but treat the highest progress differently: the first only raises it, the second
 * sets it to the new value.
 */
#include "engine/core/Json.h"
#include "engine/render/Texture.h"
#include "game/state/MissionState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lorimend {
namespace {

// Leaves currentProgress at its default, so a test has to call Recompute or ResetChapter before
// reading it.
MissionState Mission(float start, std::vector<MissionLedgerEntry> ledger, float highest = 0) {
  MissionState mission;
  mission.startProgress = start;
  mission.highestProgress = highest;
  mission.ledger = std::move(ledger);
  return mission;
}

TEST(MissionState, RecomputeClampsTheSumAndOnlyRaisesTheHighest) {
  struct Case {
    float start;
    std::vector<float> deltas;
    float highestBefore, current, highest;
  };
  // The first row gives 10 + 30 - 20 = 20 and keeps the earlier highest of 40. The third sums to
  // 120, and the highest takes the clamped 100, not the raw sum. The fourth would be -30 and stops
  // at 0.
  for (const auto& [start, deltas, highestBefore, current, highest] : {
           Case{10, {30, -20}, 40, 20, 40},
           {10, {30, 20}, 0, 60, 60},
           {50, {40, 30}, 0, 100, 100},
           {20, {-50}, 20, 0, 20},
           {15, {}, 0, 15, 15},
       }) {
    std::vector<MissionLedgerEntry> ledger;
    for (float delta : deltas) ledger.push_back({1, 0, "c" + std::to_string(ledger.size()), delta});
    MissionState mission = Mission(start, ledger, highestBefore);
    mission.Recompute();
    EXPECT_EQ(mission.currentProgress, current) << start;
    EXPECT_EQ(mission.highestProgress, highest) << start;
  }
}

TEST(MissionState, HasEntryMatchesAllThreeExactly) {
  struct Case {
    float chapter;
    int scene;
    std::string clip;
    bool found;
  };
  // The chapter is compared without tolerance, so 2.5001 is another chapter, and the clip id is
  // compared with case.
  MissionState mission = Mission(0, {{2.5f, 3, "beat7", 10}});
  for (const auto& [chapter, scene, clip, found] : {Case{2.5f, 3, "beat7", true},
                                                    {2.5f, 3, "Beat7", false},
                                                    {2.5001f, 3, "beat7", false},
                                                    {2.5f, 4, "beat7", false},
                                                    {2.5f, 3, "", false}}) {
    EXPECT_EQ(mission.HasEntry(chapter, scene, clip), found) << chapter << " " << scene << " " << clip;
  }
}

TEST(MissionState, ResetChapterDropsOnlyThatChapterAndMayLowerTheHighest) {
  // The sum is 10 + 20 + 40 + 5 + 5 = 80. Dropping both entries of chapter 2 leaves 35, and
  // chapter 1.5 stays because chapters are not rounded.
  MissionState mission = Mission(10, {{1, 0, "a", 20}, {2, 0, "b", 40}, {2, 1, "c", 5}, {1.5f, 0, "d", 5}});
  mission.Recompute();
  ASSERT_EQ(mission.highestProgress, 80);
  mission.ResetChapter(2);
  EXPECT_EQ(mission.ledger, (std::vector<MissionLedgerEntry>{{1, 0, "a", 20}, {1.5f, 0, "d", 5}}));
  EXPECT_EQ(mission.currentProgress, 35);
  EXPECT_EQ(mission.highestProgress, 35);
}

TEST(MissionState, ResetChapterClampsAndRaisesTheHighestToo) {
  // With the -95 gone the sum is 90 + 30 = 120, clamped to 100. No Recompute comes first: the
  // reset works the progress out itself.
  MissionState mission = Mission(90, {{1, 0, "a", 30}, {2, 0, "b", -95}}, 20);
  mission.ResetChapter(2);
  EXPECT_EQ(mission.currentProgress, 100);
  EXPECT_EQ(mission.highestProgress, 100);
}

TEST(MissionState, ClearReturnsToTheEmptyMission) {
  MissionState mission = Mission(10, {{1, 0, "a", 20}}, 30);
  mission.active = true;
  mission.missionId = "m1";
  mission.missionName = "Win her over";
  mission.currentProgress = 30;
  mission.rewardTableSet = true;
  mission.rewardTiers = {{50, 3, {{"power", 1}}}};
  mission.nameClipId = "beat1";
  mission.nameTranslations = {{"fr", "Conquérir"}};
  mission.icon = Sprite::Create(std::make_shared<Texture>(nullptr, TextureFormat::Rgba, 4, 4));
  mission.Clear();
  // Comparing the whole JSON catches any written field that Clear forgets. The icon is checked
  // apart, so the test does not depend on its being written.
  EXPECT_EQ(WriteJson(mission), WriteJson(MissionState{}));
  EXPECT_EQ(mission.icon, nullptr);
}

}  // namespace
}  // namespace lorimend
