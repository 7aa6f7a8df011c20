#pragma once
// How stat names compare: ordinally, ignoring the case of ASCII letters only, so that no process locale or
// language changes which widget or value a name reaches.

#include <string_view>

namespace lorimend {

bool SameStatName(std::string_view a, std::string_view b);

// For maps keyed by stat name; looks up by string_view.
struct StatNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

}  // namespace lorimend
