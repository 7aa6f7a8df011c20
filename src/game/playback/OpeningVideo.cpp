/*
 * Plays the first segment of a chapter that has just loaded and reports its first picture once.
 * The start decision's ChapterLoaded signal runs Show, which asks the media cache for the file and
 * starts the player; the player's first FrameReady then triggers the announcement. A missing
 * segment, cache entry or file ends in a log line and leaves the player as it was.
 */
#include "game/playback/OpeningVideo.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/VideoPlayer.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/media/R2MediaCache.h"
#include "game/playback/EpisodeEvents.h"
#include "game/playback/EpisodeStartDecision.h"
#include "story/StoryCreatorData.h"

namespace lorimend {

void OpeningVideo::OnCreate() {
  if (startDecision) {
    startDecision->ChapterLoaded.Connect(*this, [this](float chapter) { std::ignore = Run(Show(chapter)); });
  }
  if (player) {
    player->SetSendFrameReadyEvents(true);
    player->FrameReady.Connect(*this, [this](VideoPlayer&, int64_t) {
      if (_announced) return;
      _announced = true;
      // Only the first picture matters here; the rest would be a notice every frame.
      player->SetSendFrameReadyEvents(false);
      EpisodeEvents::OnVideoPlaying.Emit(_chapter);
      FirstLaunchTelemetry::VideoPlaying(_chapter);
    });
    player->ErrorReceived.Connect(*this, [](VideoPlayer&, const std::string& error) {
      Log::Error("[OpeningVideo] the video cannot play: {}", error);
    });
  }
}

Task<> OpeningVideo::Show(float chapter) {
  // The shared pointer held in the coroutine keeps the chapter, and the segment referred to below,
  // alive across the wait for the cache.
  std::shared_ptr<StoryCreatorData> episode = startDecision ? startDecision->Chapter() : nullptr;
  if (!episode || !player || episode->scenes.empty() || episode->scenes.front().segments.empty()) {
    Log::Warning("[OpeningVideo] chapter {} has no segment to show", ShortestText(chapter));
    co_return;
  }
  const VideoSegment& segment = episode->scenes.front().segments.front();
  std::optional<SegmentRef> named = RemoteAssetMap::Get(&segment);
  R2MediaCache* cache = R2MediaCache::Instance();
  if (!named || !cache) {
    Log::Warning("[OpeningVideo] chapter {}: its first video is not known to the media cache", ShortestText(chapter));
    co_return;
  }
  std::optional<std::string> path = co_await Run(cache->RequestVideo(named->storyId, chapter, named->videoFileName));
  if (!path) {
    Log::Error("[OpeningVideo] chapter {}: video '{}' could not be fetched", ShortestText(chapter),
               named->videoFileName);
    co_return;
  }
  // Set before Play, because the FrameReady handler announces whichever chapter is stored here
  // when the picture arrives.
  _chapter = chapter;
  player->SetSource(VideoSource::Url);
  player->SetUrl(*path);
  player->Play();
}

}  // namespace lorimend
