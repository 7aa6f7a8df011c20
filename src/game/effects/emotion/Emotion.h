#pragma once
// The story moods an effect can answer: the key of the emotion table and of the dialogue links. The values are
// stored in authored data, so they never change.

#include <cstdint>

namespace lorimend {

enum class Emotion : int32_t {
  Romance = 0,
  Intimacy = 1,
  Warmth = 2,
  Vulnerability = 3,
  Tension = 4,
  Conflict = 5,
  Dread = 6,
  Mystery = 7,
  Triumph = 8,
  Power = 9,
  RomanticLoss = 10,
  Relief = 11,
};

}  // namespace lorimend
