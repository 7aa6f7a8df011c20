#pragma once
// Watches the episode player's master clock: when it has not moved for a while it writes one warning with how long
// it has stood still, a verdict that tells a normal wait (the player has not tapped) from a fault, and a snapshot of
// every flag that can hold the story. The "[STUCK]" lines are what the developer console filters on.

#include <string>

namespace lorimend {

class ZB_EpisodePlayer;

class EpisodeStallDiagnostics {
 public:
  static constexpr double FIRST_WARNING_SECONDS = 5;
  static constexpr double REPEAT_WARNING_SECONDS = 10;

  explicit EpisodeStallDiagnostics(const ZB_EpisodePlayer& player) : _player(player) {}

  // Once a frame, on unscaled time.
  void Tick(double now);
  std::string Verdict() const;
  std::string Snapshot() const;

 private:
  const ZB_EpisodePlayer& _player;
  float _lastMasterTime = -1;
  double _stagnantSince = 0;
  double _nextStuckLogAt = 0;
};

}  // namespace lorimend
