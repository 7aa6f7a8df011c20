/*
 * Each milestone is one integer entry in the preference store, and two helpers that take the key
 * do the testing and setting, so both milestones follow the same rule and nothing is cached in
 * memory.
 */
#include "services/attribution/SdkMilestones.h"

#include "services/core/ServicePreferences.h"

namespace lorimend::services {
namespace {

constexpr int REACHED = 1;

bool Has(std::string_view key) { return ServicePreferences::Get().GetInt(key) == REACHED; }

bool TryMark(std::string_view key) {
  Preferences& store = ServicePreferences::Get();
  // Marked and saved before true is returned, so a crash right after loses the caller's event
  // instead of repeating it.
  if (store.GetInt(key) == REACHED) return false;
  store.SetInt(key, REACHED);
  store.Flush();
  return true;
}

}  // namespace

bool SdkMilestones::TryMarkFirstOpen() { return TryMark(KEY_FIRST_OPEN); }
bool SdkMilestones::TryMarkFirstPurchase() { return TryMark(KEY_FIRST_PURCHASE); }
bool SdkMilestones::HasFirstOpen() { return Has(KEY_FIRST_OPEN); }
bool SdkMilestones::HasFirstPurchase() { return Has(KEY_FIRST_PURCHASE); }

void SdkMilestones::ResetAll() {
  Preferences& store = ServicePreferences::Get();
  store.Delete(KEY_FIRST_OPEN);
  store.Delete(KEY_FIRST_PURCHASE);
  store.Flush();
}

}  // namespace lorimend::services
