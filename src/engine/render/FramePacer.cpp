/*
 * Paces frames by deadline: each wait sleeps out what is left, measures the time since the
 * previous frame and sets the next deadline one period on.
 */
#include "engine/render/FramePacer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <chrono>
#include <thread>

namespace lorimend {
namespace {

void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

FramePacer::FramePacer(double framesPerSecond, Sleep sleep)
    : _sleep(sleep ? std::move(sleep) : Sleep(SleepFor)),
      _period(1 / DEFAULT_FRAMES_PER_SECOND),
      _last(Clock::Get().RealSeconds()),
      _next(_last) {
  SetTargetFrameRate(framesPerSecond);
  _next = _last + _period;
}

void FramePacer::SetTargetFrameRate(double framesPerSecond) {
  // Written as a negation so that NaN is refused along with zero and negative rates.
  if (!(framesPerSecond > 0)) {
    Log::Error("[FramePacer] {} frames a second is not a frame rate; keeping {}", framesPerSecond, 1 / _period);
    return;
  }
  // Shifts the pending deadline by the change in period: going from 50 to 25 frames a second puts
  // it 20 ms later.
  _next += 1 / framesPerSecond - _period;
  _period = 1 / framesPerSecond;
}

float FramePacer::WaitForNextFrame() {
  double now = Clock::Get().RealSeconds();
  if (now < _next) {
    _sleep(_next - now);
    now = Clock::Get().RealSeconds();
  }
  float delta = static_cast<float>(now - _last);
  _last = now;
  _next += _period;
  if (_next < now) _next = now + _period;
  return delta;
}

}  // namespace lorimend
