#pragma once
// How a tween moves through its time: the usual ease families, Back with its overshoot, Elastic with its amplitude
// and period, and any function of one variable. An easing maps time from 0 to 1 to progress, which starts at 0 and
// ends at 1 but may overshoot between.
//
//   .Ease(InOutSine)   .Ease(OutBack{1.4f})   .Ease(OutElastic{1.1f, 0.35f})   .Ease(Easing::Function(MyCurve))

#include <cstdint>

namespace lorimend {

enum class EaseType : uint8_t {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InSine,
  OutSine,
  InOutSine,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Function,
};

struct Easing {
  static constexpr float BACK_OVERSHOOT = 1.70158f;
  static constexpr float ELASTIC_AMPLITUDE = 1;
  static constexpr float ELASTIC_PERIOD = 0.3f;

  EaseType type = EaseType::OutQuad;
  // Back: the overshoot. Elastic: the amplitude and the period.
  float first = 0;
  float second = 0;
  float (*function)(float) = nullptr;

  static constexpr Easing Function(float (*ease)(float)) { return {EaseType::Function, 0, 0, ease}; }
};

// Progress at a time from 0 to 1 (clamped).
float EaseValue(const Easing& easing, float time);

inline constexpr Easing Linear{EaseType::Linear};
inline constexpr Easing InQuad{EaseType::InQuad};
inline constexpr Easing OutQuad{EaseType::OutQuad};
inline constexpr Easing InOutQuad{EaseType::InOutQuad};
inline constexpr Easing InCubic{EaseType::InCubic};
inline constexpr Easing OutCubic{EaseType::OutCubic};
inline constexpr Easing InOutCubic{EaseType::InOutCubic};
inline constexpr Easing InQuart{EaseType::InQuart};
inline constexpr Easing OutQuart{EaseType::OutQuart};
inline constexpr Easing InOutQuart{EaseType::InOutQuart};
inline constexpr Easing InQuint{EaseType::InQuint};
inline constexpr Easing OutQuint{EaseType::OutQuint};
inline constexpr Easing InOutQuint{EaseType::InOutQuint};
inline constexpr Easing InSine{EaseType::InSine};
inline constexpr Easing OutSine{EaseType::OutSine};
inline constexpr Easing InOutSine{EaseType::InOutSine};
inline constexpr Easing InExpo{EaseType::InExpo};
inline constexpr Easing OutExpo{EaseType::OutExpo};
inline constexpr Easing InOutExpo{EaseType::InOutExpo};
inline constexpr Easing InCirc{EaseType::InCirc};
inline constexpr Easing OutCirc{EaseType::OutCirc};
inline constexpr Easing InOutCirc{EaseType::InOutCirc};
inline constexpr Easing InBounce{EaseType::InBounce};
inline constexpr Easing OutBounce{EaseType::OutBounce};
inline constexpr Easing InOutBounce{EaseType::InOutBounce};

// The parameterised families are types, so that their parameters read at the call: OutBack{1.4f}.
struct InBack {
  float overshoot = Easing::BACK_OVERSHOOT;
  constexpr operator Easing() const { return {EaseType::InBack, overshoot}; }  // NOLINT(google-explicit-constructor)
};
struct OutBack {
  float overshoot = Easing::BACK_OVERSHOOT;
  constexpr operator Easing() const { return {EaseType::OutBack, overshoot}; }  // NOLINT(google-explicit-constructor)
};
struct InOutBack {
  float overshoot = Easing::BACK_OVERSHOOT;
  constexpr operator Easing() const { return {EaseType::InOutBack, overshoot}; }  // NOLINT
};
struct InElastic {
  float amplitude = Easing::ELASTIC_AMPLITUDE;
  float period = Easing::ELASTIC_PERIOD;
  constexpr operator Easing() const { return {EaseType::InElastic, amplitude, period}; }  // NOLINT
};
struct OutElastic {
  float amplitude = Easing::ELASTIC_AMPLITUDE;
  float period = Easing::ELASTIC_PERIOD;
  constexpr operator Easing() const { return {EaseType::OutElastic, amplitude, period}; }  // NOLINT
};
struct InOutElastic {
  float amplitude = Easing::ELASTIC_AMPLITUDE;
  float period = Easing::ELASTIC_PERIOD;
  constexpr operator Easing() const { return {EaseType::InOutElastic, amplitude, period}; }  // NOLINT
};

}  // namespace lorimend
