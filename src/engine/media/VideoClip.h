#pragma once
// A video file as the game's assets name it: where it is, what it is called, and the facts its header gives (size,
// frame rate, frame count, length). A clip is only a description; players decode it.

#include <cstdint>
#include <memory>
#include <string>

namespace lorimend {

struct VideoFacts {
  int width = 0;
  int height = 0;
  double frameRate = 0;
  int64_t frameCount = 0;
  double length = 0;
  bool hasSound = false;
  int soundRate = 0;
  int soundChannels = 0;
};

class VideoClip {
 public:
  // Reads the header at once. A file that cannot be read still gives a clip, with facts of 0 and a logged warning;
  // a player that prepares it reports why it cannot play.
  static std::shared_ptr<VideoClip> Load(const std::string& path);

  VideoClip(std::string path, std::string name, VideoFacts facts);

  const std::string& Path() const { return _path; }
  // The file name without its folder and extension.
  const std::string& Name() const { return _name; }
  const VideoFacts& Facts() const { return _facts; }
  double Length() const { return _facts.length; }
  int Width() const { return _facts.width; }
  int Height() const { return _facts.height; }
  double FrameRate() const { return _facts.frameRate; }
  int64_t FrameCount() const { return _facts.frameCount; }

 private:
  std::string _path;
  std::string _name;
  VideoFacts _facts;
};

}  // namespace lorimend
