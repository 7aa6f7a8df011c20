#include "engine/io/Folders.h"
#include "engine/io/Settings.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/SaveFixture.h"
#include "scenes/GameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

class GameSceneAudioTest : public testing::SaveFixture {};

// The story's sound beats go through the episode player's effects source; with sound switched off in the save they
// must be as silent as the interface sounds.
TEST_F(GameSceneAudioTest, TheStorysSoundBeatsFollowTheSoundToggle) {
  std::string error;
  ASSERT_TRUE(Settings::Load(Folders::Get().Assets() / "settings", &error)) << error;
  UserDataManager& save = Launch({.containers = true});
  save.Data().audioHapticSettings.IsSoundEnabled = false;

  BuildGameScene(*SceneManager::Get().Active());
  frames.Step();

  std::vector<ZB_EpisodePlayer*> players = SceneManager::Get().FindAll<ZB_EpisodePlayer>(true);
  std::vector<AudioManager*> audio = SceneManager::Get().FindAll<AudioManager>(true);
  ASSERT_EQ(players.size(), 1u);
  ASSERT_EQ(audio.size(), 1u);
  ASSERT_TRUE(players.front()->sfxSource);
  EXPECT_TRUE(players.front()->sfxSource->Mute());

  audio.front()->SetSoundEnabled(true);
  EXPECT_FALSE(players.front()->sfxSource->Mute());
}

}  // namespace
}  // namespace lorimend
