/*
 * Fits the player's current picture to the node's rectangle and adds it to the draw list as one
 * textured quad. The fit is worked out in local space on each call, then its corners go to world
 * space.
 */
#include "engine/media/VideoImage.h"

#include "engine/media/VideoFrame.h"
#include "engine/media/VideoPlayer.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace lorimend {

void VideoImage::SetPlayer(VideoPlayer* player) {
  _player = player;
  SetDirty();
}

void VideoImage::SetAspect(VideoAspect aspect) {
  if (aspect == _aspect) return;
  _aspect = aspect;
  SetDirty();
}

Rect VideoImage::PictureRect() const {
  const VideoFrame* picture = _player ? _player->CurrentFrame() : nullptr;
  Rect area = GetNode().LocalRect();
  if (!picture || area.Empty()) return {};
  if (_aspect == VideoAspect::Stretch) return area;
  float aspect = static_cast<float>(picture->Width()) / static_cast<float>(picture->Height());
  Vec2 size{area.width, area.width / aspect};
  // A square picture in a 200 by 100 area starts as 200 by 200; FitInside cuts it to 100 by 100,
  // while FitWidth keeps it, 50 over at top and bottom.
  if (_aspect == VideoAspect::FitInside && size.y > area.height) size = {area.height * aspect, area.height};
  Vec2 center = area.Center();
  return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

void VideoImage::Draw(DrawList& list) {
  const Texture* texture = _player ? _player->GetTexture().get() : nullptr;
  Rect rect = PictureRect();
  // A picture can be there without a texture, as after ReleaseTexture.
  if (!texture || rect.Empty()) return;
  const Affine& toWorld = GetNode().LocalToWorld();
  const Vec2 corners[4] = {Apply(toWorld, rect.Min()), Apply(toWorld, {rect.x, rect.y + rect.height}),
                           Apply(toWorld, rect.Max()), Apply(toWorld, {rect.x + rect.width, rect.y})};
  list.AddQuad(texture, corners, {0, 0, 1, 1}, GetColor());
}

}  // namespace lorimend
