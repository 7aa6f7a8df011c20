/*
 * A set source answers alone, without a player lookup; otherwise the player's values fill the
 * struct in its field order.
 */
#include "game/choices/ChoiceStory.h"

#include "engine/core/DependencyResolver.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {

ChoiceStory ChoiceStory::Current() {
  if (source) return source();
  auto* player = DependencyResolver::Resolve<ZB_EpisodePlayer>();
  if (!player) return {};
  return {player->CurrentChapter(), player->Chapter(), player->CurrentSceneIndex(), player->CurrentSceneName()};
}

}  // namespace lorimend
