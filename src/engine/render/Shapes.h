#pragma once
// The procedural sprites the interface is built from: rounded rectangles, soft shadows, circles and radial glows,
// drawn white (images tint them) and anti-aliased, at the density they are shown at. Sizes are canvas units and
// pixelsPerUnit is the canvas's scale factor, so an edge is as sharp on a small phone as on a large one. Rounded
// rectangles and shadows carry a nine-slice border, so one sprite serves every card of its radius. Each shape is
// drawn once and shared while anyone holds it.

#include "engine/core/Geometry.h"

#include <memory>

namespace lorimend {

class Sprite;

class Shapes {
 public:
  // Slice it to any size; the corners keep their radius.
  static std::shared_ptr<Sprite> RoundedRect(float radius, float pixelsPerUnit);
  // A rounded rectangle's shadow, blurred by softness on every side; slice it and make it that much larger than
  // what casts it.
  static std::shared_ptr<Sprite> SoftShadow(float radius, float softness, float pixelsPerUnit);
  static std::shared_ptr<Sprite> Circle(float diameter, float pixelsPerUnit);
  // Full white at the centre, fading to nothing at the rim; falloff above 1 tightens the core.
  static std::shared_ptr<Sprite> RadialGlow(float diameter, float falloff, float pixelsPerUnit);
};

}  // namespace lorimend
