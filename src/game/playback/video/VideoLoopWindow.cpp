/*
 * Turns a request's raw trims into a window and picks each frame's step from the position. Set
 * comes first; Decide then carries one piece of state, whether the first pass is over.
 */
#include "game/playback/video/VideoLoopWindow.h"

#include <algorithm>

namespace lorimend {

void VideoLoopWindow::Set(float requestTrimIn, float requestTrimOut, bool loop, float requestLoopTrimIn,
                          float requestLoopTrimOut) {
  hasCustomLoopRange = loop && requestLoopTrimIn >= 0 && requestLoopTrimIn < requestLoopTrimOut;
  hasCompletedInitialLoopPass = false;
  isLooping = loop;
  trimIn = std::max(requestTrimIn, 0.f);
  trimOut = requestTrimOut;
  // A loop start without a valid loop end still counts: trims 2 to 10 with loop start 4 and loop
  // end 0 repeat 4 to 10, with no custom range.
  loopTrimIn = requestLoopTrimIn >= 0 ? requestLoopTrimIn : trimIn;
  loopTrimOut = loopTrimIn < requestLoopTrimOut ? requestLoopTrimOut : requestTrimOut;
}

void VideoLoopWindow::DropTrimOutAtEnd(double length) {
  // With a length of 10, a trim-out of 9.9 becomes 0, so a video that does not loop gets no
  // planned end.
  if (trimOut > 0 && trimOut >= length - TRIM_OUT_AT_END_SECONDS) trimOut = 0;
}

void VideoLoopWindow::StopLooping() {
  isLooping = false;
  hasCustomLoopRange = false;
  hasCompletedInitialLoopPass = false;
}

double VideoLoopWindow::TrimEnd(double length) const { return trimOut > 0 ? trimOut : length; }

double VideoLoopWindow::ActiveEnd(double length) const {
  bool inWindow = isLooping && hasCustomLoopRange && hasCompletedInitialLoopPass && loopTrimIn < loopTrimOut;
  return inWindow ? loopTrimOut : TrimEnd(length);
}

VideoLoopWindow::Step VideoLoopWindow::Decide(double position, double length, float loopFadeDuration) {
  if (!isLooping) return trimOut > 0 && position >= trimOut - END_MARGIN_SECONDS ? Step::PlannedEnd : Step::None;
  double remaining = ActiveEnd(length) - position;
  // The first pass runs to the trim end, even past the loop's end: with trim-out 10 and loop 4 to
  // 8, it jumps at 9.95, and later passes end at 8.
  if (hasCustomLoopRange && !hasCompletedInitialLoopPass) {
    if (remaining > END_MARGIN_SECONDS) return Step::None;
    hasCompletedInitialLoopPass = true;
    return Step::JumpToLoopStart;
  }
  // The whole fade window went by without a crossfade (it was held back, or failed): loop hard rather than play past
  // the window's end.
  if (remaining <= 0) return Step::JumpToLoopStart;
  return remaining <= loopFadeDuration ? Step::StartCrossfade : Step::None;
}

}  // namespace lorimend
