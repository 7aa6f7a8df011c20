#pragma once
// One subscription product's current period, as the store last reported it.

#include <cstdint>
#include <string>

namespace lorimend {

struct ActiveSubscription {
  std::string productId;
  int64_t startedUnix = 0;
  // The subscription counts as active while the current Unix second is before this one.
  int64_t expiresUnix = 0;
  // Anchor of the periodic subscription reward; 0 while none was granted.
  int64_t lastRewardGrantedUnix = 0;
  std::string lastKnownExpireDateIso;
  bool autoRenewing = true;
  int32_t renewalCount = 0;
  // A cancellation was reported; registering the subscription again clears it.
  bool cancelReported = false;

  bool IsActiveAt(int64_t nowUnix) const { return nowUnix < expiresUnix; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("productId", productId);
    v("startedUnix", startedUnix);
    v("expiresUnix", expiresUnix);
    v("lastRewardGrantedUnix", lastRewardGrantedUnix);
    v("lastKnownExpireDateIso", lastKnownExpireDateIso);
    v("autoRenewing", autoRenewing);
    v("renewalCount", renewalCount);
    v("cancelReported", cancelReported);
  }
  friend bool operator==(const ActiveSubscription&, const ActiveSubscription&) = default;
};

}  // namespace lorimend
