/*
 * Decides where a launched game picks up its story and keeps trying until something can be shown.
 * The decision waits for the library, reads the save, makes sure a manifest is there, then goes to
 * an end panel, the saved chapter or the first one. When content or connection is missing, the
 * target is kept on the player and a retry loop runs behind the no-internet panel. Its attempts
 * repeat the whole decision or only reload the kept chapter. Flags keep the start, the loop and
 * the attempt from running twice at once.
 */
#include "game/playback/EpisodeResume.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/platform/Reachability.h"
#include "game/boot/InternetChecker.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/ComingSoonPanel.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"

#include <cmath>
#include <limits>

namespace lorimend {
namespace {

// A double, so that whole milliseconds keep their fraction when divided: 250 ms becomes 0.25 s.
constexpr double MS_PER_SECOND = 1000;

// Lowers a running flag however its routine ends: normally, by an exception, or stopped with its owner.
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : _flag(&flag) { *_flag = true; }
  // A second object over the same flag would lower it while the routine still runs, so copies and
  // moves are ruled out.
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;
  RunningFlag(RunningFlag&&) = delete;
  RunningFlag& operator=(RunningFlag&&) = delete;
  ~RunningFlag() { *_flag = false; }

 private:
  bool* _flag;
};

// Branch interludes have fractional numbers: 3 is whole, 3.5 is not.
bool IsWhole(float chapter) { return std::floor(chapter) == chapter; }

// A manifest whose rows are all null or fractional counts as having no chapters.
bool HasChapters(const MasterManifest* manifest) {
  if (!manifest) return false;
  for (const auto& row : manifest->chapters) {
    if (row && IsWhole(row->chapterId)) return true;
  }
  return false;
}

UserDataManager* Save() { return DependencyResolver::Resolve<UserDataManager>(); }

// Turns the story SDK's fetching-panel suppression on for as long as it lives.
class SuppressedFetchingPanel {
 public:
  SuppressedFetchingPanel() { StoryGameSDK::Chapters().SetSuppressFetchingPanel(true); }
  // Sets false and does not bring back an earlier value, so two of these must not overlap: the
  // first to end would lift the suppression for both.
  ~SuppressedFetchingPanel() { StoryGameSDK::Chapters().SetSuppressFetchingPanel(false); }
  SuppressedFetchingPanel(const SuppressedFetchingPanel&) = delete;
  SuppressedFetchingPanel& operator=(const SuppressedFetchingPanel&) = delete;
};

}  // namespace

// Rows 2.5, 3 and 2 give 2. The largest float stands for "none found" and turns into chapter 1, as
// does a null manifest.
float EpisodeResume::FirstManifestChapter(const MasterManifest* manifest) {
  float first = std::numeric_limits<float>::max();
  if (manifest) {
    for (const auto& row : manifest->chapters) {
      if (row && IsWhole(row->chapterId) && row->chapterId < first) first = row->chapterId;
    }
  }
  return first == std::numeric_limits<float>::max() ? 1.f : first;
}

// Rows past the total are passed over: with a total of 10, rows 9, 10 and 11 give 10. A total of
// zero or less sets no limit, and with nothing found the answer is 1.
float EpisodeResume::HighestManifestChapter(const MasterManifest* manifest) {
  float highest = 0;
  if (manifest) {
    const int total = manifest->TotalChapters();
    for (const auto& row : manifest->chapters) {
      if (!row || !IsWhole(row->chapterId)) continue;
      if (total > 0 && row->chapterId > static_cast<float>(total)) continue;
      highest = std::max(highest, row->chapterId);
    }
  }
  return highest > 0 ? highest : 1.f;
}

// A saved 0, meaning no progress, and a chapter no longer listed both lead to the first chapter. A
// listed interlude such as 2.5 is kept.
float EpisodeResume::ResumeChapter(float savedChapter, const MasterManifest* manifest) {
  if (savedChapter >= 1 && manifest && manifest->Find(savedChapter)) return savedChapter;
  return FirstManifestChapter(manifest);
}

void EpisodeResume::StartGame() {
  if (_gameStartRunning) return;
  // Raised before the routine starts, so a second call during its long wait for the library does
  // nothing.
  _gameStartRunning = true;
  std::ignore = _player.Run(GameStart());
}

Task<> EpisodeResume::GameStart() {
  try {
    co_await _player.Run(Decide());
  } catch (...) {
    // Lowered on failure as well, or no later StartGame would get past its first line.
    _gameStartRunning = false;
    throw;
  }
  _gameStartRunning = false;
}

