#pragma once
// A seeded player who does anything at all: taps what the screen shows and what it does not, drags, sends the game to
// the background for minutes or days, and cuts the network. Its moves are the playtest driver's own lines, so the
// same moves drive the game in-process or a driver program, and one seed replays a run exactly.

#include "app/PlaytestProtocol.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lorimend::testing {

class Monkey {
 public:
  // Half of its taps on what shows go to an item whose path holds one of the `favoured` parts, when one shows.
  explicit Monkey(uint64_t seed, std::vector<std::string> favoured = {});

  // The lines of the next move, chosen from what the screen shows.
  std::vector<std::string> NextMove(const std::vector<playtest::ScreenItem>& screen);
  // The lines that give the game back its network, so that plain play can follow.
  std::vector<std::string> Restore();
  // Game time the moves so far have stepped, in seconds.
  double GameSeconds() const { return _gameSeconds; }
  // A number from the same seeded source, for a caller's own choices (when to kill, say): [0, bound).
  uint64_t Below(uint64_t bound);

 private:
  std::string Step(double seconds);
  double Uniform(double low, double high);
  std::string At(const char* command, float x, float y) const;
  const playtest::ScreenItem& PickItem(const std::vector<playtest::ScreenItem>& tappable);

  std::mt19937_64 _random;
  std::vector<std::string> _favoured;
  double _gameSeconds = 0;
  bool _networkOff = false;
};

}  // namespace lorimend::testing
