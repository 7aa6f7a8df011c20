#pragma once
// What the end panels and the HUD read of the episode player and ask of it, in one place. The episode player found
// through the DependencyResolver answers by default; a view registered under this type takes its place, which is
// how a developer harness drives the panels without playing a chapter.

#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace lorimend {

struct StoryCreatorData;

class EpisodePlayerView : public Object {
 public:
  // The registered view, else one over the registered episode player; null when there is neither.
  static EpisodePlayerView* Find();

  // The chapter number being played or just finished.
  virtual float CurrentEpisode() const = 0;
  // The chapter being played; null before one is loaded.
  virtual std::shared_ptr<StoryCreatorData> CurrentChapter() const = 0;
  // Above 0 when a branch named the chapter that follows the current one.
  virtual float PendingNextChapterId() const = 0;
  virtual std::string PendingNextChapterScene() const = 0;
  // An empty start scene plays the chapter from its start.
  virtual void PlayEpisode(float number, const std::string& startSceneId) = 0;
  virtual void OpenSettingPanel() = 0;
};

}  // namespace lorimend
