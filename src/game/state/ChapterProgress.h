#pragma once
// One story's reading progress: where to resume, whether the story was finished, the story's own play statistics,
// its branch origin, the stat beats a resumed chapter must not apply twice, and its mission.

#include "game/state/MissionState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lorimend {

// Where the player was when the game stopped, so a restart resumes there.
enum class LastUiState : int32_t {
  InScene = 0,
  OnEndPanel = 1,
};

struct ChapterProgress {
  static constexpr float FIRST_CHAPTER = 1;

  // The chapter to resume; the chapter count plus one once the story is finished.
  float lastEpisode = FIRST_CHAPTER;
  int32_t lastSceneIndex = 0;
  LastUiState lastUiState = LastUiState::InScene;
  // The chapter count once the story was completed; 0 until then.
  float completedUpTo = 0;
  // Written with their defaults and never read: older builds stored them, and the stored shape stays theirs.
  float endPanelRewardedEpisode = 0;
  float endPanelRvBonusEpisode = 0;
  // Whole diamonds spent while this story was live.
  int32_t gemSpentTotal = 0;
  int32_t rvWatchedTotal = 0;
  int64_t playTimeSecTotal = 0;
  // Seconds played in the current chapter; starts again at 0 with each chapter.
  int32_t chapterTimeSec = 0;
  // Kept, like the two above, so the stored shape stays as older builds wrote it.
  bool storyStartedFired = false;
  // Where the current branch was entered; 0 when the story is not in a branch.
  float branchOriginEpisode = 0;
  int32_t branchOriginSceneIndex = 0;
  // The chapter whose applied stat beats are listed below; the list starts over when another chapter begins.
  float appliedClipsChapter = 0;
  std::vector<std::string> appliedClipIds;
  MissionState activeMission;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("lastEpisode", lastEpisode);
    v("lastSceneIndex", lastSceneIndex);
    v("lastUiState", lastUiState);
    v("completedUpTo", completedUpTo);
    v("endPanelRewardedEpisode", endPanelRewardedEpisode);
    v("endPanelRvBonusEpisode", endPanelRvBonusEpisode);
    v("gemSpentTotal", gemSpentTotal);
    v("rvWatchedTotal", rvWatchedTotal);
    v("playTimeSecTotal", playTimeSecTotal);
    v("chapterTimeSec", chapterTimeSec);
    v("storyStartedFired", storyStartedFired);
    v("branchOriginEpisode", branchOriginEpisode);
    v("branchOriginSceneIndex", branchOriginSceneIndex);
    v("appliedClipsChapter", appliedClipsChapter);
    v("appliedClipIds", appliedClipIds);
    v("activeMission", activeMission);
  }
};

}  // namespace lorimend
