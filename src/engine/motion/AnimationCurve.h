#pragma once
// A hand-shaped easing: keyframes of time and value with tangents, joined by cubic Hermite segments. Outside its
// first and last keys the curve holds their values.

#include <initializer_list>
#include <vector>

namespace lorimend {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  AnimationCurve(std::initializer_list<Keyframe> keys);

  float Evaluate(float time) const;
  bool Empty() const { return _keys.empty(); }
  const std::vector<Keyframe>& Keys() const { return _keys; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace lorimend
