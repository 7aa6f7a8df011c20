#pragma once
// Remembers, for this process only, when the player last finished a rewarded video, so the chapter-end interstitial
// can stand aside for a while after one. Every flow that grants a rewarded video's reward calls Stamp. Time is the
// installed clock's real time, which pauses and time-scale changes do not stretch. Main thread only.

namespace lorimend {

class RvCooldown {
 public:
  RvCooldown() = delete;

  // The stamp of a process in which no rewarded video was watched yet.
  static constexpr double NO_STAMP_SECONDS = -99'999;

  static void Stamp();
  // False for a window of 0 or less; otherwise whether fewer than `seconds` have passed since the last stamp.
  static bool IsActive(float seconds);

 private:
  static inline double _lastRvTime = NO_STAMP_SECONDS;
};

}  // namespace lorimend
