/*
 * Takes MissionManager through a mission's life and checks the live state, the stored save, the
 * payout, the signals and the log. A start opens the mission in the save, progress beats add steps
 * to its ledger, and completion pays the tiers reached by the highest progress and then clears the
 * state. The signals are static, so listeners are held in ScopedConnection objects that disconnect
 * when the test ends. LogCapture serves where an outcome shows only in the log.
 */
#include "game/missions/MissionFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

class MissionManagerTest : public MissionFixture {};

TEST_F(MissionManagerTest, StartClampsItsProgressAndKeepsStatRewardsByName) {
  struct Case {
    float start;
    float stored;
  };
  for (auto [start, stored] : {Case{130, 100}, {-5, 0}, {35, 35}}) {
    // A start is ignored while a mission is active, so without clearing, the later cases would
    // still read the 100 of the first.
    State().Clear();
    // The bracket names its stat by id, while the stored tier carries the variable's name,
    // "Courage". The id "unknown" matches no variable and is dropped.
    Start(start, {Bracket(50, 5, {{"courage", 2}, {"unknown", 9}})});
    EXPECT_EQ(State().startProgress, stored) << start;
    EXPECT_EQ(State().currentProgress, stored) << start;
    EXPECT_EQ(State().highestProgress, stored) << start;
  }
  ASSERT_EQ(State().rewardTiers.size(), 1u);
  EXPECT_EQ(State().rewardTiers[0].stats, (std::vector<NamedFloat>{{"Courage", 2}}));
  EXPECT_TRUE(State().rewardTableSet);
  // Saved at once, so a relaunch finds it.
  EXPECT_TRUE(Stored().progress.activeMission.active);
}

TEST_F(MissionManagerTest, ASecondStartWhileOneRunsChangesNothing) {
  Start(10, {Bracket(50, 5)});
  int events = 0;
  ScopedConnection started = MissionManager::OnMissionStarted.Connect([&](const MissionState&) { ++events; });
  ScopedConnection changed = MissionManager::OnMissionChanged.Connect([&](const MissionState&) { ++events; });
  StoryClip other = StartBeat(60, {});
  // Another id, start value and scene make sure the start is refused because a mission runs, not
  // because it is the same one.
  other.missionId = "8";
  manager->StartMission(other, &chapter, 1);
  EXPECT_EQ(events, 0);
  EXPECT_EQ(State().missionId, "7");
  EXPECT_EQ(State().currentProgress, 10);
}

TEST_F(MissionManagerTest, ABeatCountsOncePerChapterSceneAndId) {
  Start(10, {});
  manager->AddProgress(&chapter, 3, "beat", 20);
  // A resumed or replayed scene releases the beat again.
  manager->AddProgress(&chapter, 3, "beat", 20);
  EXPECT_EQ(State().currentProgress, 30);
  // The same beat id in another scene is another step.
  manager->AddProgress(&chapter, 4, "beat", 20);
  EXPECT_EQ(State().currentProgress, 50);
  // Three releases leave two steps, since the repeated one was not recorded: 10 + 20 + 20 = 50.
  EXPECT_EQ(State().ledger.size(), 2u);
}

// Current progress is the start plus all raw steps, clamped only in the result. After "back" the
// raw sum is 470, so 100 is still shown; had the ledger stored clamped steps, the same beat would
// have pulled the bar down to 50.
TEST_F(MissionManagerTest, ProgressClampsWhileTheLedgerKeepsRawSteps) {
  Start(10, {});
  manager->AddProgress(&chapter, 0, "up", 30);
  manager->AddProgress(&chapter, 0, "down", -20);
  EXPECT_EQ(State().currentProgress, 20);
  EXPECT_EQ(State().highestProgress, 40);
  manager->AddProgress(&chapter, 0, "far", 500);
  // 10 + 30 - 20 + 500 - 50 is still above the top.
  manager->AddProgress(&chapter, 0, "back", -50);
  EXPECT_EQ(State().currentProgress, 100);
  manager->AddProgress(&chapter, 0, "low", -600);
  // The raw sum is now 470 - 600 = -130, shown as 0, while the highest stays at the clamped 100.
  EXPECT_EQ(State().currentProgress, 0);
  EXPECT_EQ(State().highestProgress, 100);
  EXPECT_EQ(State().ledger[2].delta, 500);
  // Too small to be progress: no step.
  manager->AddProgress(&chapter, 0, "noise", 0.00005f);
  // The five steps are up, down, far, back and low.
  EXPECT_EQ(State().ledger.size(), 5u);
}

