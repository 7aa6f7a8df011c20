/*
 * Turns a segment's raw trim and hold settings into usable positions in the video, and copies,
 * lists and adds its beats. The hold window falls back on the trim, its start on the in-point and
 * its end on GetEffectiveTrimEnd, so a change to the trim rules moves the loop too. The lists
 * point into clips, so adding or removing beats can leave their pointers dangling.
 */
#include "story/VideoSegment.h"

#include "engine/media/VideoClip.h"
#include "story/StoryIds.h"

#include <algorithm>

namespace lorimend {
namespace {

// The shortest stretch of video a segment plays or loops.
constexpr float MIN_PLAYED_SECONDS = 0.1f;

}  // namespace

float VideoSegment::GetTrimmedDuration() const {
  if (!videoClip) return dur;
  float length = std::max(static_cast<float>(videoClip->Length()), 0.f);
  // In a video of 20 seconds, in 5 and out 12 play 7 seconds; an out of 3 or 25 falls back to 20
  // and plays 15.
  float end = vidIn < vidOut && vidOut > 0 && vidOut < length ? vidOut : length;
  float begin = std::clamp(vidIn, 0.f, length);
  // An in-point past the end is clamped to the length, leaving 0 seconds, which the minimum lifts.
  return std::max(end - begin, MIN_PLAYED_SECONDS);
}

float VideoSegment::GetEffectiveTrimEnd() const {
  if (videoClip) {
    float length = std::max(static_cast<float>(videoClip->Length()), 0.f);
    if (vidOut <= 0) return length;
    return vidOut > std::clamp(vidIn, 0.f, length) && vidOut < length ? vidOut : length;
  }
  float begin = std::max(vidIn, 0.f);
  // Without a video, in 2 and dur 10 with no out-point end at 12.
  float end = vidOut > 0 && vidIn < vidOut ? vidOut : begin + std::max(dur, MIN_PLAYED_SECONDS);
  return std::max(end, begin + MIN_PLAYED_SECONDS);
}

float VideoSegment::GetEffectiveHoldWindowStart() const {
  return useHoldWindow && holdWindowStart >= 0 ? holdWindowStart : std::max(vidIn, 0.f);
}

float VideoSegment::GetEffectiveHoldWindowEnd() const {
  float windowStart = GetEffectiveHoldWindowStart();
  float windowEnd = useHoldWindow && holdWindowEnd > windowStart ? holdWindowEnd : GetEffectiveTrimEnd();
  // A hold start of 15 against a trimmed end of 12 gives a window from 15 to 15.1.
  return windowEnd > windowStart ? windowEnd : windowStart + MIN_PLAYED_SECONDS;
}

VideoSegment VideoSegment::DeepCopy() const {
  VideoSegment copy = *this;
  for (StoryClip& clip : copy.clips) clip = clip.DeepCopy();
  return copy;
}

std::vector<StoryClip*> VideoSegment::GetList(ContentType type) {
  std::vector<StoryClip*> result;
  for (StoryClip& clip : clips) {
    if (clip.contentType == type) result.push_back(&clip);
  }
  return result;
}

std::vector<StoryClip*> VideoSegment::GetAllContentClips() {
  std::vector<StoryClip*> result;
  result.reserve(clips.size());
  for (StoryClip& clip : clips) result.push_back(&clip);
  return result;
}

StoryClip& VideoSegment::AddClip(ContentType type, float clipStart, float clipDur) {
  StoryClip& clip = clips.emplace_back();
  clip.id = NewStoryId(BEAT_ID_LENGTH);
  clip.contentType = type;
  clip.start = clipStart;
  clip.dur = clipDur;
  return clip;
}

}  // namespace lorimend
