#pragma once
// A graphic that shows a whole texture, or a part of it, over its node's rectangle: for pictures that are not
// sprites, such as render targets and textures that change every frame.

#include "engine/core/Geometry.h"
#include "engine/render/Graphic.h"

#include <memory>

namespace lorimend {

class Texture;

class TextureImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  void SetTexture(std::shared_ptr<Texture> texture);
  // The part shown, in fractions of the texture, y up.
  const Rect& UvRect() const { return _uvRect; }
  void SetUvRect(const Rect& part);

  void Draw(DrawList& list) override;

 private:
  std::shared_ptr<Texture> _texture;
  Rect _uvRect{0, 0, 1, 1};
};

}  // namespace lorimend
