#pragma once
// Holds the windowed game to its frame rate without vsync: each frame waits for its deadline on the real clock, so
// a fast machine idles instead of drawing frames nobody sees. A frame that runs late moves the deadlines on rather
// than rushing to catch up.

#include <functional>

namespace lorimend {

class FramePacer {
 public:
  static constexpr double DEFAULT_FRAMES_PER_SECOND = 60;

  using Sleep = std::function<void(double seconds)>;
  // The real sleep by default; tests pass one that advances a stepped clock.
  explicit FramePacer(double framesPerSecond = DEFAULT_FRAMES_PER_SECOND, Sleep sleep = nullptr);

  double TargetFrameRate() const { return 1 / _period; }
  void SetTargetFrameRate(double framesPerSecond);

  // Sleeps until the next frame's deadline, and answers the real seconds since the previous frame began.
  float WaitForNextFrame();

 private:
  Sleep _sleep;
  double _period;
  double _last;
  double _next;
};

}  // namespace lorimend
