#pragma once
// What one grant of a purchase gives.

#include <cstdint>

namespace lorimend {

enum class RewardKind : int32_t { Ticket = 0, Diamond = 1, RemoveAds = 2 };

}  // namespace lorimend
