#pragma once
// How authored and computed floats are compared: equal within a millionth of the larger magnitude, and never
// closer than eight of the smallest steps a float can take, so that zero equals only zero and the tiniest
// denormals left by rounding.

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorimend {

constexpr float APPROXIMATE_RELATIVE_TOLERANCE = 1e-6f;
constexpr float APPROXIMATE_ABSOLUTE_TOLERANCE = 8 * std::numeric_limits<float>::denorm_min();

inline bool Approximately(float a, float b) {
  const float tolerance =
      std::max(APPROXIMATE_RELATIVE_TOLERANCE * std::max(std::abs(a), std::abs(b)), APPROXIMATE_ABSOLUTE_TOLERANCE);
  return std::abs(b - a) < tolerance;
}

inline bool ApproximatelyZero(float value) { return Approximately(value, 0); }

}  // namespace lorimend
