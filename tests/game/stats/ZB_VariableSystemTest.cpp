/*
 * Checks the store of a chapter's story variables: where start values come from, how changes are
 * cut to whole numbers, clamped, saved and announced, and how clip ids keep one clip from applying
 * twice. The fixture launches a save, adds the system with its bindings and writes each change
 * event as text into heard. A chapter is initialised before values are read or changed, since that
 * fills the set of names that Get and Add work on. Results are read from the system, or through
 * Stored when the save itself matters. The last test runs without a save.
 */
#include "game/stats/ZB_VariableSystem.h"

#include "game/state/SaveFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

StoryCreatorData Chapter(float chapterId, std::vector<StoryVariable> variables) {
  StoryCreatorData chapter;
  chapter.chapterId = chapterId;
  chapter.variables = std::move(variables);
  return chapter;
}

// A startVal of 0 counts as not authored, so the search for a start value goes on to the bound
// field.
StoryVariable Variable(std::string id, std::string name, float startVal = 0) {
  StoryVariable variable;
  variable.id = std::move(id);
  variable.name = std::move(name);
  variable.startVal = startVal;
  return variable;
}

class ZB_VariableSystemTest : public testing::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    save = &Launch({.containers = true, .config = config});
    Node& node = SceneManager::Get().Active()->Root().AddChild("Variables");
    variables = &node.Add<ZB_VariableSystem>();
    // Each pair ties a variable's name to a field of the save. The case of the field's name does
    // not matter, as Heat shows, and IMAGE is tied to a name that yields no value, so it starts at
    // 0.
    variables->bindings = {{"POWER", "power"}, {"HEAT", "Heat"}, {"IMAGE", "nothing"}};
    frames.Step();
    changes = ZB_VariableSystem::OnVariableChanged.Connect([this](const std::string& name, int32_t from, int32_t to) {
      heard.push_back(fmt::format("{} {}→{}", name, from, to));
    });
  }

  // The configuration is passed at launch, and it is empty when SetUp runs. A test that fills it
  // has to launch again for it to count.
  std::optional<CommonRemoteConfig> config;
  UserDataManager* save = nullptr;
  ZB_VariableSystem* variables = nullptr;
  std::vector<std::string> heard;
  // Declared after heard and so destroyed before it, which ends the handler while the list it
  // writes to still exists.
  ScopedConnection changes;
};

TEST_F(ZB_VariableSystemTest, StartValuesComeFromTheSaveThenConfigurationThenAuthoringThenTheBoundField) {
  GameData& data = save->Data();
  data.characteristics.SetStat("Saved", 4.5f);
  data.characteristics.SetStat("SavedUp", 5.5f);
  data.characteristics.heat = 7.4f;
  data.characteristics.power = 3;
  // Saved holds 4.5 in the save and 9 in the chapter, and the save wins. POWER takes its authored
  // 1 over the 3 in its bound field, while HEAT has nothing authored and takes the field's 7.4.
  variables->Initialise(
      Chapter(1, {Variable("a", "Saved", 9), Variable("b", "SavedUp"), Variable("c", "Authored", 2.5f),
                  Variable("d", "Odd", 3.5f), Variable("e", "Negative", -2.5f), Variable("f", "HEAT"),
                  Variable("g", "POWER", 1), Variable("h", "IMAGE"), Variable("i", "Plain")}));

  struct Case {
    const char* name;
    int32_t expected;
  };
  // Halves go to the even neighbour, also below zero: 4.5 gives 4, 5.5 gives 6, 2.5 gives 2, 3.5
  // gives 4 and -2.5 gives -2. Some names are asked for in another case than the chapter's, which
  // must make no difference.
  for (auto [name, expected] : {Case{"saved", 4},
                                {"SAVEDUP", 6},
                                {"Authored", 2},
                                {"Odd", 4},
                                {"Negative", -2},
                                {"heat", 7},
                                {"power", 1},
                                {"image", 0},
                                {"Plain", 0},
                                {"unknown", 0}}) {
    EXPECT_EQ(variables->Get(name), expected) << name;
  }
  // A start value is announced with the same number as old and new, once for each of the nine
  // variables.
  EXPECT_EQ(heard.front(), "Saved 4→4");
  EXPECT_EQ(heard.size(), 9u);
  // Start values that do not come from configuration reach the save only with their first change.
  EXPECT_FALSE(Stored().characteristics.HasStat("Authored"));
}

