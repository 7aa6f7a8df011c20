#pragma once
// The developer panel's way into the episode player's playback state: the loaded chapter, the scene being played,
// the mission manager, the scene index, and entering another scene of the loaded chapter. Every query tolerates a
// missing player and answers null or -1 then; a jump does nothing without a player. Main thread only.

namespace lorimend {

class MissionManager;
class ZB_EpisodePlayer;
struct StoryCreatorData;
struct StoryScene;

class EpisodePlayerDevAccess {
 public:
  static const StoryCreatorData* Episode(const ZB_EpisodePlayer* player);
  static const StoryScene* Scene(const ZB_EpisodePlayer* player);
  static MissionManager* Mission(const ZB_EpisodePlayer* player);
  static int CurrentSceneIndex(const ZB_EpisodePlayer* player);
  // Enters the scene at once, the choice on screen cleared first. Only a scene of the player's loaded chapter is
  // entered, since the player keeps pointing into it while it plays; false for any other.
  static bool LoadScene(ZB_EpisodePlayer* player, const StoryScene& scene);
};

}  // namespace lorimend
