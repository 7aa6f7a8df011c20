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
  // Releases every open request. Holds taken before it count as released: their own release then frees nothing.
  static void ResumeAll();

  // One request that its holder takes and releases at most once each, and that is released when the holder ends.
  class Hold {
   public:
    Hold() = default;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }

    bool Held() const { return _held && _generation == GamePause::_generation; }
    void Take();
    void Release();

   private:
    bool _held = false;
    // The counter's generation when the request was taken.
    unsigned _generation = 0;
  };

 private:
  static inline int _requests = 0;
  // Advances with every ResumeAll, so a hold from before it no longer owns a request.
  static inline unsigned _generation = 0;
};

}  // namespace lorimend
