#pragma once
// The game's pause requests: modal panels, overlays and hints each hold one while they stand in front of the story,
// and the story waits while any is held. The first request raises OnGamePaused and the release of the last raises
// OnGameResumed. The time scale is left alone: start-up waits and delayed panels run on game time and must go on
// while an overlay holds the game. Main thread only.

#include "engine/core/Signal.h"

namespace lorimend {

class GamePause {
 public:
  static Signal<>& OnGamePaused();
  static Signal<>& OnGameResumed();

  static bool IsPaused() { return _requests > 0; }
  static int Requests() { return _requests; }
  static void Pause();
  // Releases one request; a release without a request changes nothing.
  static void Resume();

  // One request that its holder takes and releases at most once each, and that is released when the holder ends.
  class Hold {
   public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }

    bool Held() const { return _held; }
    void Take();
    void Release();

   private:
    bool _held = false;
  };

 private:
  static inline int _requests = 0;
};

}  // namespace lorimend
