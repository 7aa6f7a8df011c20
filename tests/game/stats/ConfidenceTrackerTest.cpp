/*
 * Builds a small scene with a confidence meter and a tracker, feeds the tracker rules as JSON, and
 * checks how story choices move its value. Two numbers run side by side: the stored confidence,
 * which is kept in the save, and the displayed one, which may be nudged further and drives the
 * bar. Tests launch first, then call Track, because the tracker takes its rules and its saved
 * value as it starts. The remaining tests cover naming a choice by its place in a chapter and the
 * debug commands.
 */
#include "game/stats/ConfidenceTracker.h"

#include "engine/core/DependencyResolver.h"
#include "game/effects/confidence/ConfidenceScene.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "game/state/SaveFixture.h"
#include "story/StoryClip.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"
#include "story/VideoSegment.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lorimend::testing {
namespace {

constexpr const char* MISSING =
    "[ConfidenceTracker] Wexborne confidence rules JSON is missing. Tracker will stay inert.";
constexpr const char* BROKEN =
    "[ConfidenceTracker] Failed to parse Wexborne confidence rules JSON. Tracker will stay inert.";
// Where the tracker keeps its value in the save when no rules are loaded. The tests that use the
// rules below look there too.
constexpr std::string_view KEY = ConfidenceTracker::FALLBACK_STORAGE_KEY;
// Enough frames for the sweep's five shortest steps.
constexpr int SWEEP_FRAMES = 30;

// Choice 12 stands under EP3 twice, with 2 and then 5, to show which rule wins. One episode has a
// blank title and must be dropped. Entry 102 under EP1 is the second option of the first choice,
// which the chapter test picks.
constexpr const char* RULES = R"({
  "version": 1, "storageKey": "", "defaultConfidence": 40, "minConfidence": 0, "maxConfidence": 100,
  "episodes": [
    {"conversationTitle": "EP3", "gates": [
      {"gateEntryId": 1, "sceneId": "a", "options": [{"choiceEntryId": 12, "delta": 2}, {"choiceEntryId": 13, "delta": -1}]},
      {"gateEntryId": 2, "sceneId": "b", "options": [{"choiceEntryId": 12, "delta": 5}]}]},
    {"conversationTitle": "  ", "gates": [{"options": [{"choiceEntryId": 7, "delta": 9}]}]},
    {"conversationTitle": "EP1", "gates": [{"options": [{"choiceEntryId": 102, "delta": 6}]}]}
  ]})";

class ConfidenceTrackerTest : public SaveFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first, and the folders are replaced before any test launches or writes
    // rules, so the tracker looks for its file in here.
    SaveFixture::SetUp();
    // The built-in rules are read from the assets, here a folder of the test's own.
    Folders::Install(Folders::Resolve({.dataDir = folder.Path(), .assetsDir = folder / "assets"}));
    std::filesystem::create_directories(folder / "assets" / "WexborneConfidence");
  }

  // The gameplay widget registry lives across scenes; a tracker takes its place there while it holds none.
  static void PlaceRegistry() {
    // Tests may call this after each relaunch; a registry still in place is used again instead of
    // joined by a second.
    if (EpisodeScriptRegistry::Instance()) return;
    SceneManager::Get().Persistent().Root().AddChild("REGISTRY").Add<EpisodeScriptRegistry>();
  }

  void WriteBuiltInRules(const std::string& text) {
    WriteFile(folder / "assets/WexborneConfidence/wexborne_confidence_rules.json", text);
  }

  // The scene as the game holds it: a meter, and the tracker on a node of its own, both on a canvas.
  ConfidenceTracker& Track(std::optional<std::string> rules) {
    Node& canvas = ScreenCanvas(SceneManager::Get().Active()->Root());
    bar = &TestBar(canvas);
    bar->GetNode().SetActive(true);
    // Added inactive, so that the override is in place before activation starts the tracker.
    // Activated at once, it would read its rules without it. The meter is made ready earlier for
    // the same reason: the tracker has to find it.
    Node& node = canvas.AddChild("tracker", false);
    auto& tracker = node.Add<ConfidenceTracker>();
    tracker.rulesJsonOverride = std::move(rules);
    node.SetActive(true);
    frames.Step();
    return tracker;
  }

  // Looked up anew on each call, so it gives the current manager after a relaunch too.
  static UserDataManager& Save() { return *DependencyResolver::Resolve<UserDataManager>(); }

  ConfidenceBarController* bar = nullptr;
};

