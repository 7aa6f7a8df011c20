/*
 * Turns per-frame calls into two bounded queues, oldest entries dropped first, and tracks the
 * lowest frame rate apart from them.
 */
#include "devtools/panel/FrameSamples.h"

#include "engine/platform/DeviceInfo.h"

#include <algorithm>

namespace lorimend {

void FrameSamples::SampleFps(float deltaSeconds) {
  // Keeps a zero delta out of the division and limits the stored rates to between 4 and 1000.
  if (deltaSeconds < SHORTEST_FRAME || deltaSeconds > LONGEST_FRAME) return;
  float fps = 1 / deltaSeconds;
  _fpsQ.push_back(fps);
  while (_fpsQ.size() > FPS_HISTORY) _fpsQ.pop_front();
  // The first frames after a start or a reset are loading noise, not the game's pace.
  if (_fpsWarmup < FPS_HISTORY) {
    ++_fpsWarmup;
  } else if (fps < _lowestFps) {
    _lowestFps = fps;
  }
}

void FrameSamples::SampleMemory(float deltaSeconds) {
  _memTimer += deltaSeconds;
  if (_memTimer < MEM_SAMPLE_SECONDS) return;
  _memTimer = 0;
  _memQ.push_back(DeviceInfo::AllocatedBytes());
  while (_memQ.size() > MEM_HISTORY) _memQ.pop_front();
}

// The memory timer runs on, so the next memory sample can come sooner than half a second after.
void FrameSamples::Reset() {
  _fpsQ.clear();
  _memQ.clear();
  _fpsWarmup = 0;
  _lowestFps = NO_LOWEST;
}

float FrameSamples::AverageRecent(const std::deque<float>& q, int last) {
  // A negative last becomes 0 before the cast, which would otherwise wrap it to a huge count.
  size_t count = std::min(q.size(), static_cast<size_t>(std::max(last, 0)));
  if (count == 0) return 0;
  float sum = 0;
  for (auto it = q.end() - static_cast<std::ptrdiff_t>(count); it != q.end(); ++it) sum += *it;
  return sum / static_cast<float>(count);
}

int64_t FrameSamples::PeekLast(const std::deque<int64_t>& q) { return q.empty() ? 0 : q.back(); }

}  // namespace lorimend
