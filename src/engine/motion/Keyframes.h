#pragma once
// A value that changes across a span from 0 to 1 (a particle's life, say): straight lines between keys, held flat
// before the first key and after the last.

#include "engine/core/Color.h"

#include <algorithm>
#include <vector>

namespace lorimend {

template <typename T>
class Keyframes {
 public:
  struct Key {
    float time;
    T value;
  };

  explicit Keyframes(T constant) : _keys{{0, constant}} {}
  // Keys in any order; none reads as T{}.
  explicit Keyframes(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  }

  T Evaluate(float time) const {
    if (_keys.empty()) return T{};
    if (time <= _keys.front().time) return _keys.front().value;
    for (size_t index = 1; index < _keys.size(); ++index) {
      const Key& next = _keys[index];
      if (time > next.time) continue;
      const Key& previous = _keys[index - 1];
      float span = next.time - previous.time;
      float t = span > 0 ? (time - previous.time) / span : 1.f;
      if constexpr (std::is_same_v<T, Color>)
        return Lerp(previous.value, next.value, t);
      else
        return previous.value + (next.value - previous.value) * t;
    }
    return _keys.back().value;
  }

  const std::vector<Key>& Keys() const { return _keys; }

 private:
  std::vector<Key> _keys;
};

}  // namespace lorimend