TEST_F(ConfidenceTrackerTest, MissingOrBrokenRulesLeaveItInertOnItsDefaultsAndCreationCompletes) {
  struct Case {
    std::optional<std::string> builtIn, override;
    const char* warning;
  };
  // A file of blanks counts as missing, and so does a blank override, which hides the good
  // built-in rules instead of falling back to them. Valid JSON is still broken when its episodes
  // are absent or not a list. The first entry names the type, which the braces after it take on.
  for (const auto& [builtIn, override, warning] : {Case{std::nullopt, std::nullopt, MISSING},
                                                   {" \n", std::nullopt, MISSING},
                                                   {RULES, "  ", MISSING},
                                                   {"{not json", std::nullopt, BROKEN},
                                                   {R"({"version": 1, "maxConfidence": 100})", std::nullopt, BROKEN},
                                                   {R"({"episodes": 3})", std::nullopt, BROKEN}}) {
    Relaunch({});
    PlaceRegistry();
    if (builtIn) WriteBuiltInRules(*builtIn);
    LogCapture log;
    ConfidenceTracker& tracker = Track(override);
    EXPECT_TRUE(log.Contains(warning)) << warning;
    EXPECT_FALSE(tracker.LoadedRules());
    EXPECT_FALSE(tracker.TryGetDelta("EP3", 12));
    EXPECT_EQ(tracker.StorageKey(), KEY);
    EXPECT_FLOAT_EQ(tracker.MinConfidence(), 0);
    EXPECT_FLOAT_EQ(tracker.MaxConfidence(), 100);
    EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 40);
    EXPECT_FLOAT_EQ(bar->fillProgress, 40);
    EXPECT_EQ(tracker.screenFeedback.Get(), tracker.GetNode().Get<ConfidenceScreenFeedback>());
    EXPECT_EQ(DependencyResolver::Resolve<ConfidenceTracker>(), &tracker);
    EXPECT_EQ(EpisodeScriptRegistry::Instance()->confidenceTracker.Get(), &tracker);
    // Clears the way for the next case, which may expect no file. In the first case there is
    // nothing to remove, which is not an error.
    std::filesystem::remove(folder / "assets/WexborneConfidence/wexborne_confidence_rules.json");
  }
}

TEST_F(ConfidenceTrackerTest, RulesFindTheirChoicesIgnoringCaseAndTheLaterRuleWins) {
  Launch();
  WriteBuiltInRules(RULES);
  ConfidenceTracker& tracker = Track(std::nullopt);
  ASSERT_TRUE(tracker.LoadedRules());
  struct Case {
    const char* title;
    int entry;
    std::optional<int> delta;
  };
  // For EP3 the later gate's 5 replaces the earlier 2; the two are not added. Entry 12 belongs to
  // EP3 alone, so EP1 has no answer for it, and the rule under the blank title cannot be reached.
  for (const auto& [title, entry, delta] :
       {Case{"ep3", 12, 5}, {"EP3", 13, -1}, {"EP1", 102, 6}, {"EP1", 12, {}}, {"  ", 7, {}}, {"EP4", 12, {}}}) {
    EXPECT_EQ(tracker.TryGetDelta(title, entry), delta) << title << ":" << entry;
  }
}

// A minimum above the maximum must still hold every value between the two, never depend on which bound is tested
// first.
TEST_F(ConfidenceTrackerTest, BoundsGivenTheWrongWayRoundStillHoldTheValue) {
  Launch();
  LogCapture log;
  // The bounds are swapped to 20 and 80, so the default of 150 is cut to 80, and a delta of -100
  // then stops at 20. An empty list of episodes is enough for rules to load, while a missing one
  // is not.
  ConfidenceTracker& tracker = Track(R"({"defaultConfidence": 150, "minConfidence": 80, "maxConfidence": 20,
                                          "episodes": []})");
  EXPECT_TRUE(log.Contains("above the maximum"));
  EXPECT_FLOAT_EQ(tracker.MinConfidence(), 20);
  EXPECT_FLOAT_EQ(tracker.MaxConfidence(), 80);
  EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 80);
  tracker.ApplyDelta(-100);
  EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 20);
  EXPECT_FLOAT_EQ(bar->fillProgress, 20);
}

