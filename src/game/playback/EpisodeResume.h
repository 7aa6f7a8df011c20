#pragma once
// The episode player's start decision: once start-up is ready and the active story's manifest lists chapters, it
// chooses where play resumes (the saved chapter and scene, the chapter-end panel, the end-of-story panel) and has the
// player load and start it. A guess never replaces real progress: without a manifest, or offline, the save is kept,
// the no-internet panel shows, and the resume is tried again on a timer and when the connection returns.

#include "engine/core/Task.h"

#include <string>

namespace lorimend {

class ZB_EpisodePlayer;
struct MasterManifest;

class EpisodeResume {
 public:
  static constexpr int BOOT_POLL_MS = 50;
  static constexpr int RETRY_DELAY_MS = 700;
  static constexpr int LOAD_RETRIES = 3;
  static constexpr int PENDING_RESUME_RETRY_MS = 5000;

  explicit EpisodeResume(ZB_EpisodePlayer& player) : _player(player) {}

  // The smallest whole chapter the manifest lists; 1 without one.
  static float FirstManifestChapter(const MasterManifest* manifest);
  // The largest whole chapter within the manifest's total (every whole chapter when the total is 0); 1 without one.
  static float HighestManifestChapter(const MasterManifest* manifest);
  // The saved chapter when the manifest lists exactly it, else the first manifest chapter.
  static float ResumeChapter(float savedChapter, const MasterManifest* manifest);

  // The decision under the guard that keeps a second one from starting while it runs.
  void StartGame();
  // The decision without that guard; false when it left the resume waiting for the network.
  Task<bool> Decide();
  // Waits for the network with the chapter as the resume target. A start-up resume chooses again from the save once
  // the manifest is there; any other (a paid chapter, a branch jump) loads exactly that chapter.
  void EnterPendingResume(float chapter, bool decideAgain);
  Task<> ResumeAttempt();
  bool IsPending() const { return _pendingResumeAfterInternet; }

  // What must be in place before any decision (a chapter read from this machine) holds them back until released,
  // so that the decision finds it rather than fetching the served chapter. Each holder releases its own hold.
  static void HoldDecisions() { ++_decisionHolds; }
  static void ReleaseDecisions() {
    if (_decisionHolds > 0) --_decisionHolds;
  }

 private:
  Task<> GameStart();
  Task<bool> EnsureManifest(std::string storyId);
  Task<> RetryLoop();
  // The saved chapter-end state: shows the end panel again when the chapter loads.
  Task<bool> RestoreEndPanel(float chapter, bool storyFinished);

  static inline int _decisionHolds = 0;

  ZB_EpisodePlayer& _player;
  bool _gameStartRunning = false;
  bool _pendingResumeAfterInternet = false;
  bool _pendingDecidesAgain = false;
  bool _pendingRetryRunning = false;
  bool _resumeAttemptRunning = false;
};

}  // namespace lorimend