TEST_F(MissionManagerTest, CompletionPaysEveryTierUpToTheHighestProgress) {
  struct Case {
    float highest;
    float expectedGems;
    int courage;
  };
  // Goals 0, 25, 40 and 60; the tier at 40 adds a courage point (rounded half to even from 2.5).
  for (auto [highest, expectedGems, courage] : {Case{10, 1, 0}, {40, 1 + 5 + 10, 2}, {39.9f, 1 + 5, 0}}) {
    // Balance and stat carry over from case to case, so each one measures the difference.
    const float before = Diamonds();
    const int courageBefore = variables->Get("Courage");
    // The start value also sets the highest progress. A goal counts when it is met exactly: 40
    // pays 1 + 5 + 10 = 16, while 39.9 misses the third tier and pays 6. Starting again works
    // because the completion before closed its mission.
    Start(highest, {Bracket(0, 1), Bracket(25, 5), Bracket(40, 10, {{"courage", 2.5f}}), Bracket(60, 20)});
    manager->CompleteMission(&chapter, 0, "test");
    EXPECT_EQ(Diamonds() - before, expectedGems) << highest;
    EXPECT_EQ(variables->Get("Courage") - courageBefore, courage) << highest;
    EXPECT_FALSE(State().active) << highest;
  }
}

TEST_F(MissionManagerTest, ProgressThatFellBackStillPaysOnTheBestReached) {
  Start(10, {Bracket(40, 10)});
  manager->AddProgress(&chapter, 0, "up", 30);
  // Progress peaked at 10 + 30 = 40 and ends at 15, below the only goal, yet the tier at 40 is
  // paid.
  manager->AddProgress(&chapter, 0, "down", -25);
  const float before = Diamonds();
  manager->CompleteMission(&chapter, 0, "test");
  EXPECT_EQ(Diamonds() - before, 10);
}

TEST_F(MissionManagerTest, CompletionAnnouncesTheMissionThenItsClearedState) {
  Start(50, {Bracket(25, 5), Bracket(100, 50)});
  std::vector<std::string> seen;
  ScopedConnection completed = MissionManager::OnMissionCompleted.Connect(
      [&](const MissionState& s, const std::vector<MissionRewardTier>& paid) {
        // The listener still gets the name and both tiers, so it must be handed the mission as it
        // was before clearing. Only the tier at 25 is paid, as 50 falls short of 100.
        seen.push_back("completed " + s.missionName + " " + std::to_string(s.rewardTiers.size()) + " tiers, " +
                       std::to_string(paid.size()) + " paid");
      });
  // The change signal comes second and carries the emptied state, which is what lets displays hide
  // themselves.
  ScopedConnection changed = MissionManager::OnMissionChanged.Connect([&](const MissionState& s) {
    seen.push_back(std::string("changed ") + (s.active ? "active" : "inactive") + " '" + s.missionName + "'");
  });
  manager->CompleteMission(&chapter, 0, "test");
  EXPECT_EQ(seen, (std::vector<std::string>{"completed The green seal 2 tiers, 1 paid", "changed inactive ''"}));
  EXPECT_FALSE(Stored().progress.activeMission.active);
}

// A pop-up that fails on a text of the server must not leave the paid mission open to be paid again.
TEST_F(MissionManagerTest, AFailingHandlerLeavesThePaidMissionClosed) {
  Start(50, {Bracket(25, 5)});
  // The exception must not leave CompleteMission, or it would end this test as a failure.
  ScopedConnection completed = MissionManager::OnMissionCompleted.Connect(
      [](const MissionState&, const std::vector<MissionRewardTier>&) { throw std::runtime_error("GET {"); });
  const float before = Diamonds();
  manager->CompleteMission(&chapter, 0, "test");
  // The second call finds no active mission, so the 5 diamonds are paid once.
  manager->CompleteMission(&chapter, 0, "test");
  EXPECT_EQ(Diamonds() - before, 5);
  EXPECT_FALSE(Stored().progress.activeMission.active);
}

