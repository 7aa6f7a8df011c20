#pragma once
// How often one rewarded-advertisement placement was used in its current window, and when it hit its daily cap.
// The rewarded-ad cap owns the counting and reset rules; this is only what survives a restart.

#include <cstdint>
#include <string>

namespace lorimend {

struct RvCapState {
  std::string placement;
  int32_t count = 0;
  // The Unix second at which the daily cap was hit; 0 while it has not been hit.
  int64_t cooldownUnix = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("placement", placement);
    v("count", count);
    v("cooldownUnix", cooldownUnix);
  }
  friend bool operator==(const RvCapState&, const RvCapState&) = default;
};

}  // namespace lorimend
