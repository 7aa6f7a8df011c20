#pragma once
// The authored grants of one product, given in list order.

#include "game/store/purchase/RewardGrant.h"

#include <string>
#include <vector>

namespace lorimend {

struct RewardEntry {
  // The local product id; surrounding white space is ignored.
  std::string productId;
  std::vector<RewardGrant> grants;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("productId", productId);
    v("grants", grants);
  }
  friend bool operator==(const RewardEntry&, const RewardEntry&) = default;
};

}  // namespace lorimend