// A kill at any instant of the completion finds either the mission open and nothing paid, or it paid and closed.
TEST_F(MissionManagerTest, ThePayoutAndTheClosedMissionAreStoredInOneWrite) {
  Start(50, {Bracket(25, 5, {{"courage", 1}}), Bracket(40, 10)});
  const float before = Stored().currency.diamond;
  std::vector<std::string> midway;
  // Called from inside the signals that fire during completion. It notes the moment if the stored
  // save already shows a changed balance or a closed mission, since either one alone on disk would
  // be a half-done payout.
  auto look = [&](const std::string& when) {
    const GameData stored = Stored();
    if (stored.currency.diamond != before || !stored.progress.activeMission.active) midway.push_back(when);
  };
  ScopedConnection paying =
      CurrencyManager::OnCurrencyChanged.Connect([&](CurrencyType, float, float) { look("diamonds"); });
  ScopedConnection stats =
      ZB_VariableSystem::OnVariableChanged.Connect([&](const std::string&, int32_t, int32_t) { look("stat"); });
  ScopedConnection completed = MissionManager::OnMissionCompleted.Connect(
      [&](const MissionState&, const std::vector<MissionRewardTier>&) { look("completed"); });
  manager->CompleteMission(&chapter, 0, "test");
  // The message is evaluated only when the check fails, and then midway holds at least one entry.
  EXPECT_TRUE(midway.empty()) << "stored half done at: " << midway.front();
  const GameData stored = Stored();
  // Both tiers lie under 50, so 5 + 10 = 15 arrive together with the closed mission.
  EXPECT_EQ(stored.currency.diamond, before + 15);
  EXPECT_FALSE(stored.progress.activeMission.active);
}

TEST_F(MissionManagerTest, BeatsAreDispatchedByType) {
  StoryClip start = StartBeat(10, {Bracket(20, 4)});
  manager->HandleMissionClip(&start, &chapter, 0);
  StoryClip progress;
  progress.id = "p";
  progress.contentType = ContentType::MissionProgress;
  progress.missionProgressAmount = 15;
  manager->HandleMissionClip(&progress, &chapter, 0);
  EXPECT_EQ(State().currentProgress, 25);
  StoryClip reward;
  reward.contentType = ContentType::MissionReward;
  // A reward beat leaves the mission running; the payout waits for the complete beat.
  manager->HandleMissionClip(&reward, &chapter, 0);
  EXPECT_TRUE(State().active);
  StoryClip complete;
  complete.contentType = ContentType::MissionComplete;
  const float before = Diamonds();
  manager->HandleMissionClip(&complete, &chapter, 0);
  // 10 + 15 = 25 has passed the goal at 20, which pays 4.
  EXPECT_EQ(Diamonds() - before, 4);
  // A null clip is accepted and does nothing.
  manager->HandleMissionClip(nullptr, &chapter, 0);
  LogCapture log;
  StoryClip line;
  line.contentType = ContentType::Dialogue;
  // A beat of another type is still logged, with its empty id and name and the scene it came from.
  manager->HandleMissionClip(&line, &chapter, 3);
  EXPECT_TRUE(log.Contains("[Mission] HandleMissionClip — type=Dialogue id='' name='' scene=3."));
}

TEST_F(MissionManagerTest, DeveloperChangesGoThroughTheLedgerAndMayLowerTheBest) {
  Start(10, {});
  // Setting a value is recorded as the step that leads there, 60 from a start of 10. The next step
  // of -40 takes the highest down to 30 as well, whereas a story beat would have left it at 70.
  manager->DevSetProgress(70);
  EXPECT_EQ(State().currentProgress, 70);
  manager->DevAddProgress(-40);
  EXPECT_EQ(State().currentProgress, 30);
  EXPECT_EQ(State().highestProgress, 30);
  ASSERT_EQ(State().ledger.size(), 2u);
  const MissionLedgerEntry& entry = State().ledger[0];
  // The -1 for chapter and scene marks a step that belongs to no beat.
  EXPECT_EQ(entry.chapterId, -1);
  EXPECT_EQ(entry.sceneIndex, -1);
  ASSERT_EQ(entry.clipId.size(), MissionManager::DEV_LEDGER_PREFIX.size() + 32);
  EXPECT_TRUE(entry.clipId.starts_with(MissionManager::DEV_LEDGER_PREFIX));
  // A fresh id per change keeps the rule of one step per chapter, scene and id from swallowing the
  // second one.
  EXPECT_NE(entry.clipId, State().ledger[1].clipId);
}

TEST_F(MissionManagerTest, WithoutAnActiveMissionProgressAndCompletionDoNothing) {
  const float before = Diamonds();
  LogCapture log;
  manager->AddProgress(&chapter, 0, "beat", 30);
  EXPECT_TRUE(log.Contains("[Mission] Progress no-op — no active mission."));
  manager->CompleteMission(&chapter, 0, "test");
  manager->DevSetProgress(50);
  // The developer change is refused like the beat and leaves no step behind.
  EXPECT_TRUE(State().ledger.empty());
  EXPECT_EQ(Diamonds(), before);
}

