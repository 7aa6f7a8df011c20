/*
 * Checks a chapter as the owner of its actors, variables, scenes and scene music. Lookups return
 * the first match in list order, and a null pointer or -1 when there is none. Sub-scenes and
 * branches live in the same flat scene list as top-level scenes, tied together by parent, option
 * and next-scene ids, so the building tests check both the list order and those links. The last
 * test covers the two questions that decide whether optional features are exported.
 */
#include "story/StoryCreatorData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lorimend {
namespace {

// Names in list order, so that one comparison checks both where a scene was inserted and what it
// was called.
std::vector<std::string> SceneNames(const StoryCreatorData& chapter) {
  std::vector<std::string> names;
  for (const StoryScene& scene : chapter.scenes) names.push_back(scene.name);
  return names;
}

StoryScene Scene(std::string id) {
  StoryScene scene;
  scene.id = std::move(id);
  return scene;
}

SceneBgmEntry Music(std::string fileName, std::vector<std::string> sceneIds) {
  SceneBgmEntry entry;
  entry.fileName = std::move(fileName);
  entry.sceneIds = std::move(sceneIds);
  return entry;
}

bool IsLowerHex(const std::string& id) {
  return std::ranges::all_of(id, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

TEST(StoryCreatorData, LooksUpTheFirstMatchExactly) {
  StoryCreatorData chapter;
  chapter.actors = {StoryActor{}, StoryActor{}, StoryActor{}};
  // The first id differs from the others in case only, and the other two are equal, so one set of
  // actors tests both exact matching and first-match order.
  chapter.actors[0].id = "Mara";
  chapter.actors[1].id = "mara";
  chapter.actors[2].id = "mara";
  chapter.variables.resize(2);
  chapter.variables[0].id = "heat";
  chapter.variables[0].name = "HEAT";
  chapter.variables[1].id = "heat";
  chapter.scenes = {Scene("a"), Scene("b"), Scene("b")};

  EXPECT_EQ(chapter.GetActor("mara"), &chapter.actors[1]);
  EXPECT_EQ(chapter.GetActor("MARA"), nullptr);
  // The two variables share an id, and the name tells which of them was returned.
  EXPECT_EQ(chapter.GetVariable("heat")->name, "HEAT");
  EXPECT_EQ(chapter.GetVariable(""), nullptr);
  EXPECT_EQ(chapter.GetSceneIndex("b"), 1);
  EXPECT_EQ(chapter.GetSceneIndex("c"), -1);
}

TEST(StoryCreatorData, ResolvesTheFirstSceneMusicThatHasSomethingToPlay) {
  StoryCreatorData chapter;
  chapter.sceneBgms = {
      Music("", {"s1"}),  // nothing to play: skipped
      Music("night.mp3", {"s2", "s1"}),
      Music("later.mp3", {"s1"}),
      Music("case.mp3", {"S3"}),
  };
  // The first entry also lists s1 but has neither a file nor a clip, so the search moves on, and
  // it stops before later.mp3. For s2 and s1 alike the whole id list of an entry counts, not just
  // its first element. Ids match by exact case, which is why "S3" does not serve s3.
  EXPECT_EQ(chapter.ResolveSceneBgm("s1"), &chapter.sceneBgms[1]);
  EXPECT_EQ(chapter.ResolveSceneBgm("s2"), &chapter.sceneBgms[1]);
  EXPECT_EQ(chapter.ResolveSceneBgm("s3"), nullptr);
  EXPECT_EQ(chapter.ResolveSceneBgm(""), nullptr);

  // An authored clip wins the match alone, and leaves no file to play.
  auto owner = std::make_shared<char>();
  // The file name is still empty, so the clip alone makes this entry playable. Being first in the
  // list, it now comes before night.mp3.
  chapter.sceneBgms[0].clip = std::shared_ptr<AudioClip>(owner, reinterpret_cast<AudioClip*>(owner.get()));
  EXPECT_EQ(chapter.ResolveSceneBgm("s1"), &chapter.sceneBgms[0]);
}

TEST(StoryCreatorData, BuildsSubScenesAndBranchesInPlace) {
  StoryCreatorData chapter;
  chapter.AddScene("Intro");
  chapter.AddScene("");
  EXPECT_EQ(SceneNames(chapter), (std::vector<std::string>{"Intro", "Scene 2"}));
  // Inserting scenes can move the elements of the list. The id is therefore copied, the parent's
  // address is taken anew for each call, and a returned scene is checked before the next
  // insertion.
  const std::string introId = chapter.scenes[0].id;

  StoryScene* sub = chapter.AddSubScene(&chapter.scenes[0]);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->parentSceneId, introId);
  // A second sub-scene goes after the first one but still before the next top-level scene.
  chapter.AddSubScene(&chapter.scenes[0]);
  // An empty name becomes "Branch". The tag scene opens the option's branch, and it lands behind
  // the parent's existing sub-scenes.
  StoryScene* branch = chapter.AddBranchScene(&chapter.scenes[0], "optA", "");
  ASSERT_NE(branch, nullptr);
  EXPECT_TRUE(branch->isBranchTag);
  EXPECT_EQ(branch->mode, SceneMode::Pause);
  EXPECT_EQ(SceneNames(chapter), (std::vector<std::string>{"Intro", "SubScene", "SubScene", "Branch", "Scene 2"}));

  // The scene joins the end of the branch, takes over the parent and option ids, and is called
  // "Scene 1" although the branch already holds its tag. The scene that was last before it gets
  // its nextSceneId pointed at the new one, which keeps the branch playable as a chain.
  StoryScene* next = chapter.AddSceneToBranch("optA");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->name, "Scene 1");
  EXPECT_EQ(next->parentSceneId, introId);
  EXPECT_EQ(next->branchOptionId, "optA");
  EXPECT_FALSE(next->isBranchTag);
  EXPECT_TRUE(next->nextSceneId.empty());
  EXPECT_EQ(chapter.scenes[3].nextSceneId, chapter.scenes[4].id);
  EXPECT_EQ(SceneNames(chapter),
            (std::vector<std::string>{"Intro", "SubScene", "SubScene", "Branch", "Scene 1", "Scene 2"}));

  // Branch scenes carry a parent id as well, so they count among the sub-scenes: two sub-scenes,
  // the tag and "Scene 1" make four. The branch itself has two, the tag included.
  EXPECT_EQ(chapter.GetSubScenes(introId).size(), 4u);
  EXPECT_EQ(chapter.GetBranchScenes("optA").size(), 2u);
  EXPECT_TRUE(chapter.GetSubScenes("").empty());
  EXPECT_TRUE(StoryCreatorData::IsSubScene(chapter.scenes[1]));
  EXPECT_FALSE(StoryCreatorData::IsBranchScene(chapter.scenes[1]));
  EXPECT_TRUE(StoryCreatorData::IsBranchScene(chapter.scenes[4]));
}

TEST(StoryCreatorData, RefusesScenesWithoutAPlaceToHang) {
  StoryCreatorData chapter;
  chapter.AddScene("Intro");
  EXPECT_EQ(chapter.AddSubScene(nullptr), nullptr);
  EXPECT_EQ(chapter.AddBranchScene(nullptr, "optA", "B"), nullptr);
  EXPECT_EQ(chapter.AddBranchScene(&chapter.scenes[0], "", "B"), nullptr);
  // A branch has to be opened with AddBranchScene first; extending one that does not exist creates
  // nothing.
  EXPECT_EQ(chapter.AddSceneToBranch("optA"), nullptr);
  EXPECT_EQ(chapter.scenes.size(), 1u);

  StoryScene outsider = Scene("elsewhere");
  chapter.AddScene("Outro");
  // A parent that is not in this chapter is no reason to refuse: the sub-scene goes to the end of
  // the list and still records the parent's id.
  chapter.AddSubScene(&outsider);
  EXPECT_EQ(chapter.scenes.back().parentSceneId, "elsewhere");
}

TEST(StoryCreatorData, AddsActorsAndVariablesWithFreshIdsAndCyclingColours) {
  StoryCreatorData chapter;
  // Seven of each are added so that the last one falls where the colours have started over.
  for (int i = 0; i < 7; ++i) {
    chapter.AddActor("");
    chapter.AddVariable(i == 0 ? "POWER" : "");
  }
  EXPECT_EQ(chapter.actors[0].name, "Actor 1");
  EXPECT_EQ(chapter.actors[6].name, "Actor 7");
  EXPECT_TRUE(chapter.actors[0].isPlayer);
  EXPECT_FALSE(chapter.actors[1].isPlayer);
  EXPECT_EQ(chapter.actors[1].color, "#34d399");
  EXPECT_EQ(chapter.actors[6].color, "#4a9eff");
  EXPECT_EQ(chapter.variables[0].name, "POWER");
  EXPECT_EQ(chapter.variables[1].name, "Var 2");
  EXPECT_EQ(chapter.variables[5].color, "#fb923c");
  EXPECT_EQ(chapter.variables[6].color, "#e5a500");

  // The reference stays valid because no actor is added after this point; the AddScene call below
  // grows a different list.
  const std::string& id = chapter.actors[0].id;
  EXPECT_EQ(id.size(), 10u);
  EXPECT_TRUE(IsLowerHex(id));
  EXPECT_NE(id, chapter.actors[1].id);
  EXPECT_EQ(chapter.AddScene("x").id.size(), 10u);
}

TEST(StoryCreatorData, FindsOptionsAcrossTheWholeChapter) {
  StoryCreatorData chapter;
  // The scenes are created before references into them are taken, since growing the list later
  // could leave first and second dangling.
  chapter.scenes.resize(2);
  StoryClip& first = chapter.scenes[0].AddSegment("", 0, 1).AddClip(ContentType::Choice, 0, 1);
  first.AddOption("A").id = "shared";
  StoryClip& second = chapter.scenes[1].AddSegment("", 0, 1).AddClip(ContentType::Choice, 0, 1);
  second.AddOption("B").id = "b";
  second.AddOption("C").id = "shared";

  EXPECT_EQ(chapter.FindOptionById("b"), &second.options[0]);
  // Both scenes have an option with this id, and the one in the earlier scene is returned.
  EXPECT_EQ(chapter.FindOptionById("shared"), &first.options[0]);
  EXPECT_EQ(chapter.FindOptionById(""), nullptr);
  EXPECT_EQ(chapter.FindOptionById("missing"), nullptr);
}

TEST(StoryCreatorData, ExportsFramingAndHoldWindowsWhenAnythingUsesThem) {
  StoryCreatorData chapter;
  chapter.scenes.resize(2);
  // The features are later used by the second scene and the second actor, so a check that looked
  // at the first element alone would miss them.
  chapter.scenes[1].AddSegment("", 0, 1);
  chapter.actors.resize(2);
  EXPECT_FALSE(chapter.ShouldExportLoopHoldRanges());
  EXPECT_FALSE(chapter.ShouldExportPortraitZoom());

  chapter.scenes[1].segments[0].useHoldWindow = true;
  chapter.actors[1].usePortraitZoom = true;
  EXPECT_TRUE(chapter.ShouldExportLoopHoldRanges());
  EXPECT_TRUE(chapter.ShouldExportPortraitZoom());

  // This chapter has no scenes or actors, so its own switches are enough to turn both exports on.
  StoryCreatorData switched;
  switched.enableLoopHoldRanges = true;
  switched.enablePortraitZoom = true;
  EXPECT_TRUE(switched.ShouldExportLoopHoldRanges());
  EXPECT_TRUE(switched.ShouldExportPortraitZoom());
}

}  // namespace
}  // namespace lorimend