// Takes the first case that fits: no manifest, no connection, finished story, end panel, saved
// chapter, chapter gone from the manifest, retries. True means that a chapter was started or an
// end panel shown; ResumeAttempt ends the pending state only on true.
Task<bool> EpisodeResume::Decide() {
  while (!LibraryBootPrep::IsReady() || _decisionHolds > 0) co_await RealSeconds(BOOT_POLL_MS / MS_PER_SECOND);
  const std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  UserDataManager* save = Save();
  ChapterProgress* progress = save ? save->GetStoryProgressOrNull(storyId) : nullptr;
  const float saved = progress ? progress->lastEpisode : 0.f;
  const LastUiState uiState = progress ? progress->lastUiState : LastUiState::InScene;

  // Without a manifest that lists chapters the resume point would be a guess; keep the save and wait instead.
  if (!co_await _player.Run(EnsureManifest(storyId))) {
    // ResumeChapter would answer 1 without a manifest; a saved 7 stays 7 here.
    const float target = saved >= 1 ? saved : 1.f;
    if (Reachability::IsReachable()) {
      Log::Warning(
          "[ZB_EpisodePlayer] The manifest of '{}' lists no chapters yet — keeping saved progress; retrying "
          "on a timer and when internet returns.",
          storyId);
    } else {
      Log::Warning("[ZB_EpisodePlayer] No internet at game start — saving resume target={}, waiting for connection.",
                   ShortestText(target));
    }
    EnterPendingResume(target, true);
    co_return false;
  }
  // Held as a shared pointer, because the loads awaited below can replace the router's manifest.
  std::shared_ptr<const MasterManifest> manifest = R2ManifestRouter::GetManifest(storyId);
  const float chapter = ResumeChapter(saved, manifest.get());
  if (!Reachability::IsReachable()) {
    Log::Warning("[ZB_EpisodePlayer] No internet at game start — saving resume target={}, waiting for connection.",
                 ShortestText(chapter));
    EnterPendingResume(chapter, true);
    co_return false;
  }

  // A finished story's marker is its total plus one. A listed branch interlude is no such marker, nor is a listed
  // chapter when the total is only the count of listed chapters; a whole chapter past a stated total is.
  const int total = manifest ? manifest->TotalChapters() : 0;
  // With a stated total of 10, a saved 11 is the marker, but a listed 10.5 is not. With no stated
  // total and chapters 1, 2 and 5 listed, the count is 3; a saved 5 lies beyond it but is listed,
  // so it is played.
  const bool listedChapter =
      manifest && manifest->Find(saved) && (!IsWhole(saved) || manifest->totalChaptersCount <= 0);
  if (total > 0 && saved > static_cast<float>(total) && !listedChapter) {
    const float last = HighestManifestChapter(manifest.get());
    // The marker itself is no chapter that could be loaded, so the player is set to the last real
    // one: 10 for a saved 11.
    _player._currentEpisode = last;
    if (!co_await _player.Run(RestoreEndPanel(last, true))) {
      Log::Warning("[ZB_EpisodePlayer] completed-resume: couldn't load last chapter {} — showing Coming Soon anyway.",
                   ShortestText(last));
      if (UIManager::HasInstance()) UIManager::Instance().ShowPanel<ComingSoonPanel>();
      // RestoreEndPanel gives up before it lifts the overlay, so this path has to do it.
      _player.EndLoadingOverlay();
    }
    co_return true;
  }
  if (uiState == LastUiState::OnEndPanel) {
    _player._currentEpisode = chapter;
    if (co_await _player.Run(RestoreEndPanel(chapter, false))) co_return true;
    Log::Warning("[ZB_EpisodePlayer] couldn't load chapter {} for EndPanel restore — falling through to scene resume.",
                 ShortestText(chapter));
  }

  if (co_await _player.Run(_player.TryLoadAndStart(chapter))) co_return true;

  // The load forgets the manifest and fetches it anew; the fresh one, when it came, tells whether the chapter is
  // listed.
  if (auto fresh = R2ManifestRouter::GetManifest(storyId)) manifest = std::move(fresh);
  if (manifest && !manifest->Find(chapter)) {
    const float first = FirstManifestChapter(manifest.get());
    const int listed = manifest->TotalChapters();
    // A finished story loses its progress as a whole for a replay; otherwise only the position
    // moves, to the first chapter's scene 0. Chapter 1 is left out because a marker, one past a
    // total of at least 1, is 2 or more.
    if (save && chapter != 1 && (save->IsStoryCompleted(storyId, listed) || (listed > 0 && chapter > listed))) {
      Log::Warning("[ZB_EpisodePlayer] Saved chapter {} is the completion marker — full replay reset.",
                   ShortestText(chapter));
      save->ResetStoryProgress(storyId);
    } else {
      Log::Warning("[ZB_EpisodePlayer] Chapter {} not in manifest — starting at first chapter {}.",
                   ShortestText(chapter), ShortestText(first));
      if (save) save->SaveProgress(first, 0);
    }
    co_return co_await _player.Run(_player.TryLoadAndStart(first));
  }
  for (int attempt = 0; attempt < LOAD_RETRIES && Reachability::IsReachable(); ++attempt) {
    // The wait comes before the load, since one has just failed. The loop ends early when the
    // connection goes.
    co_await RealSeconds(RETRY_DELAY_MS / MS_PER_SECOND);
    if (co_await _player.Run(_player.TryLoadAndStart(chapter))) co_return true;
  }
  Log::Warning(
      "[ZB_EpisodePlayer] Chapter {} still not loaded — keeping saved progress; retrying on a timer and "
      "when internet returns.",
      ShortestText(chapter));
  EnterPendingResume(chapter, true);
  co_return false;
}

