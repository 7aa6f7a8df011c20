/*
 * Reports a video's end through one stored callback. A planned end and a skip take it out, so
 * neither can fire it twice; the media's own end leaves it stored.
 */
#include "game/playback/video/VideoPlannedEnd.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"

namespace lorimend {

void VideoPlannedEnd::ReachPlannedEnd(VideoPlayer& active, float trimOut, const std::string& shortName) {
  // Paused before the callback runs, since a later pause could halt a video that the callback has
  // just started.
  active.Pause();
  std::function<void()> taken = std::exchange(_onEnded, nullptr);
  Log::Info("[STUCK][VP] Video '{}' reached its planned end ({}s){}", shortName, FixedText(trimOut, 2),
            taken ? " → telling the story to continue"
                  : " — story was already told earlier, the saved signal will continue it");
  if (taken) taken();
}

void VideoPlannedEnd::MediaEnded(const std::string& shortName) {
  Log::Info("[STUCK][VP] Video '{}' finished playing{}", shortName,
            _onEnded ? " → telling the story to continue" : " — but the story was already told (nothing more to fire)");
  // A copy: the callback may start the next video, which clears the stored one.
  if (std::function<void()> kept = _onEnded) kept();
}

void VideoPlannedEnd::Skip() {
  // Emptied before the call, so a callback stored during it is kept.
  if (std::function<void()> taken = std::exchange(_onEnded, nullptr)) taken();
}

}  // namespace lorimend
