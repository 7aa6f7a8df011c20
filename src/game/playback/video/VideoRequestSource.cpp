/*
 * Puts a requested clip or URL on a player and tells whether the player holds it already, so that
 * a start can reuse a player prepared earlier. A non-empty URL decides the form throughout. The
 * free functions at the end set a player's sound and read its position and name without needing a
 * request.
 */
#include "game/playback/video/VideoRequestSource.h"

#include "engine/media/VideoClip.h"
#include "engine/media/VideoPlayer.h"

#include <algorithm>

namespace lorimend {
namespace {

constexpr int PLAYED_TRACK = 0;
// Below this a frame rate is taken as unknown.
constexpr double LEAST_FRAME_RATE = 0.01;

std::string FileNameOf(const std::string& url) {
  size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(slash + 1);
}

}  // namespace

std::string VideoRequestSource::ShortName() const {
  if (IsUrl()) return FileNameOf(url);
  return clip ? clip->Name() : std::string("<empty>");
}

std::string VideoRequestSource::FullName() const {
  if (IsUrl()) return url;
  return clip ? clip->Name() : std::string("<null>");
}

// The mode is compared as well as the value, because assigning a clip does not clear a URL set
// before it. A clip matches by identity, not by name.
bool VideoRequestSource::HeldBy(const VideoPlayer& vp) const {
  if (IsUrl()) return vp.Source() == VideoSource::Url && vp.Url() == url;
  return vp.Source() == VideoSource::Clip && vp.Clip() == clip;
}

void VideoRequestSource::AssignTo(VideoPlayer& vp, bool mute) const {
  vp.Stop();
  ConfigureVideoAudio(vp, mute);
  if (IsUrl()) {
    vp.SetClip(nullptr);
    vp.SetSource(VideoSource::Url);
    vp.SetUrl(url);
  } else {
    vp.SetSource(VideoSource::Clip);
    vp.SetClip(clip);
  }
}

// A source that is held but not yet prepared is assigned anew, which stops the player first.
void VideoRequestSource::BeginPreparation(VideoPlayer& vp, bool mute) const {
  if (HeldBy(vp) && vp.IsPrepared()) return;
  AssignTo(vp, mute);
  vp.Prepare();
}

void ConfigureVideoAudio(VideoPlayer& vp, bool mute) {
  VideoAudioOutput wanted = mute ? VideoAudioOutput::None : VideoAudioOutput::Direct;
  if (vp.AudioOutputMode() != wanted) vp.SetAudioOutputMode(wanted);
}

void SetDirectVideoMute(VideoPlayer& vp, bool mute) {
  if (vp.AudioOutputMode() == VideoAudioOutput::Direct) vp.SetDirectAudioMute(PLAYED_TRACK, mute);
}

double VideoPositionSeconds(const VideoPlayer* vp) {
  if (!vp) return 0;
  double time = vp->Time();
  double rate = vp->FrameRate();
  int64_t frame = vp->Frame();
  // Example: frame 45 at 30 frames per second gives 1.5s, which wins over a clock still at 1.4s.
  // With an unknown rate or a negative frame index the clock stands alone.
  if (rate > LEAST_FRAME_RATE && frame >= 0) return std::max(time, static_cast<double>(frame) / rate);
  return time;
}

std::string VideoShortName(const VideoPlayer* vp) {
  if (!vp) return "-";
  if (vp->Source() == VideoSource::Url && !vp->Url().empty()) return FileNameOf(vp->Url());
  return vp->Clip() ? vp->Clip()->Name() : std::string("<empty>");
}

}  // namespace lorimend
