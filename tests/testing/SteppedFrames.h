#pragma once
// Runs the engine's frame loop on a stepped clock, for tests that need frames and time to pass.

#include "engine/core/Clock.h"

#include <memory>

namespace lorimend::testing {

class SteppedFrames {
 public:
  static constexpr float FRAME_SECONDS = 1.f / 60.f;

  SteppedFrames();
  // Runs frames of 1/60 s of stepped time. While background work is in flight, each frame first waits for it for
  // up to 1/60 s of real time.
  void Step(int frames = 1);
  // Runs frames until at least this much time has passed.
  void StepSeconds(double seconds);
  SteppedClock& Clock() { return *_clock; }

 private:
  std::shared_ptr<SteppedClock> _clock;
};

}  // namespace lorimend::testing
