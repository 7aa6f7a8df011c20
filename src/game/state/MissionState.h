#pragma once
// A story's current mission as the save keeps it. Progress is a percentage built from a ledger of steps, one for
// each beat that moved it, so a replayed chapter can take back exactly its own steps and a resumed one can see
// which steps it already made.

#include "engine/render/Sprite.h"
#include "game/state/NamedFloat.h"
#include "story/StoryLocalizationData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

struct MissionRewardTier {
  // The progress, in percent, at which the tier pays.
  float goalPercent = 0;
  int32_t gems = 0;
  std::vector<NamedFloat> stats;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("goalPercent", goalPercent);
    v("gems", gems);
    v("stats", stats);
  }
  friend bool operator==(const MissionRewardTier&, const MissionRewardTier&) = default;
};

struct MissionLedgerEntry {
  float chapterId = 0;
  int32_t sceneIndex = 0;
  std::string clipId;
  // Percent added, or taken away when negative.
  float delta = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("chapterId", chapterId);
    v("sceneIndex", sceneIndex);
    v("clipId", clipId);
    v("delta", delta);
  }
  friend bool operator==(const MissionLedgerEntry&, const MissionLedgerEntry&) = default;
};

struct MissionState {
  static constexpr float MIN_PROGRESS = 0;
  static constexpr float MAX_PROGRESS = 100;

  bool active = false;
  std::string missionId;
  std::string missionName;
  float startProgress = 0;
  float currentProgress = 0;
  // The best the mission ever reached. Completion pays on it, so progress that falls back again costs nothing.
  float highestProgress = 0;
  bool rewardTableSet = false;
  std::vector<MissionRewardTier> rewardTiers;
  std::vector<MissionLedgerEntry> ledger;
  // The beat whose translations name the mission.
  std::string nameClipId;
  std::vector<TranslationItem> nameTranslations;
  // Lives only while the process runs; the save never holds pictures.
  std::shared_ptr<Sprite> icon;

  // Current progress from the start and the ledger; the highest is raised to it, never lowered.
  void Recompute();
  // Chapters compare exactly, and clip ids with case.
  bool HasEntry(float chapterId, int32_t sceneIndex, std::string_view clipId) const;
  // Takes back one chapter's steps. The highest follows the current progress down, so a replayed chapter earns its
  // progress afresh.
  void ResetChapter(float chapterId);
  void Clear();

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("active", active);
    v("missionId", missionId);
    v("missionName", missionName);
    v("startProgress", startProgress);
    v("currentProgress", currentProgress);
    v("highestProgress", highestProgress);
    v("rewardTableSet", rewardTableSet);
    v("rewardTiers", rewardTiers);
    v("ledger", ledger);
    v("nameClipId", nameClipId);
    v("nameTranslations", nameTranslations);
  }

 private:
  float ProgressFromLedger() const;
};

}  // namespace lorimend
