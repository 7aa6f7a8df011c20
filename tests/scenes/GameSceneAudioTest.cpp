#include "engine/media/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioManager.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "testing/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorimend {
namespace {

class GameSceneAudioTest : public testing::GameSceneFixture {};

// The story's sound beats go through the episode player's effects source; with sound switched off in the save they
// must be as silent as the interface sounds.
TEST_F(GameSceneAudioTest, TheStorysSoundBeatsFollowTheSoundToggle) {
  UserDataManager& save = LaunchGame();
  save.Data().audioHapticSettings.IsSoundEnabled = false;
  OpenGameScene();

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
