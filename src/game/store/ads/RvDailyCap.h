#pragma once
// The unlimited twin of TicketRvDailyCap, for placements whose rewarded videos are never capped: every answer says
// "go ahead", and nothing is counted or saved.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace lorimend {

class RvDailyCap {
 public:
  RvDailyCap() = delete;

  static int UsesToday(std::string_view /*placement*/) { return 0; }
  static int RemainingToday(std::string_view /*placement*/, int /*dailyCap*/) {
    return std::numeric_limits<int>::max();
  }
  static bool HasUsesLeft(std::string_view /*placement*/, int /*dailyCap*/) { return true; }
  // Nothing is counted, so nothing is kept.
  static void RecordUse(std::string_view /*placement*/, int /*dailyCap*/) {}
  static void RecordUse(std::string_view /*placement*/) {}
  static int SecondsUntilReset(std::string_view /*placement*/) { return 0; }
  static std::string FormatRemaining(std::string_view /*placement*/) { return {}; }
};

}  // namespace lorimend
