#pragma once
// What a start request plays, a chapter's clip or a downloaded file by URL, and how a player is set up for it: the
// two start forms of the video controller share one pipeline through this.

#include <memory>
#include <string>

namespace lorimend {

class VideoClip;
class VideoPlayer;

struct VideoRequestSource {
  std::shared_ptr<VideoClip> clip;
  std::string url;

  static VideoRequestSource FromClip(std::shared_ptr<VideoClip> clip) { return {std::move(clip), {}}; }
  static VideoRequestSource FromUrl(std::string url) { return {nullptr, std::move(url)}; }

  bool IsUrl() const { return !url.empty(); }
  bool Empty() const { return !clip && url.empty(); }
  // For log lines: the clip's name, or the URL's file name (the whole URL when it has no "/").
  std::string ShortName() const;
  // For failure reasons: "clip" or "URL", and the clip's name or the whole URL.
  const char* Kind() const { return IsUrl() ? "URL" : "clip"; }
  std::string FullName() const;

  // The player has this source set.
  bool HeldBy(const VideoPlayer& vp) const;
  // Stops the player and sets this source on it, audio configured for the mute flag.
  void AssignTo(VideoPlayer& vp, bool mute) const;
  // Unless the player already holds this source prepared, sets it and starts preparing, without waiting.
  void BeginPreparation(VideoPlayer& vp, bool mute) const;
};

// Audio output off when muted and direct otherwise, written only when it differs.
void ConfigureVideoAudio(VideoPlayer& vp, bool mute);
// The mute of sound track 0, when the output is direct.
void SetDirectVideoMute(VideoPlayer& vp, bool mute);
// The larger of the player's clock and its frame index over its frame rate; 0 for a missing player.
double VideoPositionSeconds(const VideoPlayer* vp);
// "-" for a missing player; the URL's file name for a URL source, else the clip's name ("<empty>" without one).
std::string VideoShortName(const VideoPlayer* vp);

}  // namespace lorimend
