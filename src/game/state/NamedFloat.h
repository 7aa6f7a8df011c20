#pragma once
// A float under a text key: a stat paid by a mission tier, or a value a gameplay tracker keeps in the save.

#include <string>

namespace lorimend {

struct NamedFloat {
  std::string key;
  float value = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("key", key);
    v("value", value);
  }
  friend bool operator==(const NamedFloat&, const NamedFloat&) = default;
};

}  // namespace lorimend