TEST_F(ZB_VariableSystemTest, NamesKeepTheChaptersOrderAndALaterSameNameInOtherCaseReplacesTheEarlier) {
  variables->Initialise(Chapter(
      1, {Variable("a", "Zeal", 1), Variable("b", "Charm", 2), Variable("c", "zeal", 5), Variable("d", "Awe")}));

  // The later zeal takes over the place of Zeal at the front instead of joining at the end, and
  // brings its own spelling, value and id.
  EXPECT_EQ(variables->AllNames(), (std::vector<std::string>{"zeal", "Charm", "Awe"}));
  EXPECT_EQ(variables->Get("ZEAL"), 5);
  ASSERT_NE(variables->Data("Zeal"), nullptr);
  EXPECT_EQ(variables->Data("Zeal")->id, "c");
}

TEST_F(ZB_VariableSystemTest, AConfiguredStartValueWinsOverAuthoringAndIsSavedAtOnce) {
  CommonRemoteConfig configured;
  // The configuration writes Power and the chapter POWER; they match all the same, and 12 must win
  // over the authored 3.
  configured.story.statStartValues = {{"Power", 12}};
  config = configured;
  // SetUp launched without this configuration, so the game is launched again and gets a new
  // system. From here on the test uses fresh, not the fixture's variables.
  save = &Relaunch({.containers = true, .config = config});
  Node& node = SceneManager::Get().Active()->Root().AddChild("Variables");
  auto& fresh = node.Add<ZB_VariableSystem>();
  frames.Step();

  fresh.Initialise(Chapter(1, {Variable("p", "POWER", 3)}));

  EXPECT_EQ(fresh.Get("POWER"), 12);
  EXPECT_FLOAT_EQ(Stored().characteristics.GetStat("POWER"), 12);
}

TEST_F(ZB_VariableSystemTest, AddWritesThroughToTheSaveAndItsBoundFieldAndSaturates) {
  variables->Initialise(Chapter(1, {Variable("p", "POWER", 1), Variable("x", "XP")}));
  // Drops the start value announcements, so that heard lists only what Add causes.
  heard.clear();

  variables->Add("power", -3);
  variables->Add("power", 0);
  variables->Add("nobody", 5);
  // Adding 0 and adding to an unknown name are silent. The one event carries the name as the
  // caller wrote it, power, not as the chapter has it.
  EXPECT_EQ(heard, (std::vector<std::string>{"power 1→-2"}));
  GameData stored = Stored();
  EXPECT_FLOAT_EQ(stored.characteristics.GetStat("POWER"), -2);
  EXPECT_FLOAT_EQ(stored.characteristics.power, -2);

  constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
  constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
  variables->Add("XP", MAX);
  variables->Add("XP", 1);
  EXPECT_EQ(variables->Get("XP"), MAX);
  // The maximum plus the minimum is -1, which still fits. Adding the minimum once more would go
  // below the range and must stop at it.
  variables->Add("XP", MIN);
  variables->Add("XP", MIN);
  EXPECT_EQ(variables->Get("XP"), MIN);
}

TEST_F(ZB_VariableSystemTest, ChangesApplyTruncatedAndAtMostOncePerClip) {
  StoryCreatorData chapter = Chapter(1, {Variable("p", "POWER"), Variable("h", "HEAT")});
  variables->Initialise(chapter);
  // Each delta loses its fraction before it is added. For POWER 2.9 gives 2 and 0.5 gives 0, so
  // the sum is 2 and not the 3 that 3.4 would give; -1.9 gives -1. The id that the chapter lacks
  // is passed over.
  std::vector<VarDelta> changes{{"p", 2.9f}, {"h", -1.9f}, {"p", 0.5f}, {"missing", 4}, {"h", 0}};

  variables->ApplyChanges(changes, chapter, "beat-1");
  variables->ApplyChanges(changes, chapter, "beat-1");
  EXPECT_EQ(variables->Get("POWER"), 2);
  EXPECT_EQ(variables->Get("HEAT"), -1);
  EXPECT_TRUE(variables->IsClipAlreadyApplied("beat-1"));

  variables->ApplyChanges(changes, chapter, "");
  variables->ApplyChanges(changes, chapter, "");
  // An empty clip id is not guarded, so both calls applied: 2 + 2 + 2 is 6. It is not recorded
  // either, as the stored list below shows.
  EXPECT_EQ(variables->Get("POWER"), 6);
  EXPECT_FALSE(variables->IsClipAlreadyApplied(""));

  // A clip is recorded even when it changed nothing, and the record is in the store.
  variables->ApplyChanges({}, chapter, ZB_VariableSystem::OptionClipId("choice", 1));
  EXPECT_EQ(Stored().progress.appliedClipIds, (std::vector<std::string>{"beat-1", "opt:choice:1"}));
}

