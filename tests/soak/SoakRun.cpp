/*
 * Replaces the seed, game time and kill count of a soak run from the environment, keeping the
 * passed value where a variable is unset, empty or not wholly a number.
 */
#include "soak/SoakRun.h"

#include <cstdlib>
#include <iostream>
#include <type_traits>

namespace lorimend::testing {
namespace {

template <typename Number>
void Override(const char* variable, Number& value) {
  const char* text = std::getenv(variable);
  if (!text || !*text) return;
  char* end = nullptr;
  Number read{};
  if constexpr (std::is_integral_v<Number>) {
    read = static_cast<Number>(std::strtoull(text, &end, 10));
  } else {
    read = static_cast<Number>(std::strtod(text, &end));
  }
  // `end` is where parsing stopped: "12.5" for a whole number stops at the dot and changes
  // nothing.
  if (*end != '\0') {
    std::cerr << variable << "=" << text << " is not a number; keeping " << value << "\n";
    return;
  }
  value = read;
}

}  // namespace

SoakRun SoakRunFromEnvironment(SoakRun shortRun) {
  SoakRun run = shortRun;
  Override("LORIMEND_SOAK_SEED", run.seed);
  Override("LORIMEND_SOAK_GAME_SECONDS", run.gameSeconds);
  Override("LORIMEND_SOAK_KILLS", run.kills);
  return run;
}

}  // namespace lorimend::testing
