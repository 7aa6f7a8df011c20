/*
 * Builds a clip description from a video's header by probing the file once; the input closes again
 * when Load returns.
 */
#include "engine/media/VideoClip.h"

#include "engine/core/Log.h"
#include "engine/media/MediaInput.h"
#include "engine/media/VideoDecoder.h"

#include <filesystem>

namespace lorimend {

// An empty error means success. ReadVideoFacts can fail with the size already filled in, so the
// facts are reset then, and a file without a video track keeps them at 0.
std::shared_ptr<VideoClip> VideoClip::Load(const std::string& path) {
  VideoFacts facts;
  std::string error;
  auto input = MediaInput::OpenFile(path, MediaKind::Video, nullptr, error);
  if (input) {
    int video = av_find_best_stream(&input->Format(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0)
      error = "the file has no video track";
    else if (!ReadVideoFacts(input->Format(), video, facts, error))
      facts = {};
    else
      facts.hasSound = av_find_best_stream(&input->Format(), AVMEDIA_TYPE_AUDIO, -1, video, nullptr, 0) >= 0;
  }
  if (!error.empty()) Log::Warning("[Video] {} is not a playable video: {}", path, error);
  return std::make_shared<VideoClip>(path, std::filesystem::path(path).stem().string(), facts);
}

VideoClip::VideoClip(std::string path, std::string name, VideoFacts facts)
    : _path(std::move(path)), _name(std::move(name)), _facts(facts) {}

}  // namespace lorimend