// False means that nothing was shown, so the caller is free to try another way.
Task<bool> EpisodeResume::RestoreEndPanel(float chapter, bool storyFinished) {
  // Lives until the coroutine ends, so the suppression also covers the awaited load and ends when
  // that fails.
  SuppressedFetchingPanel suppressed;
  if (!co_await _player.Run(_player.EnsureChapterLoaded(chapter))) co_return false;
  const std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  _player._episode = RemoteEpisodeRegistry::GetOrNull(storyId, chapter);
  if (!storyFinished) {
    // The chapter ended on a scene that leads into another chapter: the end panel offers that one again.
    UserDataManager* save = Save();
    ChapterProgress* progress = save ? save->GetStoryProgressOrNull(storyId) : nullptr;
    // The scene index only has meaning within the saved chapter, so the chapters must match first.
    // With 12 scenes the indices 0 to 11 pass; 12 or -1 leaves no next chapter to restore.
    if (_player._episode && progress && progress->lastEpisode == chapter && progress->lastSceneIndex >= 0 &&
        progress->lastSceneIndex < static_cast<int32_t>(_player._episode->scenes.size())) {
      const StoryScene& last = _player._episode->scenes[progress->lastSceneIndex];
      // Done before the end panel goes up, so that the next chapter is already in place then.
      _player.RestorePendingNextChapter(last.nextChapterId, last.nextSceneId);
    }
  }
  ComingSoonPanel::ShowAppropriateEndPanel();
  // The rating prompt belongs to a chapter's end; a finished story relaunched is past it.
  if (!storyFinished) RateUsPanel::TryShowAtChapterEnd(chapter);
  // No video plays behind an end panel, so nothing else would lift the loading overlay off it.
  _player.EndLoadingOverlay();
  co_return true;
}

// The id is taken by value, so the coroutine has its own copy across its waits. One fetch comes at
// once and up to LOAD_RETRIES more follow, each after a delay; losing the connection ends the loop
// with false.
Task<bool> EpisodeResume::EnsureManifest(std::string storyId) {
  for (int attempt = 0; attempt <= LOAD_RETRIES; ++attempt) {
    if (HasChapters(R2ManifestRouter::GetManifest(storyId).get())) co_return true;
    if (!Reachability::IsReachable()) co_return false;
    if (attempt > 0) co_await RealSeconds(RETRY_DELAY_MS / MS_PER_SECOND);
    std::ignore = co_await _player.Run(R2ManifestRouter::EnsureLoadedAsync(storyId, false));
  }
  // The loop checks before it fetches, so the result of the last fetch is still to be looked at.
  co_return HasChapters(R2ManifestRouter::GetManifest(storyId).get());
}

// Can be called again while already pending, as a repeated decision does: the target is renewed,
// but no second panel or loop is started.
void EpisodeResume::EnterPendingResume(float chapter, bool decideAgain) {
  _player._currentEpisode = chapter;
  _pendingResumeAfterInternet = true;
  _pendingDecidesAgain = decideAgain;
  if (UIManager::HasInstance() && !UIManager::Instance().IsPanelActive<NoInternet>()) {
    UIManager::Instance().ShowPanel<NoInternet>();
  }
  if (auto* checker = InternetChecker::Instance()) checker->ForceCheckNow();
  if (!_pendingRetryRunning) std::ignore = _player.Run(RetryLoop());
}

Task<> EpisodeResume::RetryLoop() {
  const RunningFlag running(_pendingRetryRunning);
  while (_pendingResumeAfterInternet) {
    co_await RealSeconds(PENDING_RESUME_RETRY_MS / MS_PER_SECOND);
    // Checked again after the sleep, because another attempt may have succeeded in the meantime.
    if (_pendingResumeAfterInternet) co_await _player.Run(ResumeAttempt());
  }
}

Task<> EpisodeResume::ResumeAttempt() {
  // An attempt that comes while another is still loading is dropped, not queued.
  if (_resumeAttemptRunning || !_pendingResumeAfterInternet) co_return;
  const RunningFlag running(_resumeAttemptRunning);
  if (auto* checker = InternetChecker::Instance()) checker->ForceCheckNow();
  bool loaded = false;
  if (_pendingDecidesAgain) {
    // The whole decision again: it may have been left undecided for want of a manifest, and the save may point at
    // the end panel or a finished story.
    loaded = co_await _player.Run(Decide());
  } else {
    loaded = co_await _player.Run(_player.TryLoadAndStart(_player._currentEpisode));
  }
  if (loaded) {
    // Lowered only after a success, which lets the retry loop end at its next check.
    _pendingResumeAfterInternet = false;
    if (UIManager::HasInstance()) {
      if (auto* panel = UIManager::Instance().GetActivePanel<NoInternet>()) panel->CloseScreen();
    }
  }
}

}  // namespace lorimend
