#pragma once
// Which backends may report revenue, for a quality-assurance build that must not send money figures. Every backend
// reports revenue unless it is switched off here.

#include <cstdint>

namespace lorimend::services {

enum class RevenueTarget : int32_t { None = 0, ProductAnalytics = 1, Attribution = 2, GameMetrics = 4, All = 7 };

constexpr RevenueTarget operator|(RevenueTarget a, RevenueTarget b) {
  return static_cast<RevenueTarget>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr RevenueTarget operator&(RevenueTarget a, RevenueTarget b) {
  return static_cast<RevenueTarget>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

class RevenueReportingGate {
 public:
  RevenueReportingGate() = delete;

  static RevenueTarget Enabled() { return _enabled; }
  static void SetEnabled(RevenueTarget targets) { _enabled = targets; }
  // True when the target shares at least one flag with the enabled ones.
  static bool IsEnabled(RevenueTarget target) { return (target & _enabled) != RevenueTarget::None; }

 private:
  static inline RevenueTarget _enabled = RevenueTarget::All;
};

}  // namespace lorimend::services
