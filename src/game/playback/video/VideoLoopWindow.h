#pragma once
// The playback window of the video on screen: where it starts, where it is planned to end, and the loop window a
// looping video repeats after its first pass. It decides, from the position, what the frame's loop or end step is.

namespace lorimend {

struct VideoLoopWindow {
  // How close to its end the first pass of a loop window jumps back, and a planned end fires.
  static constexpr double END_MARGIN_SECONDS = 0.05;
  // A trim-out this close to the media's end is the media's end.
  static constexpr double TRIM_OUT_AT_END_SECONDS = 0.15;

  enum class Step { None, JumpToLoopStart, StartCrossfade, PlannedEnd };

  float trimIn = 0;
  // 0: the media's own end.
  float trimOut = 0;
  float loopTrimIn = 0;
  float loopTrimOut = 0;
  bool isLooping = false;
  bool hasCustomLoopRange = false;
  bool hasCompletedInitialLoopPass = false;

  // The window of a new request, from its raw arguments.
  void Set(float requestTrimIn, float requestTrimOut, bool loop, float requestLoopTrimIn, float requestLoopTrimOut);
  // Once the media's length is known: a trim-out that reaches the end is dropped.
  void DropTrimOutAtEnd(double length);
  void StopLooping();

  // The planned end, else the media's length.
  double TrimEnd(double length) const;
  // The loop window's end once the first pass is over, else the trim end.
  double ActiveEnd(double length) const;
  // Where a fresh copy of a looping video starts.
  float RestartPosition() const { return isLooping ? loopTrimIn : trimIn; }
  // The frame's step for a playing video at this position; JumpToLoopStart marks the first pass complete. A loop whose
  // fade window has gone by without a crossfade jumps back too.
  Step Decide(double position, double length, float loopFadeDuration);
};

}  // namespace lorimend
