/*
 * Samples keys by cubic Hermite interpolation; the constructor's sort by time is what lets
 * Evaluate find its segment by binary search.
 */
#include "engine/motion/AnimationCurve.h"

#include <algorithm>

namespace lorimend {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : _keys(keys) {
  std::sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  // Without keys the curve is linear: time comes back unchanged.
  if (_keys.empty()) return time;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  auto next =
      std::upper_bound(_keys.begin(), _keys.end(), time, [](float at, const Keyframe& key) { return at < key.time; });
  const Keyframe& to = *next;
  const Keyframe& from = *(next - 1);
  float span = to.time - from.time;
  if (span <= 0) return to.value;
  float t = (time - from.time) / span;
  float t2 = t * t, t3 = t2 * t;
  // Tangents are slopes per unit of time, so span scales them to the segment's 0 to 1 range.
  return (2 * t3 - 3 * t2 + 1) * from.value + (t3 - 2 * t2 + t) * span * from.outTangent +
         (-2 * t3 + 3 * t2) * to.value + (t3 - t2) * span * to.inTangent;
}

}  // namespace lorimend
