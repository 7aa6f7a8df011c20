#pragma once
// A signed change of one story variable, or a price in its points: what beats, options and mission tiers carry.

#include <string>

namespace lorimend {

struct VarDelta {
  std::string varId;
  float delta = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("varId", varId);
    v("delta", delta);
  }
};

}  // namespace lorimend
