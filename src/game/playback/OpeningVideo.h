#pragma once
// Shows the video of a freshly loaded chapter's first segment, from the media cache, and announces when its first
// picture is on screen. Until the episode player plays whole chapters this is what the game scene shows.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <string>

namespace lorimend {

class EpisodeStartDecision;
class VideoPlayer;

class OpeningVideo final : public Component {
 public:
  // Set when the scene is built.
  Ref<EpisodeStartDecision> startDecision;
  Ref<VideoPlayer> player;

  bool IsPlaying() const { return _announced; }

 protected:
  void OnCreate() override;

 private:
  Task<> Show(float chapter);

  float _chapter = 0;
  bool _announced = false;
};

}  // namespace lorimend
