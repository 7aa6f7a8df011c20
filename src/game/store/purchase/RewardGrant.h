#pragma once
// One authored grant of a product: tickets or diamonds of an amount, or the removal of advertisements.

#include "game/store/purchase/RewardKind.h"

#include <cstdint>

namespace lorimend {

struct RewardGrant {
  RewardKind kind = RewardKind::Ticket;
  // Ignored for RemoveAds.
  int32_t amount = 1;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("kind", kind);
    v("amount", amount);
  }
  friend bool operator==(const RewardGrant&, const RewardGrant&) = default;
};

}  // namespace lorimend
