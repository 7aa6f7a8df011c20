/*
 * Runs the story tab in a panel beside an episode player and reads the outcome from the tab's
 * texts, the panel's open state, the player and the save. Tests that need chapters publish them
 * before the launch, then start a player and build the tab; the panel and tab pointers hold
 * nothing until BuildTab has run. A refresh shows the state at the moment it is called, so a test
 * refreshes again once the player has moved on.
 */
#include "devtools/panel/DevToolsStoryTab.h"
#include "devtools/panel/DevToolsTabFixture.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/stats/ZB_VariableSystem.h"
#include "story/StoryCreatorData.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::Beat;
using testing::Beats;
using testing::Scenes;
using testing::Segment;

// Three named scenes of one line each, so the player stays in the scene it entered until a tap.
std::string HarbourChapter(const std::string& variables = "") {
  std::vector<std::string> scenes;
  for (auto [id, name] : {std::pair{"s0", "Dock"}, {"s1", "Harbour"}, {"s2", "Lighthouse"}}) {
    const std::string line = Beat(std::string(id) + "-line", "Dialogue", 0.5f);
    scenes.push_back(
        fmt::format(R"("id":"{}","name":"{}","segments":[{}])", id, name, Segment("shot", 0, 4, Beats({line}))));
  }
  std::string json = Scenes(scenes);
  // The last closing brace is the chapter object's own, so the variables land inside it as one
  // more member after the scenes.
  if (!variables.empty()) json.insert(json.rfind('}'), R"(,"variables":)" + variables);
  return json;
}

class DevToolsStoryTabTest : public testing::DevToolsTabFixture<DevToolsStoryTab> {
 protected:
  // Loading spans frames, so this steps until the player holds a chapter. The check is not fatal:
  // if the load fails, the player is returned all the same and the test goes on.
  ZB_EpisodePlayer& PlayChapter(float chapter) {
    ZB_EpisodePlayer& player = AddPlayer();
    player.PlayEpisode(chapter);
    EXPECT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr; })) << "the chapter loads";
    return player;
  }
};

TEST_F(DevToolsStoryTabTest, TheGridListsTheManifestsChaptersInOrderAndMarksOnlyThePlayingOne) {
  Publish({{3, HarbourChapter()}, {1, HarbourChapter()}, {2.5f, HarbourChapter()}});
  Launch();
  PlayChapter(2.5f);
  // Without a manifest the grid falls back to a fixed run of chapters, so a failed load stops the
  // test here, not at the text comparison.
  ASSERT_TRUE(R2ManifestRouter::IsLoaded());
  BuildTab().RefreshChapterGrid();

  DevElement& grid = Named("chapterGrid");
  // Published as 3, 1, 2.5 and expected as 1, 2.5, 3. The playing chapter is marked twice, by the
  // arrow in its text and by its background.
  EXPECT_EQ(Texts(grid), (std::vector<std::string>{"CH1", "▶ CH2.5", "CH3"}));
  std::vector<bool> primary;
  for (DevElement* button : Children(grid)) primary.push_back(button->Background() == DevToolsUI::Primary);
  EXPECT_EQ(primary, (std::vector<bool>{false, true, false}));
}

TEST_F(DevToolsStoryTabTest, WithoutAManifestTheGridOffersChaptersOneToTwentyOneNoneMarked) {
  Launch();
  BuildTab().RefreshChapterGrid();
  std::vector<std::string> expected;
  for (int id = 1; id <= DevToolsPanel::FALLBACK_CHAPTERS; ++id) expected.push_back("CH" + std::to_string(id));
  EXPECT_EQ(Texts(Named("chapterGrid")), expected);
}

TEST_F(DevToolsStoryTabTest, ForcePlayStartsTheChapterWithoutATicketAndCloses) {
  Publish({{1, HarbourChapter()}, {2, HarbourChapter()}});
  UserDataManager& save = Launch();
  ZB_EpisodePlayer& player = PlayChapter(1);
  // Read after chapter 1 has started, so the comparison covers the forced start of chapter 2
  // alone.
  const auto tickets = save.Data().currency.ticket;
  BuildTab();
  panel->Open();
  tab->ForcePlayChapter(2);
  EXPECT_FALSE(panel->IsOpen());
  EXPECT_TRUE(StepUntil([&player] { return player.CurrentChapter() == 2 && player.CurrentSceneIndex() == 0; }));
  EXPECT_EQ(save.Data().currency.ticket, tickets);
}

TEST_F(DevToolsStoryTabTest, TheSceneListMarksThePlayingSceneAndAJumpEntersTheTappedOne) {
  Publish({{1, HarbourChapter()}});
  Launch();
  ZB_EpisodePlayer& player = PlayChapter(1);
  BuildTab();
  panel->Open();
  tab->RefreshSceneList();
  DevElement& list = Named("sceneList");
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"▶  1   Dock", "2   Harbour", "3   Lighthouse"}));

  // Row index 2 is the third scene. The click emits its signal directly and the jump is complete
  // when it returns, so no frame is stepped before the checks.
  Click(*Children(list)[2]);
  EXPECT_EQ(player.CurrentSceneIndex(), 2);
  EXPECT_FALSE(panel->IsOpen());
  frames.Step(2);
  // The list element itself has to survive a refresh, with just its rows replaced, because the
  // reference taken earlier is read again.
  tab->RefreshSceneList();
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"1   Dock", "2   Harbour", "▶  3   Lighthouse"}));
}