TEST_F(ConfidenceTrackerTest, ADeltaMovesTheStoredValueAndNudgesTheShownOneWithinTheBounds) {
  Launch();
  ConfidenceTracker& tracker = Track(RULES);
  struct Case {
    float stored, shown;
    int delta;
    bool inflate;
    float expectStored, expectShown;
  };
  // A nudge moves the shown value by four times the delta: +2 takes 40 to 48, while the stored
  // value goes to 42. Each is held within the bounds by itself, so 95 + 8 stops at 100 and 3 - 4
  // at 0. A delta of 0 leaves the gap between them alone. With nudges off the shown value follows
  // the stored one.
  for (auto [stored, shown, delta, inflate, expectStored, expectShown] : {Case{40, 40, 2, true, 42, 48},
                                                                          {40, 40, -1, true, 39, 36},
                                                                          {40, 44, 0, true, 40, 44},
                                                                          {99, 95, 2, true, 100, 100},
                                                                          {3, 3, -1, true, 2, 0},
                                                                          {40, 40, 2, false, 42, 42}}) {
    tracker.inflateEpisodeDisplayNudges = inflate;
    // This call sets both values and the next one sets the stored value alone. The other way
    // round, the stored value would be overwritten.
    tracker.SetConfidence(shown, true, false);
    tracker.SetConfidence(stored, false, false);
    tracker.ApplyDelta(delta);
    EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), expectStored) << stored << " " << delta;
    EXPECT_FLOAT_EQ(tracker.DisplayedConfidence(), expectShown) << stored << " " << delta;
    EXPECT_FLOAT_EQ(bar->fillProgress, expectShown) << stored << " " << delta;
    // The fallback of -1 lies outside the bounds, so a value that was never saved cannot pass.
    EXPECT_FLOAT_EQ(Save().GetTrackerValue(KEY, -1), expectStored) << stored << " " << delta;
  }
  // The bars show the value without keeping a copy of their own.
  EXPECT_FALSE(store->Has(KEY));
}

// The debug commands step by the size of debugDelta whatever its sign, and every command keeps what it sets.
TEST_F(ConfidenceTrackerTest, TheDebugCommandsAndTheResetSetAndKeepTheValue) {
  Launch();
  ConfidenceTracker& tracker = Track(RULES);
  tracker.debugDelta = -10;
  tracker.debugAnimateBars = false;
  struct Case {
    void (ConfidenceTracker::*command)();
    float expected;
  };
  // The rows build on one another: up takes the default 40 to 50, and down takes it back. The
  // reset comes after 50, so that its return to 40 is a real change.
  for (auto [command, expected] : {Case{&ConfidenceTracker::DebugApplyDeltaUp, 50},
                                   {&ConfidenceTracker::DebugApplyDeltaDown, 40},
                                   {&ConfidenceTracker::DebugSetLow, 15},
                                   {&ConfidenceTracker::DebugSetHigh, 85},
                                   {&ConfidenceTracker::DebugSetMid, 50},
                                   {&ConfidenceTracker::ResetConfidence, 40}}) {
    (tracker.*command)();
    EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), expected) << expected;
    EXPECT_FLOAT_EQ(Save().GetTrackerValue(KEY, -1), expected) << expected;
  }
}

TEST_F(ConfidenceTrackerTest, TheStoredValueSurvivesARelaunchClampedToTheBounds) {
  Launch();
  Track(RULES).ApplyDelta(6);
  Relaunch();
  EXPECT_FLOAT_EQ(Track(RULES).CurrentConfidence(), 46);
  // Puts a value past the maximum into the save, as if kept under wider bounds; the next tracker
  // must cut it to 100 as it starts.
  Save().SetTrackerValue(KEY, 120);
  Relaunch();
  ConfidenceTracker& tracker = Track(RULES);
  EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 100);
  EXPECT_FLOAT_EQ(bar->fillProgress, 100);
}

