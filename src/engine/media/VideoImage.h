#pragma once
// Draws a video player's current picture into its node's rectangle: stretched to fill it, fitted inside it at the
// video's aspect, or filling its width at that aspect (the picture may then reach past the top and bottom).

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/render/Graphic.h"

namespace lorimend {

class VideoPlayer;

enum class VideoAspect { Stretch, FitInside, FitWidth };

class VideoImage : public Graphic {
 public:
  const Ref<VideoPlayer>& Player() const { return _player; }
  void SetPlayer(VideoPlayer* player);
  VideoAspect Aspect() const { return _aspect; }
  void SetAspect(VideoAspect aspect);

  // The part of the node's rectangle (in its own space) the picture covers; empty while there is no picture.
  Rect PictureRect() const;

  void Draw(DrawList& list) override;

 private:
  Ref<VideoPlayer> _player;
  VideoAspect _aspect = VideoAspect::FitWidth;
};

}  // namespace lorimend
