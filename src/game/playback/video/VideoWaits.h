#pragma once
// The waits of the video controller's routines, each with its limit on real time: a player preparing a source, a
// started player reporting that it plays, and its first fresh picture.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/playback/video/VideoRequestSource.h"

#include <string>

namespace lorimend {

class VideoPlayer;

struct VideoWaitResult {
  bool ok = false;
  // Why not, when ok is false.
  std::string error;
};

// Sets the source unless the player holds it, and prepares; succeeds at once when it is prepared already.
Task<VideoWaitResult> VideoPrepareWait(Ref<VideoPlayer> vp, VideoRequestSource source, bool mute, float limitSeconds);
// Succeeds once the started player plays; fails on its error notice or at the limit.
Task<VideoWaitResult> VideoPlayWait(Ref<VideoPlayer> vp, float limitSeconds);
// Ends on the player's next picture, or, when none comes within the limit, one frame after it. It never fails.
Task<> VideoFirstFrameWait(Ref<VideoPlayer> vp, float limitSeconds);

}  // namespace lorimend
