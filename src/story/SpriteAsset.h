#pragma once
// A picture cut from a shared texture: an actor's portrait, a stat's, an option's or a mission's icon. Framing a
// portrait cuts a new one from the same texture, so the pixels are never copied.

#include "engine/core/Geometry.h"

#include <memory>

namespace lorimend {

class Texture;

struct SpriteAsset {
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

  std::shared_ptr<Texture> texture;
  // Texture pixels, from the texture's bottom-left corner.
  Rect rect;
  // Fractions of the rectangle.
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
};

}  // namespace lorimend
