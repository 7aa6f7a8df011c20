#pragma once
// One video of a scene, laid out on the scene's timeline from start for dur seconds, with the beats that play over
// it. The video can be trimmed to an in and an out point, faded, slowed or sped up, and looped, either whole or
// inside a hold window, while the player takes its time over the beats.

#include "story/StoryClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class VideoClip;

struct VideoSegment {
  // Written into the stall diagnostics.
  std::string name;
  // Chapters from the content server name their video through the loaded-asset map and leave this empty.
  std::shared_ptr<VideoClip> videoClip;
  float start = 0;
  float dur = 10;
  // Positions inside the video. A negative in-point counts as 0; an out-point of 0, one not after the in-point or
  // one past the video's end means the video's end.
  float vidIn = 0;
  float vidOut = 0;
  bool fadeIn = true;
  bool fadeOut = true;
  float fadeInDur = 0.4f;
  float fadeOutDur = 0.4f;
  // The segment then lasts on the timeline until its last beat has ended.
  bool isLoop = false;
  // False waits for a tap before the video starts.
  bool videoAutoStart = true;
  bool audioMute = false;
  float playbackSpeed = 1;
  // Clears the chat history and any shown choices when the segment starts.
  bool clearMsg = true;
  bool useHoldWindow = false;
  // Negative: from the in-point.
  float holdWindowStart = -1;
  // Not after the start: up to the trimmed end.
  float holdWindowEnd = -1;
  std::vector<StoryClip> clips;

  // What plays of the video, at least a tenth of a second; dur when there is no video to measure.
  float GetTrimmedDuration() const;
  // The out-point actually used. Without a video it follows from the in-point and dur.
  float GetEffectiveTrimEnd() const;
  float GetEffectiveHoldWindowStart() const;
  // Always after the start, so a loop never has zero length.
  float GetEffectiveHoldWindowEnd() const;
  bool ShouldUseHoldWindow() const { return useHoldWindow; }

  // Beats get new ids, so the copy's translations and once-only effects never mix with the original's.
  VideoSegment DeepCopy() const;
  // The segment's own beats, for editing.
  std::vector<StoryClip*> GetList(ContentType type);
  // Every beat; the list is the caller's to reorder.
  std::vector<StoryClip*> GetAllContentClips();
  StoryClip& AddClip(ContentType type, float clipStart, float clipDur);

  // The video is an asset reference and is not listed.
  template <typename Visitor>
  void Fields(Visitor& v) {
    v("name", name);
    v("start", start);
    v("dur", dur);
    v("vidIn", vidIn);
    v("vidOut", vidOut);
    v("fadeIn", fadeIn);
    v("fadeOut", fadeOut);
    v("fadeInDur", fadeInDur);
    v("fadeOutDur", fadeOutDur);
    v("isLoop", isLoop);
    v("videoAutoStart", videoAutoStart);
    v("audioMute", audioMute);
    v("playbackSpeed", playbackSpeed);
    v("clearMsg", clearMsg);
    v("useHoldWindow", useHoldWindow);
    v("holdWindowStart", holdWindowStart);
    v("holdWindowEnd", holdWindowEnd);
    v("clips", clips);
  }
};

}  // namespace lorimend
