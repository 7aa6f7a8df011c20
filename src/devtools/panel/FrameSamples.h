#pragma once
// The developer panel's recent frame rates (one sample a frame, at most FPS_HISTORY) and memory in use (one sample
// every half second, at most MEM_HISTORY), with the lowest frame rate seen once the first FPS_HISTORY samples of a
// history have passed. The cloud tab restarts the history with every media-cache session.

#include <cstdint>
#include <deque>
#include <limits>

namespace lorimend {

class FrameSamples {
 public:
  static constexpr int FPS_HISTORY = 120;
  static constexpr int MEM_HISTORY = 60;
  static constexpr float MEM_SAMPLE_SECONDS = 0.5f;
  // Frames shorter or longer than these give no sample.
  static constexpr float SHORTEST_FRAME = 0.001f;
  static constexpr float LONGEST_FRAME = 0.25f;
  static constexpr float NO_LOWEST = std::numeric_limits<float>::max();

  // Unscaled frame time.
  void SampleFps(float deltaSeconds);
  void SampleMemory(float deltaSeconds);
  void Reset();

  const std::deque<float>& Fps() const { return _fpsQ; }
  const std::deque<int64_t>& Memory() const { return _memQ; }
  // NO_LOWEST while none is recorded.
  float LowestFps() const { return _lowestFps; }

  // The mean of the newest min(count, last) samples; 0 for none.
  static float AverageRecent(const std::deque<float>& q, int last);
  // The newest sample; 0 for none.
  static int64_t PeekLast(const std::deque<int64_t>& q);

 private:
  std::deque<float> _fpsQ;
  std::deque<int64_t> _memQ;
  int _fpsWarmup = 0;
  float _lowestFps = NO_LOWEST;
  float _memTimer = 0;
};

}  // namespace lorimend
