#pragma once
// The one source of time. Real time, UTC and the frame clock all read from the installed Clock, so tests and the
// playtest driver can step time by hand; nothing else in the program reads the system's clocks.

#include <cstdint>
#include <memory>

namespace lorimend {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock was made.
  virtual double RealSeconds() const = 0;
  // Seconds since 1970-01-01 00:00:00 UTC, with fraction.
  virtual double UtcSeconds() const = 0;

  static Clock& Get();
  static void Install(std::shared_ptr<Clock> clock);
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  double RealSeconds() const override;
  double UtcSeconds() const override;

 private:
  int64_t _startNanoseconds;
};

// Advances only when told to. UTC starts at the system's time unless given, and moves with real time.
class SteppedClock final : public Clock {
 public:
  explicit SteppedClock(double utcStartSeconds);
  SteppedClock();
  double RealSeconds() const override { return _realSeconds; }
  double UtcSeconds() const override { return _utcStartSeconds + _realSeconds + _utcSkipSeconds; }

  void Advance(double seconds) { _realSeconds += seconds; }
  // Moves UTC forward without real time passing, as a device that was asleep.
  void SkipUtc(double seconds) { _utcSkipSeconds += seconds; }

 private:
  double _utcStartSeconds;
  double _realSeconds = 0;
  double _utcSkipSeconds = 0;
};

// Times the frame loop hands out: game time (scaled) and unscaled time, both advanced once a frame.
class FrameTime {
 public:
  static double Time() { return _time; }
  static float Delta() { return _delta; }
  static double UnscaledTime() { return _unscaledTime; }
  static float UnscaledDelta() { return _unscaledDelta; }
  static int64_t FrameCount() { return _frameCount; }
  static float TimeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale; }

  // Called by the frame loop at the start of each frame.
  static void Advance(float unscaledDelta);

 private:
  static inline double _time = 0;
  static inline float _delta = 0;
  static inline double _unscaledTime = 0;
  static inline float _unscaledDelta = 0;
  static inline int64_t _frameCount = 0;
  static inline float _timeScale = 1;
};

// Measures real time from the installed clock.
class Stopwatch {
 public:
  Stopwatch() : _start(Clock::Get().RealSeconds()) {}
  double ElapsedSeconds() const { return Clock::Get().RealSeconds() - _start; }
  void Restart() { _start = Clock::Get().RealSeconds(); }

 private:
  double _start;
};

// Whole Unix seconds, fraction dropped, as saved records keep them.
int64_t UnixNow();

}  // namespace lorimend
