#pragma once
// Finds what a pointer lands on: the topmost graphic that is a raycast target, with canvases taken from the top of
// the drawing order down and each canvas's subtree in reverse tree order. A graphic is hit inside its node's
// rotated and scaled rectangle (grown by hit padding), unless a clipping scope above it cuts that point away or a
// canvas group above it lets raycasts through.

#include "engine/core/Geometry.h"

namespace lorimend {

class Graphic;

class Raycaster {
 public:
  // Null when nothing takes input at this world point.
  static Graphic* Topmost(Vec2 worldPoint);
  // Whether this graphic alone takes input at the point, whatever lies above it.
  static bool Hits(const Graphic& graphic, Vec2 worldPoint);
};

}  // namespace lorimend
