#pragma once
// Decides where play resumes once start-up is ready, and brings that chapter in through the story SDK. It waits for
// the start-up pipeline, then for the active story's manifest to list chapters, so that a guess never replaces real
// progress: the saved chapter when the manifest has it, else the story's first whole chapter. While offline it keeps
// the saved progress, shows the no-internet panel and tries again on a timer and when the connection returns.
// Lives in the game scene; main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace lorimend {

struct MasterManifest;
struct StoryCreatorData;

class EpisodeStartDecision final : public Component {
 public:
  static constexpr int BOOT_POLL_MS = 50;
  static constexpr int RETRY_DELAY_MS = 700;
  static constexpr int LOAD_RETRIES = 3;
  static constexpr int PENDING_RESUME_RETRY_MS = 5000;

  // The chapter being loaded or played.
  float CurrentChapter() const { return _currentEpisode; }
  // The loaded chapter; null until one is loaded.
  const std::shared_ptr<StoryCreatorData>& Chapter() const { return _episode; }
  bool IsWaitingForInternet() const { return _pendingResumeAfterInternet; }

  // The chapter is loaded and registered; the scene starts showing it.
  Signal<float> ChapterLoaded;

  // The smallest whole chapter the manifest lists; 1 without one.
  static float FirstManifestChapter(const MasterManifest* manifest);
  // The saved chapter when the manifest lists exactly it, else the first manifest chapter.
  static float ResumeChapter(float savedChapter, const MasterManifest* manifest);

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void StartGame();
  // The start decision under the guard that keeps a second one from starting while it runs.
  Task<> GameStart();
  Task<> Decide();
  Task<bool> EnsureManifest(std::string storyId);
  // Loads the chapter unless it is registered already; hides the fetching panel when that fails.
  Task<bool> TryLoad(float chapter);
  Task<bool> EnsureChapterLoaded(float chapter);
  void EnterPendingResume(float chapter);
  Task<> RetryLoop();
  Task<> ResumeAttempt();
  static std::string ActiveStoryId();

  float _currentEpisode = 1;
  std::shared_ptr<StoryCreatorData> _episode;
  bool _gameStartRunning = false;
  bool _pendingResumeAfterInternet = false;
  bool _pendingRetryRunning = false;
  bool _resumeAttemptRunning = false;
};

}  // namespace lorimend
