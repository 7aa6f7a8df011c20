#pragma once
// Facts about the screen the game is shown on that the window cannot ask the system for on every platform: the
// unsafe edges (notches, rounded corners) in window pixels. A desktop has none; tests set them.

#include "engine/core/Geometry.h"

namespace lorimend {

class Screen {
 public:
  static Insets SafeArea() { return _safeArea; }
  static void SetSafeArea(Insets insets);

 private:
  static inline Insets _safeArea{};
};

}  // namespace lorimend
