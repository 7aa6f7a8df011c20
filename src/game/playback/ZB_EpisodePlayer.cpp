/*
 * Runs a chapter from loading to the end of its segments. TryLoadAndStart brings the chapter in,
 * StartEpisode chooses the scene, LoadScene gathers its beats and PlaySegment starts a segment,
 * either on a real video or on NoVideoClock, which moves the master time itself. Both routes
 * report through OnSegmentPlaying and OnSegmentEnded. Helpers for the clock, the gate, resuming
 * and scene flow share this object's state, so it is reset before a new scene is set up. Work that
 * waits carries a SegmentStart and checks IsCurrent before acting, which keeps late results of an
 * earlier segment away from the present one.
 */
#include "game/playback/ZB_EpisodePlayer.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/media/AudioSource.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/analytics/FirstLaunchTelemetry.h"
#include "game/audio/AudioManager.h"
#include "game/boot/BootLoadingProgress.h"
#include "game/boot/InternetChecker.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/RemoteAssetMap.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/media/R2MediaCache.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/hud/NextButton.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/FtuePanel.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/GamePause.h"
#include "game/state/save/UserDataManager.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/store/shop/ShopPanel.h"
#include "story/StoryCreatorData.h"
#include "story/StoryScene.h"

#include <algorithm>

