/*
 * Derives mission progress by summing the whole ledger anew, so removing a chapter's entries is
 * enough to undo them.
 */
#include "game/state/MissionState.h"

#include <algorithm>

namespace lorimend {

float MissionState::ProgressFromLedger() const {
  float deltas = 0;
  for (const MissionLedgerEntry& entry : ledger) deltas += entry.delta;
  // Clamps the sum, not each step: a start of 20 with steps +90 and -30 gives 80, where clamping
  // per step would give 70.
  return std::clamp(startProgress + deltas, MIN_PROGRESS, MAX_PROGRESS);
}

void MissionState::Recompute() {
  currentProgress = ProgressFromLedger();
  highestProgress = std::max(highestProgress, currentProgress);
}

bool MissionState::HasEntry(float chapterId, int32_t sceneIndex, std::string_view clipId) const {
  return std::ranges::any_of(ledger, [&](const MissionLedgerEntry& entry) {
    return entry.chapterId == chapterId && entry.sceneIndex == sceneIndex && entry.clipId == clipId;
  });
}

void MissionState::ResetChapter(float chapterId) {
  std::erase_if(ledger, [&](const MissionLedgerEntry& entry) { return entry.chapterId == chapterId; });
  currentProgress = ProgressFromLedger();
  highestProgress = currentProgress;
}

void MissionState::Clear() { *this = MissionState{}; }

}  // namespace lorimend