TEST_F(ZB_VariableSystemTest, TheGuardStartsOverOnlyWithAnotherChapter) {
  StoryCreatorData first = Chapter(1, {Variable("p", "POWER")});
  StoryCreatorData second = Chapter(2, {});
  struct Step {
    const StoryCreatorData* chapter;
    bool stillApplied;
  };
  variables->Initialise(first);
  variables->ApplyChanges({{"p", 1}}, first, "beat");
  // Starting the same chapter again keeps the record, so its beat cannot pay out twice. Moving to
  // the second chapter clears it.
  for (auto [chapter, stillApplied] : {Step{&first, true}, {&second, false}}) {
    variables->Initialise(*chapter);
    EXPECT_EQ(variables->IsClipAlreadyApplied("beat"), stillApplied) << chapter->chapterId;
  }
  variables->Initialise(first);
  variables->ApplyChanges({{"p", 1}}, first, "beat");
  // The first beat's 1 came back from the save. The visit to the second chapter wiped the record,
  // so the same beat applies once more and makes 2.
  EXPECT_EQ(variables->Get("POWER"), 2);
}

TEST_F(ZB_VariableSystemTest, AChapterWithoutVariablesEmptiesTheSetAndIsAnnounced) {
  variables->Initialise(Chapter(1, {Variable("p", "POWER", 3)}));
  std::vector<float> announced;
  ScopedConnection watch = ZB_VariableSystem::OnStoryInitialized.Connect(
      [&](const StoryCreatorData& chapter) { announced.push_back(chapter.chapterId); });

  variables->Initialise(Chapter(2, {}));

  // Only chapter 2 is listed because the watch was connected after the first chapter had been
  // initialised.
  EXPECT_EQ(announced, (std::vector<float>{2}));
  EXPECT_TRUE(variables->AllNames().empty());
  EXPECT_EQ(variables->Get("POWER"), 0);
  // The record of applied clips moves on to the new chapter even though that chapter has no
  // variables.
  EXPECT_EQ(Stored().progress.appliedClipsChapter, 2);
}

TEST_F(ZB_VariableSystemTest, AThrowingStoryHandlerIsLoggedAndInitialisationCompletes) {
  testing::LogCapture log;
  // The exception must stop inside the system: it becomes a log line, Initialise returns normally,
  // and the start value can be read.
  ScopedConnection watch = ZB_VariableSystem::OnStoryInitialized.Connect(
      [](const StoryCreatorData&) { throw std::runtime_error("widget gone"); });

  variables->Initialise(Chapter(1, {Variable("p", "POWER", 3)}));

  EXPECT_TRUE(log.Contains("[ZB_VariableSystem] OnStoryInitialized handler threw: widget gone"));
  EXPECT_EQ(variables->Get("POWER"), 3);
}

TEST_F(ZB_VariableSystemTest, VisualQueuesKeepVisibleCopiesUntilDrained) {
  // A change of 0 is not queued, nor is one too small to show, so p with 2 is all that stays from
  // this call. With h at -1 from the next call the queue holds two entries.
  variables->EnqueueVisualCosts({{"p", 2}, {"h", 0}, {"h", std::numeric_limits<float>::denorm_min()}});
  variables->EnqueueVisualCosts({{"h", -1}});
  variables->EnqueueVisualOutcomes({{"h", 0}});

  EXPECT_TRUE(variables->HasPendingVisualCosts());
  EXPECT_FALSE(variables->HasPendingVisualOutcomes());
  std::optional<std::vector<VarDelta>> drained = variables->DrainVisualCosts();
  ASSERT_TRUE(drained);
  ASSERT_EQ(drained->size(), 2u);
  EXPECT_EQ((*drained)[1].varId, "h");
  // Draining empties the queue, and an empty queue gives no value rather than an empty list. The
  // outcomes were given only a 0, so they have nothing to drain from the start.
  EXPECT_FALSE(variables->DrainVisualCosts());
  EXPECT_FALSE(variables->DrainVisualOutcomes());
}

// This test does without the save fixture, so nothing can hold the ids of applied clips. Both
// calls with the same beat apply, and 2 + 1 + 1 is 4.
TEST(ZB_VariableSystemWithoutSave, ValuesStillChangeAndTheGuardNeverHolds) {
  testing::SteppedFrames frames;
  SceneManager::Get().Register("no-save", [](Scene&) {});
  SceneManager::Get().LoadNow("no-save");
  auto& variables = SceneManager::Get().Active()->Root().AddChild("Variables").Add<ZB_VariableSystem>();
  frames.Step();
  StoryCreatorData chapter = Chapter(1, {Variable("p", "POWER", 2)});

  variables.Initialise(chapter);
  variables.ApplyChanges({{"p", 1}}, chapter, "beat");
  variables.ApplyChanges({{"p", 1}}, chapter, "beat");

  EXPECT_EQ(variables.Get("POWER"), 4);
  EXPECT_FALSE(variables.IsClipAlreadyApplied("beat"));
}

}  // namespace
}  // namespace lorimend
