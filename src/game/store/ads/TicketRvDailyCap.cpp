/*
 * Finds a placement's saved record, ends a rest that is over, and only then reads or raises the
 * count. HasUsesLeft and RemainingToday share one read that can also start a rest, so even a
 * question may write the save. The time left is worked out from the saved start of the rest,
 * without changing the record.
 */
#include "game/store/ads/TicketRvDailyCap.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "game/state/RvCapState.h"
#include "game/state/save/UserDataManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace lorimend {
namespace {

constexpr int SECONDS_PER_MINUTE = 60;
constexpr int SECONDS_PER_HOUR = 3'600;

// The record together with the manager that must save it after a change. A non-null cap implies a
// non-null owner, so callers test only the cap.
struct SavedCap {
  UserDataManager* owner = nullptr;
  RvCapState* cap = nullptr;
};

SavedCap Find(std::string_view placement) {
  if (placement.empty()) return {};
  UserDataManager* save = DependencyResolver::Resolve<UserDataManager>();
  if (!save) return {};
  return {save, save->GetRvCap(placement)};
}

// The count after Reconcile, for a reader that knows the cap. A cap lowered after the count was recorded leaves a
// count at or past it with no rest running, which would block the placement for good; such a count starts the rest.
int ReadCountAgainst(std::string_view placement, int dailyCap) {
  auto [save, cap] = Find(placement);
  if (!cap) return 0;
  bool changed = TicketRvDailyCap::Reconcile(*cap);
  // With 5 uses recorded and the cap lowered to 3, the rest starts now and 5 is returned, which
  // RemainingToday turns into 0. Callers have already dealt with a cap of 0 or less.
  if (cap->count >= dailyCap && cap->cooldownUnix < 1) {
    cap->cooldownUnix = TicketRvDailyCap::NowUnix();
    changed = true;
  }
  if (changed) save->SaveData();
  return cap->count;
}

}  // namespace

int64_t TicketRvDailyCap::NowUnix() { return UnixNow(); }

bool TicketRvDailyCap::Reconcile(RvCapState& cap) {
  if (cap.cooldownUnix < 1) return false;
  if (NowUnix() - cap.cooldownUnix < COOLDOWN_SECS) return false;
  cap.count = 0;
  cap.cooldownUnix = 0;
  return true;
}

int TicketRvDailyCap::ReadCountReconciled(std::string_view placement) {
  auto [save, cap] = Find(placement);
  if (!cap) return 0;
  if (Reconcile(*cap)) save->SaveData();
  return cap->count;
}

bool TicketRvDailyCap::HasUsesLeft(std::string_view placement, int dailyCap) {
  if (dailyCap <= 0) return true;
  return ReadCountAgainst(placement, dailyCap) < dailyCap;
}

int TicketRvDailyCap::RemainingToday(std::string_view placement, int dailyCap) {
  if (dailyCap <= 0) return std::numeric_limits<int>::max();
  return std::max(0, dailyCap - ReadCountAgainst(placement, dailyCap));
}

void TicketRvDailyCap::RecordUse(std::string_view placement, int dailyCap) {
  auto [save, cap] = Find(placement);
  if (!cap) return;
  Reconcile(*cap);
  // Stops at the largest value instead of overflowing, since without a cap no rest is started to
  // clear the count.
  if (cap->count < std::numeric_limits<int32_t>::max()) ++cap->count;
  if (dailyCap > 0 && cap->count >= dailyCap) cap->cooldownUnix = NowUnix();
  save->SaveData();
}

int TicketRvDailyCap::SecondsUntilReset(std::string_view placement) {
  auto [save, cap] = Find(placement);
  if (!cap || cap->cooldownUnix <= 0) return 0;
  // Ordered so that no stored value, however large, overflows.
  int64_t sinceNow = std::min<int64_t>(cap->cooldownUnix - NowUnix(), std::numeric_limits<int>::max());
  // A rest begun 100 seconds ago gives -100 + 43200 = 43100 seconds left.
  return static_cast<int>(std::clamp<int64_t>(sinceNow + COOLDOWN_SECS, 0, std::numeric_limits<int>::max()));
}

std::string TicketRvDailyCap::FormatRemaining(std::string_view placement) {
  int seconds = SecondsUntilReset(placement);
  if (seconds <= 0) return {};
  if (seconds >= SECONDS_PER_HOUR) {
    // 43100 seconds become "11h 58m"; the odd seconds are dropped.
    return fmt::format("{}h {:02}m", seconds / SECONDS_PER_HOUR, seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE);
  }
  if (seconds >= SECONDS_PER_MINUTE) {
    return fmt::format("{}m {:02}s", seconds / SECONDS_PER_MINUTE, seconds % SECONDS_PER_MINUTE);
  }
  return fmt::format("{}s", seconds);
}

}  // namespace lorimend
