#pragma once
// The two balances and the ticket refill's schedule. Balances are floats, as every amount that changes them is.

#include <cstdint>

namespace lorimend {

struct PlayerCurrency {
  float ticket = 0;
  float diamond = 0;
  // The Unix second at which the next refill ticket is due; 0 while none is pending, at or above the cap. An
  // absolute time, so tickets due while the game was closed can be granted at the next start.
  int64_t nextTicketAtUnix = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("ticket", ticket);
    v("diamond", diamond);
    v("nextTicketAtUnix", nextTicketAtUnix);
  }
  friend bool operator==(const PlayerCurrency&, const PlayerCurrency&) = default;
};

}  // namespace lorimend