// A player that holds no chapter lists the registry's chapter; a tap plays that chapter from the tapped scene.
TEST_F(DevToolsStoryTabTest, AListFromTheRegistryPlaysItsChapterFromTheTappedScene) {
  Publish({{1, HarbourChapter()}});
  UserDataManager& save = Launch();
  // The first player loads the chapter and is destroyed, so the rows below can come only from what
  // that load left behind.
  PlayChapter(1).GetNode().Destroy();
  frames.Step(2);
  ZB_EpisodePlayer& player = AddPlayer();
  ASSERT_EQ(player.Chapter(), nullptr);
  const auto tickets = save.Data().currency.ticket;
  BuildTab();
  panel->Open();
  tab->RefreshSceneList();
  DevElement& list = Named("sceneList");
  ASSERT_EQ(Texts(list), (std::vector<std::string>{"1   Dock", "2   Harbour", "3   Lighthouse"}));

  Click(*Children(list)[2]);
  EXPECT_FALSE(panel->IsOpen());
  // Unlike a jump within a loaded chapter, this start has to load first, so the scene index is
  // checked only once a chapter is there.
  EXPECT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr && player.CurrentSceneIndex() == 2; }));
  EXPECT_EQ(save.Data().currency.ticket, tickets);
}

TEST_F(DevToolsStoryTabTest, TheSceneListSaysWhatIsMissing) {
  Launch();
  BuildTab().RefreshSceneList();
  EXPECT_EQ(Texts(Named("sceneList")), (std::vector<std::string>{"No ZB_EpisodePlayer found."}));
  AddPlayer();
  tab->RefreshSceneList();
  frames.Step();
  EXPECT_EQ(Texts(Named("sceneList")), (std::vector<std::string>{"No scenes loaded for the active chapter."}));
}

// Without a player or a variable system the actions have nothing to act on; the panel closes all the same.
TEST_F(DevToolsStoryTabTest, WithoutAPlayerOrStatsTheActionsOnlyClose) {
  UserDataManager& save = Launch();
  const float chapter = save.Data().progress.lastEpisode;
  BuildTab();
  panel->Open();
  tab->ForcePlayChapter(2);
  EXPECT_FALSE(panel->IsOpen());
  frames.Step(2);
  EXPECT_EQ(save.Data().progress.lastEpisode, chapter);
  EXPECT_FALSE(RemoteEpisodeRegistry::IsRegistered(STORY, 2));

  // The action before closed the panel; unless it is opened again, the closing check below would
  // pass without the stats action doing anything.
  panel->Open();
  tab->SetAllStatsTo(0);
  EXPECT_FALSE(panel->IsOpen());
}

// Each stat moves by what it lacks, as one change the HUD and the save see; a stat at the target is left alone.
TEST_F(DevToolsStoryTabTest, AllStatsToATargetChangesOnlyTheStatsElsewhereAndAlwaysCloses) {
  Publish({{1, HarbourChapter(
                   R"([{"id":"heat","name":"HEAT","startVal":50},{"id":"trust","name":"TRUST","startVal":20}])")}});
  Launch();
  ZB_EpisodePlayer& player = PlayChapter(1);
  // The node starts inactive, so the variable system is in place before the node wakes, and its
  // values are then set from the loaded chapter.
  Node& holder = SceneManager::Get().Active()->Root().AddChild("variables", false);
  auto& variables = holder.Add<ZB_VariableSystem>();
  holder.SetActive(true);
  variables.Initialise(*player.Chapter());
  std::vector<std::string> changed;
  // Connected after the initialisation, so only changes made by the tab are recorded. Being
  // declared after the vector it writes to, the connection is destroyed first.
  ScopedConnection watch =
      ZB_VariableSystem::OnVariableChanged.Connect([&changed](const std::string& name, int32_t, int32_t now) {
        changed.push_back(name + "=" + std::to_string(now));
      });
  BuildTab();

  // The first round moves TRUST from 20 to 50 and leaves HEAT at 50. The second finds both at the
  // target, so one change is recorded over the two rounds.
  for (int round = 0; round < 2; ++round) {
    panel->Open();
    tab->SetAllStatsTo(50);
    EXPECT_FALSE(panel->IsOpen());
  }
  EXPECT_EQ(changed.size(), 1U);
  EXPECT_EQ(variables.Get("TRUST"), 50);
  EXPECT_EQ(variables.Get("HEAT"), 50);
}

}  // namespace
}  // namespace lorimend
