/*
 * Reads the episode player's private state for callers that may have no player, and lets them jump
 * to another scene. A jump first asks the player for the scene's index; a negative one is refused
 * with a warning and leaves playback as it was.
 */
#include "game/playback/EpisodePlayerDevAccess.h"

#include "engine/core/Log.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "story/StoryCreatorData.h"

namespace lorimend {

const StoryCreatorData* EpisodePlayerDevAccess::Episode(const ZB_EpisodePlayer* player) {
  // The raw pointer does not keep the chapter alive, so it should not be stored.
  return player ? player->_episode.get() : nullptr;
}

const StoryScene* EpisodePlayerDevAccess::Scene(const ZB_EpisodePlayer* player) {
  return player ? player->_scene : nullptr;
}

MissionManager* EpisodePlayerDevAccess::Mission(const ZB_EpisodePlayer* player) {
  return player ? player->Mission() : nullptr;
}

int EpisodePlayerDevAccess::CurrentSceneIndex(const ZB_EpisodePlayer* player) {
  return player ? player->CurrentSceneIndex() : -1;
}

bool EpisodePlayerDevAccess::LoadScene(ZB_EpisodePlayer* player, const StoryScene& scene) {
  if (!player) return false;
  if (player->SceneIndexOf(&scene) < 0) {
    Log::Warning("[ZB_EpisodePlayer] Scene '{}' is not a scene of the loaded chapter — not entered.", scene.id);
    return false;
  }
  player->LoadScene(scene);
  return true;
}

}  // namespace lorimend
