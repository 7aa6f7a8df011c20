#include "game/choices/ChoiceScene.h"
#include "game/playback/EpisodePlayerDevAccess.h"
#include "game/playback/EpisodePlayerFixture.h"
#include "story/StoryCreatorData.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

using testing::Beat;
using testing::Beats;
using testing::Scenes;
using testing::Segment;

class EpisodePlayerDevAccessTest : public testing::EpisodePlayerFixture {
 protected:
  // A choice in the first scene and one line in each of the two after it.
  ZB_EpisodePlayer& PlayChoiceChapter() {
    const std::string choice =
        Beat("c", "Choice", 0.5f, R"("options":[{"id":"a","label":"A"},{"id":"b","label":"B"}])");
    std::vector<std::string> scenes{
        fmt::format(R"("id":"s0","name":"Dock","segments":[{}])", Segment("shot", 0, 4, Beats({choice})))};
    for (const char* id : {"s1", "s2"}) {
      const std::string line = Beat(std::string(id) + "-line", "Dialogue", 0.5f);
      scenes.push_back(fmt::format(R"("id":"{}","segments":[{}])", id, Segment("shot", 0, 4, Beats({line}))));
    }
    Publish({{1, Scenes(scenes)}});
    Launch();
    Node& root = SceneManager::Get().Active()->Root();
    Node& column = root.AddChild("chat");
    Node& node = root.AddChild("choiceHandler", false);
    handler = &node.Add<ZB_ChoiceHandler>();
    handler->choiceParent = column;
    handler->choiceTemplate = testing::PlainButton;
    handler->choiceWithIconTemplate = testing::PlainPanel;
    node.SetActive(true);
    ZB_EpisodePlayer& player = AddPlayer();
    player.choiceHandler = *handler;
    player.PlayEpisode(1);
    EXPECT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr; })) << "the chapter loads";
    return player;
  }

  ZB_ChoiceHandler* handler = nullptr;
};

TEST_F(EpisodePlayerDevAccessTest, WithoutAPlayerEveryQueryIsAbsentAndNoSceneIsEntered) {
  EXPECT_EQ(EpisodePlayerDevAccess::Episode(nullptr), nullptr);
  EXPECT_EQ(EpisodePlayerDevAccess::Scene(nullptr), nullptr);
  EXPECT_EQ(EpisodePlayerDevAccess::Mission(nullptr), nullptr);
  EXPECT_EQ(EpisodePlayerDevAccess::CurrentSceneIndex(nullptr), -1);
  EXPECT_FALSE(EpisodePlayerDevAccess::LoadScene(nullptr, StoryScene{}));
}

// The jump takes the waiting choice off the screen: no button of it is left to tap, and the story plays the new
// scene instead of waiting for a pick. The chat the choice sits in keeps what it showed before.
TEST_F(EpisodePlayerDevAccessTest, AJumpClearsTheChoiceOnScreenAndPlaysTheTargetScene) {
  ZB_EpisodePlayer& player = PlayChoiceChapter();
  ASSERT_TRUE(StepUntil([this] { return !handler->SpawnedButtons().empty(); })) << "the choice is on screen";
  ASSERT_TRUE(player.IsChoiceActive());
  const StoryCreatorData& chapter = *EpisodePlayerDevAccess::Episode(&player);
  EXPECT_EQ(EpisodePlayerDevAccess::Scene(&player), &chapter.scenes[0]);
  const Ref<Node> earlierMessage(handler->choiceParent->AddChild("earlier message"));

  ASSERT_TRUE(EpisodePlayerDevAccess::LoadScene(&player, chapter.scenes[2]));
  frames.Step(2);
  EXPECT_TRUE(handler->SpawnedButtons().empty());
  EXPECT_TRUE(earlierMessage) << "the chat's history stays";
  EXPECT_EQ(handler->choiceParent->ChildCount(), 1U) << "nothing of the choice is left in the chat";
  EXPECT_FALSE(player.IsChoiceActive());
  EXPECT_EQ(EpisodePlayerDevAccess::CurrentSceneIndex(&player), 2);
  EXPECT_TRUE(StepUntil([&player] { return player.CurrentBeatClip() && player.CurrentBeatClip()->id == "s2-line"; }))
      << "the target scene's line is read";
  EXPECT_EQ(DependencyResolver::Resolve<UserDataManager>()->Data().progress.lastSceneIndex, 2);
}

// A scene of another chapter would leave the player pointing into a chapter it does not hold.
TEST_F(EpisodePlayerDevAccessTest, ASceneOutsideTheLoadedChapterIsNotEntered) {
  ZB_EpisodePlayer& player = PlayChoiceChapter();
  StoryScene stray;
  stray.id = "s1";
  EXPECT_FALSE(EpisodePlayerDevAccess::LoadScene(&player, stray));
  EXPECT_EQ(EpisodePlayerDevAccess::CurrentSceneIndex(&player), 0);
}

}  // namespace
}  // namespace lorimend
