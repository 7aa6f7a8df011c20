/*
 * IsActive measures the clock's real time against the one static stamp; exactly `seconds` later it
 * is false.
 */
#include "game/store/ads/RvCooldown.h"

#include "engine/core/Clock.h"

namespace lorimend {

void RvCooldown::Stamp() { _lastRvTime = Clock::Get().RealSeconds(); }

bool RvCooldown::IsActive(float seconds) {
  if (seconds <= 0) return false;
  return Clock::Get().RealSeconds() - _lastRvTime < seconds;
}

}  // namespace lorimend
