/*
 * Turns a time into eased progress: EaseValue clamps the time and switches on the easing's type,
 * while the helpers hold the curves that several cases share. Many curves derive from one another:
 * an out curve is the in curve turned half round, and an in-out curve is the two at half size,
 * joined at 0.5. Back and elastic easings also read their own numbers from the easing.
 */
#include "engine/motion/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lorimend {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK_IN_OUT_SCALE = 1.525f;
constexpr float EXPO_STEEPNESS = 10;

float Power(float t, int exponent) {
  float result = 1;
  for (int i = 0; i < exponent; ++i) result *= t;
  return result;
}

float InPower(float t, int exponent) { return Power(t, exponent); }
float OutPower(float t, int exponent) {
  // An even power of the negative t - 1 comes out positive and must be subtracted; an odd one is
  // already negative. At 0.5, exponent 2 gives 1 - 0.25 = 0.75 and exponent 3 gives 1 - 0.125 =
  // 0.875.
  float sign = exponent % 2 == 0 ? -1.f : 1.f;
  return 1 + sign * Power(t - 1, exponent);
}
float InOutPower(float t, int exponent) {
  return t < 0.5f ? InPower(t * 2, exponent) / 2 : 0.5f + OutPower(t * 2 - 1, exponent) / 2;
}

float OutBounceAt(float t) {
  // D squared equals N, so the first arc reaches exactly 1 at t = 1 / D. Each later arc is the
  // same parabola moved to its own centre and raised to meet 1 at both edges: the second gives
  // 0.25 + 0.75.
  constexpr float N = 7.5625f, D = 2.75f;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

// The elastic wave: amplitude below 1 is raised to 1, as the wave must still reach the target.
float ElasticWave(float t, float amplitude, float period) {
  period = period > 0 ? period : Easing::ELASTIC_PERIOD;
  float shift = period / 4;
  if (amplitude < 1) {
    amplitude = 1;
  } else {
    // asin needs an argument of at most 1, hence the raised amplitude. This shift makes the wave
    // exactly -1 at t = 0, so the negated in curve lands on 1.
    shift = period / (2 * PI) * std::asin(1 / amplitude);
  }
  return amplitude * std::exp2(EXPO_STEEPNESS * t) * std::sin((t - shift) * 2 * PI / period);
}

float InElasticAt(float t, float amplitude, float period) {
  // The ends are returned as they are, because at 0 the wave still has a size of about 2^-10
  // rather than 0.
  if (t <= 0 || t >= 1) return t;
  return -ElasticWave(t - 1, amplitude, period);
}

float OutElasticAt(float t, float amplitude, float period) {
  if (t <= 0 || t >= 1) return t;
  return 1 - InElasticAt(1 - t, amplitude, period);
}

}  // namespace

float EaseValue(const Easing& easing, float t) {
  t = std::clamp(t, 0.f, 1.f);
  float s = easing.first;
  switch (easing.type) {
    case EaseType::Linear:
      return t;
    case EaseType::InQuad:
      return InPower(t, 2);
    case EaseType::OutQuad:
      return OutPower(t, 2);
    case EaseType::InOutQuad:
      return InOutPower(t, 2);
    case EaseType::InCubic:
      return InPower(t, 3);
    case EaseType::OutCubic:
      return OutPower(t, 3);
    case EaseType::InOutCubic:
      return InOutPower(t, 3);
    case EaseType::InQuart:
      return InPower(t, 4);
    case EaseType::OutQuart:
      return OutPower(t, 4);
    case EaseType::InOutQuart:
      return InOutPower(t, 4);
    case EaseType::InQuint:
      return InPower(t, 5);
    case EaseType::OutQuint:
      return OutPower(t, 5);
    case EaseType::InOutQuint:
      return InOutPower(t, 5);
    case EaseType::InSine:
      return 1 - std::cos(t * PI / 2);
    case EaseType::OutSine:
      return std::sin(t * PI / 2);
    case EaseType::InOutSine:
      return (1 - std::cos(t * PI)) / 2;
    case EaseType::InExpo:
      // The power alone would give 2^-10 at 0, so the start is pinned to 0; OutExpo pins its end
      // likewise.
      return t <= 0 ? 0 : std::exp2(EXPO_STEEPNESS * (t - 1));
    case EaseType::OutExpo:
      return t >= 1 ? 1 : 1 - std::exp2(-EXPO_STEEPNESS * t);
    case EaseType::InOutExpo:
      if (t <= 0 || t >= 1) return t;
      return t < 0.5f ? std::exp2(EXPO_STEEPNESS * (2 * t - 1)) / 2
                      : (2 - std::exp2(-EXPO_STEEPNESS * (2 * t - 1))) / 2;
    case EaseType::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case EaseType::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case EaseType::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    case EaseType::InBack:
      return (s + 1) * t * t * t - s * t * t;
    case EaseType::OutBack:
      t -= 1;
      return 1 + (s + 1) * t * t * t + s * t * t;
    case EaseType::InOutBack: {
      // Both halves give 0.5 at the middle whatever k is, so a changed overshoot leaves no jump.
      float k = s * BACK_IN_OUT_SCALE;
      if (t < 0.5f) return (2 * t) * (2 * t) * ((k + 1) * 2 * t - k) / 2;
      float u = 2 * t - 2;
      return (u * u * ((k + 1) * u + k) + 2) / 2;
    }
    case EaseType::InElastic:
      return InElasticAt(t, easing.first, easing.second);
    case EaseType::OutElastic:
      return OutElasticAt(t, easing.first, easing.second);
    case EaseType::InOutElastic:
      return t < 0.5f ? InElasticAt(2 * t, easing.first, easing.second) / 2
                      : 0.5f + OutElasticAt(2 * t - 1, easing.first, easing.second) / 2;
    case EaseType::InBounce:
      return 1 - OutBounceAt(1 - t);
    case EaseType::OutBounce:
      return OutBounceAt(t);
    case EaseType::InOutBounce:
      // At 0.25 this is (1 - OutBounceAt(0.5)) / 2 = (1 - 0.765625) / 2, about 0.117.
      return t < 0.5f ? (1 - OutBounceAt(1 - 2 * t)) / 2 : (1 + OutBounceAt(2 * t - 1)) / 2;
    case EaseType::Function:
      // The function receives the clamped time, and its result is not clamped. A null function
      // reads as linear.
      return easing.function ? easing.function(t) : t;
  }
  return t;
}

}  // namespace lorimend
