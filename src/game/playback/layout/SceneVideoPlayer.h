#pragma once
// Plays one authored clip on the video player of its node, shown by an image, for decorative or stand-alone video in
// a scene. It has nothing to do with the story's video controller.

#include "engine/core/Object.h"
#include "engine/media/VideoImage.h"
#include "engine/scene/Component.h"

#include <memory>

namespace lorimend {

class VideoClip;
class VideoPlayer;

class SceneVideoPlayer final : public Component {
 public:
  // Authored.
  std::shared_ptr<VideoClip> videoClip;
  // Where the picture is shown; optional.
  Ref<VideoImage> targetImage;
  bool playOnStart = true;
  // The player's own loop flag.
  bool loop = false;
  bool mute = true;
  VideoAspect videoAspectRatio = VideoAspect::FitInside;

  void Play();
  void Stop();
  // Sets the clip without starting it.
  void SetClip(std::shared_ptr<VideoClip> clip);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Configure();

  Ref<VideoPlayer> _player;
  ScopedConnection _prepared;
};

}  // namespace lorimend
