#pragma once
// Watches the video on screen every frame and gets it moving again: a player that stopped by itself is played
// again, a frozen picture gets two quick pause-and-play kicks and then a full reload, and a decoder that does not
// recover from two reloads in a row is given up so that the story can go on.

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>

namespace lorimend {

class VideoPlayer;

class VideoStallWatchdog final : public Object {
 public:
  static constexpr float STALL_RESUME_SECONDS = 1.5f;
  static constexpr float WEDGE_KICK_SECONDS = 1.25f;
  static constexpr int WEDGE_KICKS_BEFORE_REARM = 2;
  static constexpr int RESTART_FAILS_BEFORE_SKIP = 2;
  // The longest wait for a reloaded player, as for any player the controller prepares.
  static constexpr float PREPARE_TIMEOUT_SECONDS = 12;
  static constexpr double END_ZONE_SECONDS = 0.2;
  static constexpr double SMALLEST_CLOCK_MOVE_SECONDS = 0.0005;
  static constexpr float GRACE_AFTER_RESTART_SECONDS = 2;

  // What the watchdog sees of its controller; set once.
  struct Hooks {
    std::function<VideoPlayer*()> active;
    std::function<bool()> mute;
    // Gives the video up: its end callback fires.
    std::function<void()> skip;
  };
  void SetHooks(Hooks hooks) { _hooks = std::move(hooks); }

  // One frame. mayWatch is false while the game holds a pause or another routine moves the players.
  void Tick(bool mayWatch, double activeEnd);
  // Stops a running restart, forgets the failures and resets the tracking: a new request starts clean.
  void Stop();
  void ResetTracking();
  bool IsRestarting() const { return _rearmRoutine.IsRunning(); }

 private:
  void CheckStopped(VideoPlayer& vp, double position);
  void CheckFrozen(VideoPlayer& vp, double position);
  void CountFreeze(VideoPlayer& vp, int64_t frame, double position);
  Task<> FullRestart(Ref<VideoPlayer> vp, double resumeTime);

  Hooks _hooks;
  float _stallSeconds = 0;
  double _lastActiveTime = -1;
  int64_t _lastActiveFrame = -1;
  float _frozenSeconds = 0;
  double _wedgeGraceUntil = 0;
  int _kickCount = 0;
  TaskHandle _rearmRoutine;
  int _rearmFailCount = 0;
};

}  // namespace lorimend
