#pragma once
// Applies what a bought product gives, from the reward catalog registered with DependencyResolver: tickets and
// diamonds through the currency manager, one add per grant row, and the remove-ads flag through the save manager.
// A restore gives no currency again; it only turns ad removal back on. It keeps nothing and looks the catalog up on
// every call; without it, every answer is 0 or false and a grant does nothing.

#include <cstdint>
#include <string_view>

namespace lorimend {

class RewardCatalog;

class RewardService {
 public:
  RewardService() = delete;

  static int32_t Diamonds(std::string_view productId);
  static int32_t Tickets(std::string_view productId);
  static bool RemovesAds(std::string_view productId);
  // Amounts of 0 or below are skipped.
  static void Grant(std::string_view productId, bool isRestore);

 private:
  static const RewardCatalog* Catalog();
};

}  // namespace lorimend
