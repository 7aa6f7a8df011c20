#pragma once
// What the choices read of the story being played: the chapter number, the loaded chapter and the current scene. They
// read it afresh at each use, since chapters come and go under them.

#include <functional>
#include <memory>
#include <string>

namespace lorimend {

struct StoryCreatorData;

struct ChoiceStory {
  // 0 without an episode player.
  float chapter = 0;
  // None without a player or before a chapter is loaded; stat costs count only with one.
  std::shared_ptr<const StoryCreatorData> data;
  // -1 without a chapter or a current scene.
  int sceneIndex = -1;
  std::string sceneName;

  // From the episode player, unless a source is set.
  static ChoiceStory Current();
  // Replaces the episode player as the source, for a preview or a harness that plays choices without one.
  static inline std::function<ChoiceStory()> source;
};

}  // namespace lorimend
