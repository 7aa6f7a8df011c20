#include "testing/SteppedFrames.h"

#include "engine/core/Scheduler.h"
#include "engine/scene/FrameLoop.h"

#include <cmath>

namespace lorimend::testing {

SteppedFrames::SteppedFrames() : _clock(std::make_shared<SteppedClock>(1'800'000'000.0)) { Clock::Install(_clock); }

void SteppedFrames::Step(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    // As on a device, a frame gives background work (requests, worker jobs, decoders) its real 1/60 s.
    if (Scheduler::Get().BusyCount() > 0) Scheduler::Get().WaitForBackground(FRAME_SECONDS);
    _clock->Advance(FRAME_SECONDS);
    FrameLoop::Get().RunFrame(FRAME_SECONDS);
  }
}

void SteppedFrames::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / FRAME_SECONDS - 1e-6))); }

}  // namespace lorimend::testing
