/*
 * Builds each transform by starting from the identity and overwriting its parts; glm indexes a
 * matrix by column first.
 */
#include "engine/core/Geometry.h"

#include <cmath>
#include <numbers>

namespace lorimend {

Affine Translation(Vec2 offset) {
  Affine result(1.f);
  result[2] = glm::vec3(offset, 1.f);
  return result;
}

Affine RotationDegrees(float degrees) {
  float radians = degrees * std::numbers::pi_v<float> / 180.f;
  float cosine = std::cos(radians), sine = std::sin(radians);
  Affine result(1.f);
  // The columns are where the x and y axes land: 90 degrees takes (1, 0) to (0, 1),
  // counter-clockwise.
  result[0] = glm::vec3(cosine, sine, 0.f);
  result[1] = glm::vec3(-sine, cosine, 0.f);
  return result;
}

Affine Scaling(Vec2 scale) {
  Affine result(1.f);
  result[0][0] = scale.x;
  result[1][1] = scale.y;
  return result;
}

}  // namespace lorimend