TEST_F(ConfidenceTrackerTest, ANewConversationBringsTheShownValueBackToTheStoredOne) {
  Launch();
  ConfidenceTracker& tracker = Track(RULES);
  struct Case {
    const char* title;
    const char* key;
    bool resets;
  };
  // The rows run in order on one tracker, and the active key carries over from row to row. Titles
  // are trimmed and put in capitals before they are compared, so the second EP3 is not new. When
  // the key stays the same, the nudged value of 44 remains; when it changes, the display falls
  // back to the stored 41.
  for (auto [title, key, resets] : {Case{" ep3 ", "EP3", true},
                                    {"EP3", "EP3", false},
                                    {"Chapter 3", "EP3", false},
                                    {"", "EP3", false},
                                    {"prologue", "PROLOGUE", true}}) {
    tracker.SetConfidence(40, true, false);
    tracker.ApplyDelta(1);
    tracker.NotifyConversationContext(title);
    EXPECT_EQ(tracker.ActiveEpisodeKey(), key) << title;
    EXPECT_FLOAT_EQ(tracker.DisplayedConfidence(), resets ? 41 : 44) << title;
    EXPECT_FLOAT_EQ(bar->fillProgress, resets ? 41 : 44) << title;
  }
}

// Options are left blank, since the lookup needs just their number to tell a valid pick from one
// past the end.
StoryClip Choice(std::string id, int options) {
  StoryClip clip;
  clip.id = std::move(id);
  clip.contentType = ContentType::Choice;
  clip.options.resize(static_cast<size_t>(options));
  return clip;
}

TEST_F(ConfidenceTrackerTest, APickedOptionIsNamedByItsChoicesPlaceInTheChapter) {
  StoryCreatorData chapter;
  chapter.chapterId = 1;
  StoryScene first;
  first.segments.resize(1);
  first.segments[0].clips = {StoryClip{}, Choice("door", 2)};
  StoryScene second;
  second.segments.resize(2);
  second.segments[1].clips = {Choice("letter", 3)};
  chapter.scenes = {first, second};
  // Taken from the chapter after the scenes were copied into it, so they refer to the clips it
  // holds and not to the local ones above.
  const StoryClip& door = chapter.scenes[0].segments[0].clips[1];
  const StoryClip& letter = chapter.scenes[1].segments[1].clips[0];
  // The id is the choice's place in the chapter times 100, plus the option's place, both counted
  // from 1. The count runs on across scenes and segments and skips other clips, so the letter is
  // choice 2 and its second option gives 202. An option past the last one, or a clip the chapter
  // does not hold, gives nothing.
  EXPECT_EQ(ConfidenceTracker::ChoiceEntryIdOf(chapter, door, 0), 101);
  EXPECT_EQ(ConfidenceTracker::ChoiceEntryIdOf(chapter, letter, 1), 202);
  EXPECT_FALSE(ConfidenceTracker::ChoiceEntryIdOf(chapter, letter, 3));
  EXPECT_FALSE(ConfidenceTracker::ChoiceEntryIdOf(chapter, Choice("elsewhere", 1), 0));
  EXPECT_EQ(ConfidenceTracker::ConversationTitleOf(2.5f), "EP2.5");

  Launch();
  ConfidenceTracker& tracker = Track(RULES);
  // Entry 101 has no rule, so the value stays at 40, but the chapter still becomes the active
  // conversation. The second option is 102, worth 6: the stored value goes to 46 and the shown one
  // to 40 + 24 = 64.
  tracker.ApplyChoice(chapter, door, 0);
  EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 40);
  EXPECT_EQ(tracker.ActiveEpisodeKey(), "EP1");
  tracker.ApplyChoice(chapter, door, 1);
  EXPECT_FLOAT_EQ(tracker.CurrentConfidence(), 46);
  EXPECT_FLOAT_EQ(tracker.DisplayedConfidence(), 64);
}

TEST_F(ConfidenceTrackerTest, TheSweepWalksThePresetsAndEndsOnTheDefault) {
  Launch();
  ConfidenceTracker& tracker = Track(RULES);
  tracker.debugAnimateBars = false;
  tracker.debugSequenceStepDelay = 0;
  tracker.DebugPlayFullSweep();
  // The first preset is already set when the call returns, so it is recorded before any frame
  // runs. After that a value is added when it differs from the last one, which makes the list
  // independent of how many frames a step takes.
  std::vector<float> seen{tracker.CurrentConfidence()};
  for (int frame = 0; frame < SWEEP_FRAMES; ++frame) {
    frames.Step();
    if (tracker.CurrentConfidence() != seen.back()) seen.push_back(tracker.CurrentConfidence());
  }
  EXPECT_EQ(seen, (std::vector<float>{0, 15, 50, 85, 100, 40}));
  EXPECT_FLOAT_EQ(bar->fillProgress, 40);
}

}  // namespace
}  // namespace lorimend::testing
