#pragma once
// The seed and the length of a soak run. The suite runs each soak with fixed, short values; scripts/soak gives a long
// run its own through the environment. Every run names its seed in its output, so that a failure can be replayed.

#include <cstdint>

namespace lorimend::testing {

struct SoakRun {
  uint64_t seed = 0;
  // The monkey's game time, in seconds.
  double gameSeconds = 0;
  int kills = 0;
};

// LORIMEND_SOAK_SEED, LORIMEND_SOAK_GAME_SECONDS and LORIMEND_SOAK_KILLS, each in place of the short run's value
// when it is set.
SoakRun SoakRunFromEnvironment(SoakRun shortRun);

}  // namespace lorimend::testing
