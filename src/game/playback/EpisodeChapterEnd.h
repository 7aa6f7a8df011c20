#pragma once
// How the episode player ends a chapter (end card, saved end-panel state, the ended event, once per chapter start),
// clears itself when the chapter-end panel starts the next chapter or a replay, and follows the game's pause requests
// and the application going to the background. Main thread only.

#include "engine/core/Signal.h"

#include <vector>

namespace lorimend {

class ZB_EpisodePlayer;

class EpisodeChapterEnd {
 public:
  explicit EpisodeChapterEnd(ZB_EpisodePlayer& player);

  // The player's enable and disable steps: the end panel's triggers and the game manager's pause events.
  void Enable();
  void Disable();

  // Ends the chapter once per chapter start; the master clock is already stopped.
  void ChapterEnd();
  // The chapter-end panel is about to play the next chapter: wipe and unload this one.
  void OnNextChapterTriggered();
  // The chapter-end panel is about to replay this chapter: wipe, keep it loaded.
  void OnReplayTriggered();
  void OnGamePaused();
  void OnGameResumed();
  // The application goes to the background (true) or comes back (false).
  void OnApplicationPause(bool paused);

 private:
  // What next chapter and replay share: the run-time state, the videos, the chat and the choices.
  void ResetForNewStart();

  ZB_EpisodePlayer& _player;
  std::vector<ScopedConnection> _enabledConnections;
};

}  // namespace lorimend
