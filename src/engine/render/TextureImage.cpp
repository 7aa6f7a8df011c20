/*
 * Draws its texture as one quad over the node's world corners, and is marked dirty only when a
 * setter really changes something.
 */
#include "engine/render/TextureImage.h"

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"

namespace lorimend {

void TextureImage::SetTexture(std::shared_ptr<Texture> texture) {
  if (texture == _texture) return;
  _texture = std::move(texture);
  SetDirty();
}

void TextureImage::SetUvRect(const Rect& part) {
  if (part == _uvRect) return;
  _uvRect = part;
  SetDirty();
}

// The top quarter, y 0.75 and height 0.25, starts at v 1 - 0.75 - 0.25 = 0.
void TextureImage::Draw(DrawList& list) {
  if (!_texture) return;
  Vec2 corners[4];
  GetNode().WorldCorners(corners);
  // DrawList counts v from the texture's top row.
  Rect uv{_uvRect.x, 1 - _uvRect.y - _uvRect.height, _uvRect.width, _uvRect.height};
  list.AddQuad(_texture.get(), corners, uv, GetColor());
}

}  // namespace lorimend
