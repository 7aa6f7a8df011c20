/*
 * Keeps the installed clock in one function-local slot that Get, UnixNow and the stopwatch read
 * through. The system clock measures from its own construction, and FrameTime moves its counters
 * in Advance from the delta it is handed, without reading a clock.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cmath>

namespace lorimend {
namespace {

// Built on first use, so a caller during static initialisation already finds a system clock in
// place.
std::shared_ptr<Clock>& Installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

int64_t SteadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double SystemUtcSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// The reference shares no ownership: installing another clock may destroy the one it refers to.
Clock& Clock::Get() { return *Installed(); }

void Clock::Install(std::shared_ptr<Clock> clock) { Installed() = std::move(clock); }

SystemClock::SystemClock() : _startNanoseconds(SteadyNanoseconds()) {}

double SystemClock::RealSeconds() const { return static_cast<double>(SteadyNanoseconds() - _startNanoseconds) * 1e-9; }

double SystemClock::UtcSeconds() const { return SystemUtcSeconds(); }

SteppedClock::SteppedClock(double utcStartSeconds) : _utcStartSeconds(utcStartSeconds) {}

SteppedClock::SteppedClock() : _utcStartSeconds(SystemUtcSeconds()) {}

void FrameTime::Advance(float unscaledDelta) {
  _unscaledDelta = unscaledDelta;
  _unscaledTime += unscaledDelta;
  _delta = unscaledDelta * _timeScale;
  _time += _delta;
  ++_frameCount;
}

// Floor rather than a bare cast, which would turn -0.5 into 0 instead of -1.
int64_t UnixNow() { return static_cast<int64_t>(std::floor(Clock::Get().UtcSeconds())); }

}  // namespace lorimend
