#pragma once
// Limits how many rewarded videos one placement may show before it rests. Each granted video is counted in the
// placement's saved record; the use that reaches the cap starts a 12-hour rest, after which the first read or record
// starts the count again. A cap of 0 or less is no limit. Without a save owner every placement reads as unused and
// nothing is counted. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend {

struct RvCapState;

class TicketRvDailyCap {
 public:
  TicketRvDailyCap() = delete;

  // The rest after the cap is reached: twelve hours, though callers speak of a daily cap.
  static constexpr int64_t COOLDOWN_SECS = 43'200;

  // Whole UTC seconds since 1970-01-01, fraction dropped.
  static int64_t NowUnix();
  // Ends a rest that is over, clearing the count; true when it did. The caller writes the save.
  static bool Reconcile(RvCapState& cap);
  // The placement's count after Reconcile, the save written when it reset; 0 without a save owner or record.
  static int ReadCountReconciled(std::string_view placement);
  static bool HasUsesLeft(std::string_view placement, int dailyCap);
  // The largest int for no limit; never below 0.
  static int RemainingToday(std::string_view placement, int dailyCap);
  // Counts one granted video and writes the save; a count at or past the cap (re)starts the rest.
  static void RecordUse(std::string_view placement, int dailyCap);
  // What is left of the rest, never below 0; does not reconcile.
  static int SecondsUntilReset(std::string_view placement);
  // The rest left as "12h 00m", "2m 05s" or "59s"; empty when none is left.
  static std::string FormatRemaining(std::string_view placement);
};

}  // namespace lorimend