namespace lorimend {
namespace {

// A segment that cannot measure its video still lasts this long on the no-video clock.
constexpr float MIN_NO_VIDEO_SECONDS = 0.1f;
// The no-video clock gives up this long after its segment's end, whatever holds it.
constexpr float NO_VIDEO_SAFETY_SECONDS = 60;

UserDataManager* Save() { return DependencyResolver::Resolve<UserDataManager>(); }

}  // namespace

ZB_EpisodePlayer::ZB_EpisodePlayer()
    : _resume(*this),
      _clock(*this),
      _stall(*this),
      _gate(*this),
      _sceneFlow(*this),
      _chapterEnd(*this),
      _hints(*this),
      _missions(*this) {}

ZB_EpisodePlayer::~ZB_EpisodePlayer() = default;

// ---- Lifecycle.

void ZB_EpisodePlayer::OnCreate() {
  DependencyResolver::Register(*this);
  _gate.Create();
  _missions.EnsureManager();
  if (UIManager::HasInstance()) UIManager::Instance().HideAllPanels();
}

// The helpers are switched on before the save is checked, so a chapter that starts straight from
// here finds them enabled.
void ZB_EpisodePlayer::OnEnable() {
  _enabledConnections.push_back(UserDataManager::GameStart.Connect([this] { _resume.StartGame(); }));
  _enabledConnections.push_back(InternetChecker::OnInternetRegained().Connect([this] {
    if (_resume.IsPending()) std::ignore = Run(_resume.ResumeAttempt());
  }));
  _chapterEnd.Enable();
  _gate.Enable();
  _missions.Enable();
  UserDataManager* save = Save();
  if (save && save->IsDataReady()) _resume.StartGame();
}

void ZB_EpisodePlayer::OnDisable() {
  _gate.Disable();
  _clock.FlushWithRounding();
  _enabledConnections.clear();
  _chapterEnd.Disable();
  _missions.Disable();
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->StopVoice();
}

void ZB_EpisodePlayer::Update() {
  // Unscaled time keeps the stall timer counting when scaled time is slowed or stopped, so a
  // frozen story is still reported.
  _stall.Tick(FrameTime::UnscaledTime());
  _hints.Update(FrameTime::UnscaledDelta());
  _clock.Update(FrameTime::Delta(), FrameTime::UnscaledDelta());
}

void ZB_EpisodePlayer::OnPause(bool paused) { _chapterEnd.OnApplicationPause(paused); }

// ---- Public face.

std::string ZB_EpisodePlayer::CurrentBeatDisplayText() const { return _hints.CurrentBeatDisplayText(); }

int ZB_EpisodePlayer::CurrentSceneIndex() const { return SceneIndexOf(_scene); }

std::string ZB_EpisodePlayer::CurrentSceneName() const { return _scene ? _scene->name : std::string(); }

void ZB_EpisodePlayer::BeginActiveStoryPlayback() { _resume.StartGame(); }

void ZB_EpisodePlayer::PlayEpisode(float number) { std::ignore = Run(PlayChapter(number, false)); }

// The target scene is stored first and picked up by StartEpisode once the chapter is loaded. A
// failed load does not clear it, so a later start still goes to the branch scene rather than to
// the saved one.
void ZB_EpisodePlayer::PlayEpisode(float number, std::string startSceneId) {
  _pendingBranchSceneId = std::move(startSceneId);
  _pendingBranchIgnoreResume = true;
  std::ignore = Run(PlayChapter(number, true));
}

Task<> ZB_EpisodePlayer::PlayChapter(float number, bool branchJump) {
  if (co_await Run(TryLoadAndStart(number))) co_return;
  // The chapter was asked for on purpose (paid at the chapter end, or picked in a branch): a dead screen would leave
  // the player nowhere, and a relaunch on the end panel would charge again. It waits for the network instead, and a
  // paid chapter becomes the saved resume point; the saved chapter itself keeps the scene it was left at.
  if (!branchJump) {
    if (UserDataManager* save = Save()) {
      const ChapterProgress* progress = save->GetStoryProgressOrNull(LibraryRouter::ActiveStoryIdOrEmpty());
      // With chapter 3 saved at scene 4, failing to load chapter 4 saves chapter 4, scene 0, while
      // failing to load chapter 3 leaves scene 4 in place.
      if (!progress || progress->lastEpisode != number) save->SaveProgress(number, 0);
      save->SaveLastUiState(static_cast<int32_t>(LastUiState::InScene));
    }
  }
  _resume.EnterPendingResume(number, false);
}

void ZB_EpisodePlayer::RestorePendingNextChapter(float chapterId, std::string sceneId) {
  // Zero is the value for no next chapter, the one StartEpisode sets, so it is not accepted as an
  // id to restore.
  if (chapterId <= 0) return;
  _pendingNextChapterScene = std::move(sceneId);
  _pendingNextChapterId = chapterId;
}

bool ZB_EpisodePlayer::DevAddMissionProgress(float delta) { return _missions.DevAddProgress(delta); }

void ZB_EpisodePlayer::ApplyAdvanceMode() { _gate.ApplyAdvanceMode(); }
void ZB_EpisodePlayer::FireAdvance() { _gate.FireAdvance(); }
void ZB_EpisodePlayer::OnChoicePicked(const StoryClip& choiceClip, const ChoiceOption& option) {
  _sceneFlow.OnChoicePicked(&choiceClip, option);
}
void ZB_EpisodePlayer::OnNextPressed() { _sceneFlow.OnNextPressed(); }
void ZB_EpisodePlayer::FastForwardCurrentBeat() { _gate.FastForwardCurrentBeat(); }
void ZB_EpisodePlayer::ResumeAutoPlayIfWaiting() { _gate.ResumeAutoPlayIfWaiting(); }
void ZB_EpisodePlayer::FlushActivePlayTime() { _clock.FlushWithRounding(); }
std::string ZB_EpisodePlayer::BuildStuckSnapshot() const { return _stall.Snapshot(); }
void ZB_EpisodePlayer::ShowHand() { _hints.ShowHand(); }
void ZB_EpisodePlayer::HideHand() { _hints.HideHand(); }
// A blocking first-time hint waits for its own control; settings would cover it.
void ZB_EpisodePlayer::OpenSettingPanel() {
  if (FtuePanel::BlockingVisible()) return;
  UIManager::Instance().ShowPanel<SettingPanel>();
}

void ZB_EpisodePlayer::OpenShop() { UIManager::Instance().ShowPanel<ShopPanel>(); }
void ZB_EpisodePlayer::OpenShopGems() { std::ignore = Run(ShopPanel::OpenAt(ShopPanel::DIAMONDS_POSITION)); }
void ZB_EpisodePlayer::OpenShopTickets() { std::ignore = Run(ShopPanel::OpenAt(ShopPanel::TICKETS_POSITION)); }

void ZB_EpisodePlayer::OpenDebugPanel() {
  if (developerPanelToggle && developerPanelToggle()) return;
  Log::Warning("[ZB_EpisodePlayer] No developer panel found in the scene.");
}

// ---- Loading a chapter.

Task<bool> ZB_EpisodePlayer::TryLoadAndStart(float chapter) {
  _currentEpisode = chapter;
  if (co_await Run(EnsureChapterLoaded(chapter))) {
    StartEpisode();
    co_return true;
  }
  HideFetchingPanel();
  co_return false;
}

Task<bool> ZB_EpisodePlayer::EnsureChapterLoaded(float chapter) {
  const std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  if (RemoteEpisodeRegistry::IsRegistered(storyId, chapter)) co_return true;
  // Whatever an earlier attempt left of this chapter goes, the manifest included, so the load starts clean.
  if (videoController) videoController->ResetAll();
  R2ManifestRouter::Reset(storyId);
  RemoteEpisodeRegistry::Unregister(storyId, chapter);
  ActorPortraitCatalog::ClearChapter(storyId, chapter);
  StoryGameSDK::Media().InvalidateChapterImages(storyId, chapter);
  if (R2MediaCache* cache = R2MediaCache::Instance()) cache->WipeChapter(storyId, chapter);
  if (!co_await Run(StoryGameSDK::Chapters().LoadAsync(storyId, chapter))) {
    Log::Error("[ZB_EpisodePlayer] Chapter {} failed to load.", ShortestText(chapter));
    co_return false;
  }
  co_return true;
}

// ---- Chapter start.

void ZB_EpisodePlayer::StartEpisode() {
  _episodeEnded = false;
  _pendingNextChapterId = 0;
  _pendingNextChapterScene.clear();
  // This may release the previous chapter, into which _scene, _activeSegment and _clips still
  // point, so none of them may be followed until they are replaced.
  _episode = RemoteEpisodeRegistry::GetOrNull(LibraryRouter::ActiveStoryIdOrEmpty(), _currentEpisode);
  const std::string chapter = ShortestText(_currentEpisode);
  const auto count = _episode ? static_cast<int>(_episode->scenes.size()) : 0;
  if (count == 0) {
    if (_episode) Log::Error("[ZB_EpisodePlayer] Chapter {} has no scenes — cannot start.", chapter);
    // The scene, segment and beats in hand belong to the chapter replaced above, which may be gone by now.
    StopAllRuntimeState();
    _scene = nullptr;
    _activeSegment = nullptr;
    _clips.clear();
    HideFetchingPanel();
    return;
  }
  if (variableSystem) variableSystem->Initialise(*_episode);
  _missions.ChapterStarted();
  if (messageSpawner) messageSpawner->Clear();
  if (choiceHandler) choiceHandler->HardClear();
  if (videoController) videoController->ClearOnEnded();
  _gate.SetHiddenForChoice(false);

  int index = 0;
  UserDataManager* save = Save();
  // A branch jump takes precedence over the save and is used up here. A scene id that is empty or
  // not in the chapter leaves index at 0.
  if (_pendingBranchIgnoreResume) {
    const std::string target = _pendingBranchSceneId.value_or("");
    if (!target.empty()) {
      auto found = std::ranges::find(_episode->scenes, target, &StoryScene::id);
      if (found != _episode->scenes.end()) index = static_cast<int>(found - _episode->scenes.begin());
    }
    _pendingBranchSceneId.reset();
    _pendingBranchIgnoreResume = false;
  } else if (ChapterProgress* progress =
                 save ? save->GetStoryProgressOrNull(LibraryRouter::ActiveStoryIdOrEmpty()) : nullptr;
             progress && progress->lastEpisode == _currentEpisode) {
    // Saved progress counts just for the chapter it was made in. A chapter that shrank from 13
    // scenes to 9 with 12 saved resumes at 8, and the corrected index is written back; a negative
    // one becomes 0.
    const int saved = progress->lastSceneIndex;
    if (saved >= count) {
      index = count - 1;
      Log::Warning("[ZB_EpisodePlayer] Saved scene {} past end of ch{} (now {} scenes) — clamping to last scene {}.",
                   saved, chapter, count, index);
      save->SaveProgress(_currentEpisode, index);
    } else if (saved < 0) {
      Log::Warning("[ZB_EpisodePlayer] Saved scene {} invalid for ch{} — resetting to scene 0.", saved, chapter);
      save->SaveProgress(_currentEpisode, 0);
    } else {
      index = saved;
    }
  }

  // Index 0 counts as a fresh start even when it came from the save, so play time begins again;
  // entering at scene 3 keeps the time gathered so far.
  const bool freshStart = index == 0;
  if (freshStart) _clock.ResetPlayTime();
  AnalyticsLocal::ChapterStart(_currentEpisode, freshStart);
  AnalyticsLocal::ForkChapterStart(_currentEpisode);
  if (save) save->SaveLastUiState(static_cast<int32_t>(LastUiState::InScene));
  // Shown before LoadScene, which may hide it again at once when the first segment waits for a
  // tap; in the reverse order it would cover that segment's still.
  ShowFetchingPanel();
  LoadScene(_episode->scenes[index]);
  OnEpisodeStarted.Emit(_currentEpisode);
}

// ---- Scenes.

int ZB_EpisodePlayer::SceneIndexOf(const StoryScene* scene) const {
  if (!_episode || !scene) return -1;
  for (size_t i = 0; i < _episode->scenes.size(); ++i) {
    if (&_episode->scenes[i] == scene) return static_cast<int>(i);
  }
  return -1;
}

void ZB_EpisodePlayer::ClearLiveChoice() {
  // A choice left on screen would keep its buttons live over the new scene, and a pick would apply an option of a
  // scene no longer played. Only the choice goes: the chat it sits in, earlier kept picks included, is the reader's
  // history and stays. A pick already made has shown its controls again, so its kept button stays too.
  if (!_gate.IsHiddenForChoice()) return;
  if (choiceHandler) choiceHandler->Withdraw();
  _gate.SetHiddenForChoice(false);
}

// Clears first and builds second: the live choice, running tasks and the old video go before
// _scene changes. The scene must be one stored in _episode, because _scene and _clips keep
// pointers into it rather than copies.
void ZB_EpisodePlayer::LoadScene(const StoryScene& scene) {
  ClearLiveChoice();
  StopAllRuntimeState();
  _scene = &scene;
  ApplySceneMusic(scene);
  _clips.clear();
  _masterTime = 0;
  _clock.OnSceneEntered();

  const int sceneIndex = SceneIndexOf(&scene);
  const StoryClip* choice = nullptr;
  for (const VideoSegment& segment : scene.segments) {
    auto found = std::ranges::find(segment.clips, ContentType::Choice, &StoryClip::contentType);
    if (found != segment.clips.end()) {
      choice = &*found;
      break;
    }
  }
  const std::string choiceId = choice ? choice->id : std::string();
  // The position of the scene's first choice among all choices of the chapter, counted from 1,
  // with 0 for none. If scene one holds two choices and scene two none, the first choice of scene
  // three gets 3.
  int choiceSet = 0;
  if (_episode && !choiceId.empty()) {
    int ordinal = 0;
    for (const StoryScene& each : _episode->scenes) {
      for (const VideoSegment& segment : each.segments) {
        for (const StoryClip& clip : segment.clips) {
          if (clip.contentType != ContentType::Choice) continue;
          ++ordinal;
          if (choiceSet == 0 && clip.id == choiceId) choiceSet = ordinal;
        }
      }
    }
  }
  int nextIndex = -1;
  std::string nextName;
  if (_episode && !scene.nextSceneId.empty()) {
    auto found = std::ranges::find(_episode->scenes, scene.nextSceneId, &StoryScene::id);
    if (found != _episode->scenes.end()) {
      nextIndex = static_cast<int>(found - _episode->scenes.begin());
      nextName = found->name;
    }
  }
  AnalyticsLocal::SceneStart(_currentEpisode, sceneIndex, choice != nullptr, nextIndex, scene.name, nextName, choiceId,
                             choiceSet);
  // Saved on entry, so a relaunch returns to the start of this scene; a scene outside the loaded
  // chapter has index -1 and is not saved.
  if (UserDataManager* save = Save(); save && _episode && sceneIndex >= 0)
    save->SaveProgress(_currentEpisode, sceneIndex);

  for (const VideoSegment& segment : scene.segments) {
    for (const StoryClip& clip : segment.clips) _clips.push_back({&clip, clip.contentType, &segment});
  }

  _apIdx = 0;
  _apRunning = _apPaused = false;
  _segmentStarting = false;
  _clock.DisarmDeferredPause();
  // Read from the pause state instead of being set to false, so a scene loaded behind an open
  // panel stays held.
  _gamePaused = GamePause::IsPaused();
  _grpNext = nullptr;
  _deferredEndCb = nullptr;
  _deferredEndSeg = nullptr;
  if (nextButton) nextButton->Hide();
  _gate.ShowControls();

  // A scene whose first segment starts at 1.5 s may have none at time 0; the front one is then
  // used, and the master time begins at its start.
  const VideoSegment* first = scene.GetSegmentAtTime(0);
  if (!first && !scene.segments.empty()) first = &scene.segments.front();
  if (!first) {
    _masterTime = 0;
    if (_clips.empty()) {
      _sceneFlow.GoToNextScene();
      return;
    }
    HideFetchingPanel();
    EndLoadingOverlay();
    _clock.StepMode();
    return;
  }
  _masterTime = first->start;
  PlaySegment(*first);
}

// Brings play to a standstill without choosing what comes next: the callers set _scene, _clips and
// the active segment themselves. Stopping _sceneRoutines also ends a download wait, a still or a
// no-video clock that was running for the old segment.
void ZB_EpisodePlayer::StopAllRuntimeState() {
  _apRunning = _apPaused = false;
  _segmentStarting = false;
  _clock.DisarmDeferredPause();
  _gamePaused = GamePause::IsPaused();
  _grpNext = nullptr;
  _stepIdx = 0;
  _currentBeatClip = nullptr;
  _gate.DropPendingAdvance();
  _deferredEndCb = nullptr;
  _deferredEndSeg = nullptr;
  _gate.SetContinueVisible(false);
  if (sfxSource) sfxSource->Stop();
  _sceneRoutines.StopTasks();
  if (videoController) {
    videoController->ClearOnEnded();
    videoController->Pause();
  }
}

void ZB_EpisodePlayer::ApplySceneMusic(const StoryScene& scene) {
  auto* audio = DependencyResolver::Resolve<AudioManager>();
  if (!_episode || !audio) return;
  std::string file = _episode->backgroundMusicFile;
  float volume = _episode->backgroundMusicVolume;
  float trimStart = _episode->backgroundMusicTrimStart;
  float trimEnd = _episode->backgroundMusicTrimEnd;
  std::shared_ptr<AudioClip> clip = _episode->backgroundMusic;
  // A scene entry replaces the chapter's music as a whole. Its clip is taken even when null, since
  // keeping the chapter's clip would play the wrong track in place of the entry's file.
  if (const SceneBgmEntry* entry = _episode->ResolveSceneBgm(scene.id)) {
    file = entry->fileName;
    volume = entry->volume;
    trimStart = entry->trimStart;
    trimEnd = entry->trimEnd;
    clip = entry->clip;
  }
  // A chapter read from this machine carries its music; nothing is fetched for it.
  if (clip) {
    audio->PlayChapterMusic(clip, volume, trimStart, trimEnd);
    return;
  }
  // Run on the audio manager instead of _sceneRoutines, so the StopTasks of the next scene change
  // does not cut the fetch off.
  std::ignore = audio->Run(audio->PlayChapterMusic(LibraryRouter::ActiveStoryIdOrEmpty(), _currentEpisode, file, volume,
                                                   trimStart, trimEnd));
}

// ---- Segments.

float ZB_EpisodePlayer::MasterTimeClamp(const VideoSegment& segment) const {
  // A segment that starts at 10 and lasts 4 ends a little under 14. If it loops and has a beat at
  // 13 lasting 3, the end moves to a little over 16, so that the beat can finish. A zero or
  // negative duration gives the start itself.
  const float end = segment.start + std::max(segment.dur, 0.f) - MasterTimeClampEpsilon;
  if (segment.isLoop) {
    float latest = end;
    for (const ClipPlaybackData& entry : _clips) {
      if (entry.segment == &segment) latest = std::max(latest, entry.clip->start + std::max(entry.clip->dur, 0.f));
    }
    if (end < latest) return std::max(segment.start, latest + MasterTimeClampEpsilon);
  }
  return std::max(end, segment.start);
}

bool ZB_EpisodePlayer::IsCurrent(const SegmentStart& start) const {
  // The serial tells two starts of the same segment apart, where the pointer would match; the
  // pointer catches a segment that was set to null without a new serial, as StartEpisode does for
  // a chapter with no scenes.
  return start.serial == _segmentSerial && start.segment == _activeSegment;
}

void ZB_EpisodePlayer::PlaySegment(const VideoSegment& segment) {
  _activeSegment = &segment;
  _isFadingOut = false;
  _deferredEndCb = nullptr;
  _deferredEndSeg = nullptr;
  _segmentStarting = true;
  _clock.SkipBeatsOfEarlierSegments(segment);
  if (segment.clearMsg) {
    if (messageSpawner) messageSpawner->Clear();
    if (choiceHandler) choiceHandler->HardClear();
  }

  // Raising the serial makes every earlier start stale at once, so their downloads, callbacks and
  // clocks drop out at their next IsCurrent test.
  SegmentStart start{.segment = &segment, .serial = ++_segmentSerial};
  // Looping holds the picture while beats remain. A loop segment with none left plays through
  // once, since there would be nothing for the loop to wait for.
  start.loop = segment.isLoop && _clock.HasPendingBeats(&segment);
  if (start.loop && segment.ShouldUseHoldWindow()) {
    start.loopTrimIn = segment.GetEffectiveHoldWindowStart();
    start.loopTrimOut = segment.GetEffectiveHoldWindowEnd();
  }
  if (segment.videoAutoStart) {
    StartSegmentVideo(start);
    return;
  }
  // The story is held until the tap, and OnSegmentPlaying lowers the flag again. The loading
  // panels go now, because the player has to see the screen to act on it.
  _apPaused = true;
  HideFetchingPanel();
  EndLoadingOverlay();
  // The player decides to start what they can already see.
  _segmentStill = _sceneRoutines.Run(ShowSegmentStill(start));
  _gate.RequestAdvance(AdvanceKind::StartSegment, [this, start] {
    // A still that arrives late would otherwise be drawn over the video just started.
    _segmentStill.Stop();
    _sceneFlow.ScrollOnAdvance();
    StartSegmentVideo(start);
  });
}

// A local clip can be shown at once; a remote one is fetched through the cache first. By the time
// it arrives the player may have moved on, so the start and the controller are checked again
// before drawing.
Task<> ZB_EpisodePlayer::ShowSegmentStill(SegmentStart start) {
  if (!videoController) co_return;
  const VideoSegment& segment = *start.segment;
  std::optional<SegmentRef> remote = RemoteAssetMap::Get(&segment);
  if (!remote || remote->videoFileName.empty()) {
    videoController->ShowStill(segment.videoClip, segment.vidIn);
    co_return;
  }
  R2MediaCache* cache = R2MediaCache::Instance();
  if (!cache) co_return;
  std::optional<std::string> url =
      co_await _sceneRoutines.Run(cache->RequestVideo(remote->storyId, remote->chapterId, remote->videoFileName));
  if (url && IsCurrent(start) && videoController) videoController->ShowStill(*url, segment.vidIn);
}

// Chooses the source in order: a named remote file, then the local clip, then the no-video clock
// when there is no clip or no controller. A missing picture therefore does not stop the beats.
void ZB_EpisodePlayer::StartSegmentVideo(SegmentStart start) {
  if (!IsCurrent(start)) return;
  const VideoSegment& segment = *start.segment;
  std::optional<SegmentRef> remote = RemoteAssetMap::Get(&segment);
  if (remote && !remote->videoFileName.empty()) {
    std::ignore = _sceneRoutines.Run(CloudSegment(start, remote->storyId, remote->chapterId, remote->videoFileName));
    return;
  }
  if (!segment.videoClip) {
    Log::Error("[ZB_EpisodePlayer] local segment '{}' has no video clip — continuing with no-video fallback.",
               segment.name);
    StartNoVideoClock(start);
    return;
  }
  if (!videoController) {
    StartNoVideoClock(start);
    return;
  }
  ZB_VideoController::PlayOptions options = PlayOptionsFor(start);
  options.onFailed = [this, start](const std::string& reason) {
    if (!IsCurrent(start)) return;
    Log::Error(
        "[ZB_EpisodePlayer] local video playback failed for segment '{}': {} — continuing with no-video fallback.",
        start.segment->name, reason);
    StartNoVideoClock(start);
  };
  const ZB_VideoController::StartToken token = videoController->Play(segment.videoClip, std::move(options));
  // The token ties the end callback to this very start, and the lambda's own copy of start lets
  // OnSegmentEnded reject it if another segment has taken over.
  videoController->SetOnEnded(token, [this, start] { OnSegmentEnded(start); });
}

// Leaves onFailed to the local and remote routes, which log different messages. The loop flag
// comes from the start, not from the segment, since PlaySegment may have found that nothing is
// left to loop for.
VideoPlayOptions ZB_EpisodePlayer::PlayOptionsFor(const SegmentStart& start) {
  const VideoSegment& segment = *start.segment;
  ZB_VideoController::PlayOptions options;
  options.onPlaying = [this, start] { OnSegmentPlaying(start); };
  options.fade = segment.fadeIn && segment.fadeInDur > 0;
  options.customFadeDur = segment.fadeInDur;
  options.trimIn = segment.vidIn;
  options.trimOut = segment.vidOut;
  options.loop = start.loop;
  options.mute = segment.audioMute;
  options.playbackSpeed = segment.playbackSpeed;
  options.loopTrimIn = start.loopTrimIn;
  options.loopTrimOut = start.loopTrimOut;
  return options;
}

Task<> ZB_EpisodePlayer::CloudSegment(SegmentStart start, std::string storyId, float chapterId,
                                      std::string videoFileName) {
  R2MediaCache* cache = R2MediaCache::Instance();
  if (!cache) {
    // Without the cache the beats still play, on the clock that stands in for the video.
    Log::Error("[ZB_EpisodePlayer] R2MediaCache.Instance null — make sure the singleton exists in the scene.");
    co_await _sceneRoutines.Run(NoVideoClock(start));
    co_return;
  }
  std::optional<std::string> url = co_await _sceneRoutines.Run(cache->RequestVideo(storyId, chapterId, videoFileName));
  // Tested before the download result: for a segment that is no longer current a failure is of no
  // interest, and playing the file would replace the new segment's video.
  if (!IsCurrent(start)) {
    Log::Warning(
        "[ZB_EpisodePlayer] '{}' arrived after its segment changed during the download — the stale start is "
        "abandoned.",
        videoFileName);
    co_return;
  }
  const std::string chapter = ShortestText(chapterId);
  if (!url) {
    Log::Error(
        "[ZB_EpisodePlayer] cloud video failed to download: {} (chapter {}) — playing clips WITHOUT video so the "
        "scene's narration/dialogue is not lost.",
        videoFileName, chapter);
    co_await _sceneRoutines.Run(NoVideoClock(start));
    co_return;
  }
  if (!videoController) {
    co_await _sceneRoutines.Run(NoVideoClock(start));
    co_return;
  }
  ZB_VideoController::PlayOptions options = PlayOptionsFor(start);
  options.onFailed = [this, start, videoFileName, chapter](const std::string& reason) {
    if (!IsCurrent(start)) return;
    Log::Error(
        "[ZB_EpisodePlayer] cloud video playback failed for {} (chapter {}): {} — continuing with no-video "
        "fallback.",
        videoFileName, chapter, reason);
    StartNoVideoClock(start);
  };
  const ZB_VideoController::StartToken token = videoController->Play(*url, std::move(options));
  videoController->SetOnEnded(token, [this, start] { OnSegmentEnded(start); });
}

void ZB_EpisodePlayer::StartNoVideoClock(SegmentStart start) { std::ignore = _sceneRoutines.Run(NoVideoClock(start)); }

// Stands in for a video by moving the master time with frame time, so beats still have a clock to
// follow. It calls the same start and end handlers as a real video, and either pause flag holds it
// at its place.
Task<> ZB_EpisodePlayer::NoVideoClock(SegmentStart start) {
  const VideoSegment& segment = *start.segment;
  OnSegmentPlaying(start);
  float t = segment.start;
  // The time the clock has really run, which a loop never winds back: the safety end is measured on it.
  float ran = segment.start;
  const float endTime = MasterTimeClamp(segment);
  // Loop trims are in video time and are shifted onto the master timeline by the video's in point.
  // With a segment start of 20, vidIn 3 and a window of 5 to 9, the loop runs from 22 to 26.
  // Without a window of positive length the loop ends at endTime.
  const float v = std::max(segment.vidIn, 0.f);
  const float loopStart = segment.start + std::max(start.loopTrimIn - v, 0.f);
  float loopEnd = start.loopTrimIn < start.loopTrimOut ? segment.start + std::max(start.loopTrimOut - v, 0.f) : endTime;
  if (loopStart >= loopEnd) loopEnd = loopStart + MIN_NO_VIDEO_SECONDS;
  const float firstPassEnd = segment.start + std::max(segment.GetTrimmedDuration(), MIN_NO_VIDEO_SECONDS);
  // Measured against ran, which stands still during a pause, so time spent in a panel does not use
  // up the 60 seconds.
  const float safetyEnd = endTime + NO_VIDEO_SAFETY_SECONDS;
  bool firstPassDone = false;
  while (IsCurrent(start)) {
    if (!_apPaused && !_gamePaused) {
      t += FrameTime::Delta();
      ran += FrameTime::Delta();
      _masterTime = t;
    }
    if (start.loop) {
      // Remembered in a flag because winding back undoes the test: with a first pass ending at 30
      // and a loop of 22 to 26, t plays on to 30, returns to 22 and from then on turns back at 26.
      if (t >= firstPassEnd) firstPassDone = true;
      // Once no beat is pending the loop ends where it stands, even inside the first pass.
      if (!_clock.HasPendingBeats(&segment) || ran >= safetyEnd) break;
      if (firstPassDone && t >= loopEnd) {
        t = loopStart;
        _masterTime = t;
      }
    } else if (t >= endTime || ran >= safetyEnd) {
      break;
    }
    co_await NextFrame();
  }
  if (IsCurrent(start)) OnSegmentEnded(start);
}

void ZB_EpisodePlayer::OnSegmentPlaying(const SegmentStart& start) {
  // A stale start must not release the beats of the new segment. Both a playing video and the
  // no-video clock come through here, so the flags change and the notices go out in either case.
  if (!IsCurrent(start)) return;
  _apRunning = true;
  _apPaused = false;
  _segmentStarting = false;
  // A video that comes up while a panel holds the game waits with the rest of the story.
  if (_gamePaused && videoController) videoController->Pause();
  OnVideoPlaying.Emit(_currentEpisode);
  FirstLaunchTelemetry::VideoPlaying(_currentEpisode);
}

void ZB_EpisodePlayer::OnSegmentEnded(const SegmentStart& start) {
  if (!IsCurrent(start)) return;
  // The callback leads back into this method, so an end that the clock keeps for later is tested
  // once more and dropped if another segment has begun.
  _clock.OnVideoEnded(start.segment, [this, start] { OnSegmentEnded(start); });
}

// ---- Panels.

void ZB_EpisodePlayer::ShowFetchingPanel() {
  if (StoryGameSDK::Chapters().SuppressFetchingPanel()) return;
  if (auto* panel = DependencyResolver::Resolve<FetchingPanel>()) panel->Show();
}

// Hiding does not ask about suppression, so a panel that was shown before suppression began can
// still be taken down.
void ZB_EpisodePlayer::HideFetchingPanel() {
  if (auto* panel = DependencyResolver::Resolve<FetchingPanel>()) panel->Hide();
}

void ZB_EpisodePlayer::EndLoadingOverlay() {
  if (BootLoadingProgress* overlay = BootLoadingProgress::Instance()) overlay->StoryShownWithoutVideo();
}

}  // namespace lorimend
