/*
 * Checks the header's story and chapter pills against a real episode player, and the player's
 * debug button against a scene with and without a panel. The tests launch the game and add a
 * player, then make the panel where the case needs it. The pills are filled in when the panel
 * opens, so a change in what plays shows only after closing and opening it again.
 */
#include "devtools/panel/DevToolsHooks.h"
#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "game/playback/EpisodePlayerFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lorimend {
namespace {

using testing::Beat;
using testing::Beats;
using testing::Scenes;
using testing::Segment;

constexpr std::string_view NO_PANEL = "[ZB_EpisodePlayer] No developer panel found in the scene.";

// The story pills of a panel in a launched game, and the player's way of opening it.
class DevToolsPanelHeaderTest : public testing::EpisodePlayerFixture {
 protected:
  DevToolsPanel& MakePanel() {
    Node& node = SceneManager::Get().Active()->Root().AddChild("DevToolsPanel");
    auto& panel = node.Add<DevToolsPanel>();
    frames.Step();
    return panel;
  }
  // Returns once the chapter has loaded, because the pill has no chapter to name before that.
  ZB_EpisodePlayer& PlayChapter(float chapter) {
    ZB_EpisodePlayer& player = AddPlayer();
    player.PlayEpisode(chapter);
    EXPECT_TRUE(StepUntil([&player] { return player.Chapter() != nullptr; })) << "the chapter loads";
    return player;
  }
  // The header pill whose text starts so; empty when there is none.
  static std::string Pill(std::string_view start) {
    for (DevElement* element : SceneManager::Get().FindAll<DevElement>()) {
      if (element->GetNode().Name() == "pill" && element->Text().starts_with(start)) return element->Text();
    }
    return {};
  }
};

TEST_F(DevToolsPanelHeaderTest, TheStoryAndChapterPillsNameWhatPlaysAndKeepItUntilTheNextOpen) {
  CommonRemoteConfig config;
  // The surrounding spaces must not reach the pill.
  config.story.storyId = "  wexborne ";
  Launch({.containers = true, .config = config});
  Publish({{3, Scenes({R"("id":"s0","name":"Dock","segments":[)" +
                       Segment("shot", 0, 4, Beats({Beat("line", "Dialogue", 0.5f)})) + "]"})}});
  ZB_EpisodePlayer& player = PlayChapter(3);
  DevToolsPanel& panel = MakePanel();
  panel.Open();
  EXPECT_EQ(Pill("STORY"), "STORY · wexborne");
  EXPECT_EQ(Pill("CURRENT"), "CURRENT · CH3");

  player.GetNode().Destroy();
  // Three polls pass with the player gone, and the pill still names the chapter.
  frames.StepSeconds(DevToolsPanel::POLL_SECONDS * 3);
  EXPECT_EQ(Pill("CURRENT"), "CURRENT · CH3");
  panel.Close();
  panel.Open();
  EXPECT_EQ(Pill("CURRENT"), "CURRENT · —");
}

TEST_F(DevToolsPanelHeaderTest, ThePlayersDevButtonOpensThePanelOrWarnsThatThereIsNone) {
  Launch();
  // Connects the player's button to the panel; without it the button could not find the one made
  // below.
  DevToolsHooks::Install();
  ZB_EpisodePlayer& player = AddPlayer();
  frames.Step();
  testing::LogCapture log;
  player.OpenDebugPanel();
  EXPECT_TRUE(log.Contains(NO_PANEL));

  DevToolsPanel& panel = MakePanel();
  // A fresh capture, since the first already holds the warning.
  testing::LogCapture quiet;
  player.OpenDebugPanel();
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_FALSE(quiet.Contains(NO_PANEL));
  panel.Close();
}

}  // namespace
}  // namespace lorimend