TEST_F(MissionManagerTest, AStartIsAnnouncedAsStartedThenChanged) {
  // Both listeners write to one list, so the order of the signals is checked and not just their
  // number.
  std::vector<std::string> heard;
  ScopedConnection started =
      MissionManager::OnMissionStarted.Connect([&](const MissionState&) { heard.emplace_back("started"); });
  ScopedConnection changed = MissionManager::OnMissionChanged.Connect(
      [&](const MissionState& state) { heard.push_back("changed " + state.missionId); });
  Start(10, {});
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "changed 7"}));
}

// Analytics hear each step with whole percents, ties to even, and chapter 0 for a beat outside any chapter.
TEST_F(MissionManagerTest, AnalyticsHearEachStepInWholePercents) {
  LogCapture log;
  manager->StartMission(StartBeat(10, {Bracket(20, 4)}), nullptr, 0);
  // 10 + 2.5 = 12.5 is reported as 12 and the step as 2. The next beat brings 16 exactly, with its
  // step of 3.5 reported as 4.
  manager->AddProgress(nullptr, 1, "a", 2.5f);
  manager->AddProgress(&chapter, 1, "b", 3.5f);
  manager->CompleteMission(&chapter, 2, "test");
  // True when a single log line holds the event and the chapter and ends with the tail. The space
  // after the chapter number keeps "chapter=2 " from matching a longer number.
  auto heard = [&log](std::string_view event, std::string_view chapterText, std::string_view tail) {
    return std::ranges::any_of(log.Lines(), [&](const std::string& line) {
      return line.find(std::string("[AnalyticsLocal] ") + std::string(event)) != std::string::npos &&
             line.find(chapterText) != std::string::npos && line.ends_with(tail);
    });
  };
  EXPECT_TRUE(heard("mission_started", "chapter=0 ", "id=7"));
  EXPECT_TRUE(heard("mission_progress", "chapter=0 ", "id=7 delta=2 pct=12"));
  EXPECT_TRUE(heard("mission_progress", "chapter=2 ", "id=7 delta=4 pct=16"));
  EXPECT_TRUE(heard("mission_completed", "chapter=2 ", "id=7 pct=16"));
}

TEST_F(MissionManagerTest, WithoutASaveAMissionNeverStarts) {
  // Loading the scene anew drops the launched save, which the log confirms with udm=False. The
  // manager is rebuilt without the variable system of the scene before.
  SceneManager::Get().LoadNow("save-test");
  manager.emplace(nullptr);
  LogCapture log;
  int events = 0;
  ScopedConnection started = MissionManager::OnMissionStarted.Connect([&](const MissionState&) { ++events; });
  Start(10, {Bracket(20, 4)});
  EXPECT_TRUE(
      log.Contains("[Mission] StartMission ABORT — data not ready (udm=False data=False progress=False). "
                   "Mission '7' will NOT start."));
  manager->AddProgress(&chapter, 0, "beat", 30);
  manager->CompleteMission(&chapter, 0, "test");
  EXPECT_EQ(events, 0);
}

// Without the currency manager or the variable system the mission still closes, and reports what it would have paid.
TEST_F(MissionManagerTest, WithoutCurrencyOrStatsTheMissionClosesAndReportsItsTiers) {
  // The save pointer is renewed because State reads through it. The balance is read from the
  // stored save, as there is no currency manager for Diamonds to ask.
  save = &Relaunch({.currency = false});
  manager.emplace(nullptr);
  Start(50, {Bracket(20, 4, {{"courage", 2}}), Bracket(40, 6)});
  size_t paidTiers = 0;
  ScopedConnection completed = MissionManager::OnMissionCompleted.Connect(
      [&](const MissionState&, const std::vector<MissionRewardTier>& paid) { paidTiers = paid.size(); });
  const float before = Stored().currency.diamond;
  LogCapture log;
  manager->CompleteMission(&chapter, 0, "test");
  EXPECT_EQ(paidTiers, 2u);
  // 50 reaches the goals at 20 and 40, so 4 + 6 = 10 gems are reported although the balance stays
  // as it was.
  EXPECT_TRUE(log.Contains("[Mission] Complete (test) — highest 50% → paid 2 tier(s), 10 gems total."));
  EXPECT_EQ(Stored().currency.diamond, before);
  EXPECT_FALSE(Stored().progress.activeMission.active);
}

}  // namespace
}  // namespace lorimend::testing
