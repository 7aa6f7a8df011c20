#pragma once
// The game's two currencies: tickets open paid chapters and refill over time, diamonds buy premium choices and offers.

#include <cstdint>

namespace lorimend {

enum class CurrencyType : int32_t {
  Ticket = 0,
  Diamond = 1,
};

}  // namespace lorimend
