/*
 * Turns a saved chapter and the story's manifest into one loaded chapter, or into a waiting state
 * that keeps trying. OnEnable leads to StartGame, which runs Decide under a guard; Decide makes
 * sure of a manifest, picks the chapter and hands it to TryLoad, whose success emits
 * ChapterLoaded. When either step fails, EnterPendingResume raises _pendingResumeAfterInternet,
 * and from then on the retry timer and the regained-internet signal both go through ResumeAttempt
 * until a load clears the flag. The chapter object is stored before the signal goes out, so
 * listeners can read it through Chapter().
 */
#include "game/playback/EpisodeStartDecision.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/platform/Reachability.h"
#include "engine/scene/Node.h"
#include "game/boot/InternetChecker.h"
#include "game/boot/LibraryBootPrep.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/MasterManifest.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/media/R2MediaCache.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"
#include "game/state/save/UserDataManager.h"

#include <cmath>
#include <limits>

namespace lorimend {
namespace {

constexpr double MS_PER_SECOND = 1000;

bool IsWhole(float chapter) { return std::floor(chapter) == chapter; }

// Counts whole-numbered rows alone: a manifest that lists just 2.5 is treated as having no
// chapters, because FirstManifestChapter would find nothing in it to start from.
bool HasChapters(const MasterManifest* manifest) {
  if (!manifest) return false;
  for (const auto& row : manifest->chapters) {
    if (row && IsWhole(row->chapterId)) return true;
  }
  return false;
}

}  // namespace

float EpisodeStartDecision::FirstManifestChapter(const MasterManifest* manifest) {
  // The largest float stands for nothing found. Rows 2.5, 3 and 2 give 2: the fraction is skipped
  // and the order does not matter; with no whole row the result is 1.
  float first = std::numeric_limits<float>::max();
  if (manifest) {
    for (const auto& row : manifest->chapters) {
      if (row && IsWhole(row->chapterId) && row->chapterId < first) first = row->chapterId;
    }
  }
  return first == std::numeric_limits<float>::max() ? 1.f : first;
}

float EpisodeStartDecision::ResumeChapter(float savedChapter, const MasterManifest* manifest) {
  // A saved value of 0, meaning no progress, fails the first test and falls through to the first
  // chapter. A fractional save such as 4.5 is kept when the manifest lists it, although
  // FirstManifestChapter would never pick it.
  if (savedChapter >= 1 && manifest && manifest->Find(savedChapter)) return savedChapter;
  return FirstManifestChapter(manifest);
}

std::string EpisodeStartDecision::ActiveStoryId() { return LibraryRouter::ActiveStoryId().value_or(""); }

void EpisodeStartDecision::OnCreate() { DependencyResolver::Register(*this); }

void EpisodeStartDecision::OnEnable() {
  UserDataManager::GameStart.Connect(*this, [this] { StartGame(); });
  InternetChecker::OnInternetRegained().Connect(*this, [this] {
    if (_pendingResumeAfterInternet) std::ignore = Run(ResumeAttempt());
  });
  // The save data may have been ready before this component began to listen, so its state is
  // checked here as well. If the signal also arrives while a decision runs, the guard in StartGame
  // drops the second call.
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  if (save && save->IsDataReady()) StartGame();
}

void EpisodeStartDecision::StartGame() {
  if (_gameStartRunning) return;
  _gameStartRunning = true;
  std::ignore = Run(GameStart());
}

Task<> EpisodeStartDecision::GameStart() {
  try {
    co_await Run(Decide());
  } catch (...) {
    // The guard has to come down on a throw too, or StartGame would return early for the rest of
    // this component's life.
    _gameStartRunning = false;
    throw;
  }
  _gameStartRunning = false;
}

Task<> EpisodeStartDecision::Decide() {
  while (!LibraryBootPrep::IsReady()) co_await RealSeconds(BOOT_POLL_MS / MS_PER_SECOND);
  const std::string storyId = ActiveStoryId();
  auto* save = DependencyResolver::Resolve<UserDataManager>();
  ChapterProgress* progress = save ? save->GetStoryProgressOrNull(storyId) : nullptr;
  const float saved = progress ? progress->lastEpisode : 0.f;

  // Without a manifest that lists chapters the resume point would be a guess; keep the save and wait instead.
  if (!co_await Run(EnsureManifest(storyId))) {
    if (Reachability::IsReachable()) {
      Log::Warning(
          "[ZB_EpisodePlayer] The manifest of '{}' lists no chapters yet — keeping saved progress; retrying "
          "on a timer and when internet returns.",
          storyId);
    } else {
      Log::Warning("[ZB_EpisodePlayer] No internet at game start — saving resume target={}, waiting for connection.",
                   ShortestText(saved >= 1 ? saved : 1.f));
    }
    EnterPendingResume(saved >= 1 ? saved : 1.f);
    co_return;
  }
  // Held for the rest of the decision, because a failed TryLoad has reset the router's manifest by
  // the time the checks below need it.
  std::shared_ptr<const MasterManifest> manifest = R2ManifestRouter::GetManifest(storyId);
  const float chapter = ResumeChapter(saved, manifest.get());
  if (!Reachability::IsReachable()) {
    Log::Warning("[ZB_EpisodePlayer] No internet at game start — saving resume target={}, waiting for connection.",
                 ShortestText(chapter));
    EnterPendingResume(chapter);
    co_return;
  }
  if (co_await Run(TryLoad(chapter))) co_return;

  if (manifest && !manifest->Find(chapter)) {
    const float first = FirstManifestChapter(manifest.get());
    const int total = manifest->TotalChapters();
    if (save && chapter != 1 && (save->IsStoryCompleted(storyId, total) || (total > 0 && chapter > total))) {
      Log::Warning("[ZB_EpisodePlayer] Saved chapter {} is the completion marker — full replay reset.",
                   ShortestText(chapter));
      save->ResetStoryProgress(storyId);
    } else {
      Log::Warning("[ZB_EpisodePlayer] Chapter {} not in manifest — starting at first chapter {}.",
                   ShortestText(chapter), ShortestText(first));
      if (save) save->SaveProgress(first, 0);
    }
    if (co_await Run(TryLoad(first))) co_return;
  }
  for (int attempt = 0; attempt < LOAD_RETRIES && Reachability::IsReachable(); ++attempt) {
    co_await RealSeconds(RETRY_DELAY_MS / MS_PER_SECOND);
    if (co_await Run(TryLoad(chapter))) co_return;
  }
  Log::Warning(
      "[ZB_EpisodePlayer] Chapter {} still not loaded — keeping saved progress; retrying on a timer and "
      "when internet returns.",
      ShortestText(chapter));
  EnterPendingResume(chapter);
}

// Makes up to four fetches, the first at once and the others after 0.7 s each, about 2.1 s of
// waiting in total. The fetch's own result is ignored; what counts is whether the router then
// holds a manifest with whole chapters.
Task<bool> EpisodeStartDecision::EnsureManifest(std::string storyId) {
  for (int attempt = 0; attempt <= LOAD_RETRIES; ++attempt) {
    if (HasChapters(R2ManifestRouter::GetManifest(storyId).get())) co_return true;
    if (!Reachability::IsReachable()) co_return false;
    if (attempt > 0) co_await RealSeconds(RETRY_DELAY_MS / MS_PER_SECOND);
    std::ignore = co_await Run(R2ManifestRouter::EnsureLoadedAsync(storyId, false));
  }
  // The loop tests before it fetches, so the result of the last fetch is judged here.
  co_return HasChapters(R2ManifestRouter::GetManifest(storyId).get());
}

Task<bool> EpisodeStartDecision::TryLoad(float chapter) {
  _currentEpisode = chapter;
  if (co_await Run(EnsureChapterLoaded(chapter))) {
    ChapterLoaded.Emit(chapter);
    co_return true;
  }
  if (FetchingPanel* panel = DependencyResolver::Resolve<FetchingPanel>()) panel->Hide();
  co_return false;
}

Task<bool> EpisodeStartDecision::EnsureChapterLoaded(float chapter) {
  const std::string storyId = ActiveStoryId();
  // A chapter already registered is used as it is; the clean-up below would throw its data away
  // and force a new load.
  _episode = RemoteEpisodeRegistry::GetOrNull(storyId, chapter);
  if (_episode) co_return true;
  // Whatever an earlier attempt left of this chapter goes, the manifest included, so the load starts clean.
  R2ManifestRouter::Reset(storyId);
  RemoteEpisodeRegistry::Unregister(storyId, chapter);
  ActorPortraitCatalog::ClearChapter(storyId, chapter);
  if (R2MediaCache* cache = R2MediaCache::Instance()) cache->WipeChapter(storyId, chapter);
  if (!co_await Run(StoryGameSDK::Chapters().LoadAsync(storyId, chapter))) {
    Log::Error("[ZB_EpisodePlayer] Chapter {} failed to load.", ShortestText(chapter));
    co_return false;
  }
  _episode = RemoteEpisodeRegistry::GetOrNull(storyId, chapter);
  if (!_episode) Log::Error("[ZB_EpisodePlayer] Chapter {} loaded but was not registered.", ShortestText(chapter));
  co_return _episode != nullptr;
}

void EpisodeStartDecision::EnterPendingResume(float chapter) {
  _currentEpisode = chapter;
  _pendingResumeAfterInternet = true;
  if (UIManager::HasInstance() && !UIManager::Instance().IsPanelActive<NoInternet>()) {
    UIManager::Instance().ShowPanel<NoInternet>();
  }
  if (auto* checker = InternetChecker::Instance()) checker->ForceCheckNow();
  // One timer is enough however often this state is entered, since the loop runs until the flag
  // drops.
  if (!_pendingRetryRunning) std::ignore = Run(RetryLoop());
}

Task<> EpisodeStartDecision::RetryLoop() {
  _pendingRetryRunning = true;
  while (_pendingResumeAfterInternet) {
    co_await RealSeconds(PENDING_RESUME_RETRY_MS / MS_PER_SECOND);
    // The flag can fall during the wait, when the internet signal has already brought the chapter
    // in.
    if (_pendingResumeAfterInternet) co_await Run(ResumeAttempt());
  }
  _pendingRetryRunning = false;
}

Task<> EpisodeStartDecision::ResumeAttempt() {
  // The timer and the internet signal can overlap; without this guard two attempts would wipe and
  // load the same chapter at once.
  if (_resumeAttemptRunning || !_pendingResumeAfterInternet) co_return;
  _resumeAttemptRunning = true;
  if (auto* checker = InternetChecker::Instance()) checker->ForceCheckNow();
  bool loaded = false;
  const std::string storyId = ActiveStoryId();
  if (co_await Run(EnsureManifest(storyId))) {
    // Chosen again from the save, which the start decision may have left undecided for want of a manifest.
    auto* save = DependencyResolver::Resolve<UserDataManager>();
    ChapterProgress* progress = save ? save->GetStoryProgressOrNull(storyId) : nullptr;
    float chapter = ResumeChapter(progress ? progress->lastEpisode : 0.f, R2ManifestRouter::GetManifest(storyId).get());
    loaded = co_await Run(TryLoad(chapter));
  }
  if (loaded) {
    // Lowering the flag ends RetryLoop at its next test; a failed attempt leaves it up, and the
    // panel open, for the next round.
    _pendingResumeAfterInternet = false;
    if (UIManager::HasInstance()) {
      if (auto* panel = UIManager::Instance().GetActivePanel<NoInternet>()) panel->CloseScreen();
    }
  }
  _resumeAttemptRunning = false;
}

}  // namespace lorimend
