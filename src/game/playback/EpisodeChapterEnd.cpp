/*
 * Turns the end of a chapter into saved state, analytics, an end card and the ended event, and
 * answers the signals that interrupt play or follow the end. ChapterEnd is guarded by the player's
 * ended flag, and the next chapter and a replay share one wipe. Pause and resume act on the same
 * video, effects and voice, with the player's held flag deciding whether the picture moves again.
 * The playback state lives in the player; this class keeps just its subscriptions.
 */
#include "game/playback/EpisodeChapterEnd.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/media/AudioSource.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/content/LibraryRouter.h"
#include "game/content/sdk/ChaptersFacade.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/playback/video/ZB_VideoController.h"
#include "game/state/ChapterProgress.h"
#include "game/state/GameManager.h"
#include "game/state/save/UserDataManager.h"
#include "story/VideoSegment.h"

namespace lorimend {

EpisodeChapterEnd::EpisodeChapterEnd(ZB_EpisodePlayer& player) : _player(player) {}

void EpisodeChapterEnd::Enable() {
  _enabledConnections.push_back(EpisodeEndPanel::OnNextChapterTriggered.Connect([this] { OnNextChapterTriggered(); }));
  _enabledConnections.push_back(EpisodeEndPanel::OnReplayTriggered.Connect([this] { OnReplayTriggered(); }));
  _enabledConnections.push_back(GameManager::OnGamePaused().Connect([this] { OnGamePaused(); }));
  _enabledConnections.push_back(GameManager::OnGameResumed().Connect([this] { OnGameResumed(); }));
}

void EpisodeChapterEnd::Disable() { _enabledConnections.clear(); }

void EpisodeChapterEnd::ChapterEnd() {
  if (_player._episodeEnded) return;
  // Set before the other steps, so that a call coming back in from one of them, such as from a
  // listener of the ended event, returns at once.
  _player._episodeEnded = true;
  const float chapter = _player._currentEpisode;
  Log::Info("[STUCK][TL] CHAPTER {} COMPLETE → showing end card, then the ad, then the episode end panel",
            ShortestText(chapter));
  if (auto* save = DependencyResolver::Resolve<UserDataManager>())
    save->SaveLastUiState(static_cast<int32_t>(LastUiState::OnEndPanel));
  // The play time still buffered is booked rounded to the nearest second instead of cut: a
  // remaining 0.6 s counts as 1.
  _player._clock.FlushWithRounding();
  AnalyticsLocal::ChapterComplete(chapter);
  _player.HideFetchingPanel();
  _player._gate.HideAllForChapterEnd();
  if (_player.messageSpawner)
    _player.messageSpawner->ShowEndCard();
  else
    Log::Error("[ZB_EpisodePlayer] No message spawner is assigned — the chapter's end card cannot show.");
  // Sent last, so that listeners find the end state saved, the controls hidden and the end card
  // requested.
  ZB_EpisodePlayer::OnEpisodeEnded.Emit(chapter);
}

void EpisodeChapterEnd::ResetForNewStart() {
  _player.StopAllRuntimeState();
  if (_player.videoController) _player.videoController->ResetAll();
  if (_player.messageSpawner) _player.messageSpawner->Clear();
  if (_player.choiceHandler) _player.choiceHandler->HardClear();
}

void EpisodeChapterEnd::OnNextChapterTriggered() {
  // Playback is stopped before the chapter is unloaded, since the player works with plain pointers
  // to its segments and clips. A chapter number of zero or below unloads nothing.
  ResetForNewStart();
  const float chapter = _player._currentEpisode;
  if (chapter > 0) StoryGameSDK::Chapters().Unload(LibraryRouter::ActiveStoryIdOrEmpty(), chapter);
}

void EpisodeChapterEnd::OnReplayTriggered() { ResetForNewStart(); }

void EpisodeChapterEnd::OnGamePaused() {
  _player._gamePaused = true;
  if (_player.videoController) _player.videoController->Pause();
  if (_player.sfxSource) _player.sfxSource->Pause();
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PauseVoice();
}

void EpisodeChapterEnd::OnGameResumed() {
  _player._gamePaused = false;
  // A story still held (a line waiting for its tap) keeps its picture still, unless its segment loops: a loop plays on
  // under the waiting line, as it did before the pause. A segment still waiting for its own video is not yet on screen.
  const VideoSegment* segment = _player._activeSegment;
  const bool loopsWhileHeld = segment && segment->isLoop && !_player._segmentStarting;
  if (!_player._apPaused || loopsWhileHeld) {
    if (_player.videoController) _player.videoController->Resume();
    if (_player.sfxSource) _player.sfxSource->UnPause();
  }
  // The voice goes on even when the picture stays still, because a line that waits for its tap may
  // still be in the middle of being spoken.
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->ResumeVoice();
}

void EpisodeChapterEnd::OnApplicationPause(bool paused) {
  // Going to the background books whole seconds and leaves the fraction in the buffer: of 7.8 s, 7
  // are booked and 0.8 waits for the next flush.
  if (paused) _player._clock.FlushWholeSeconds();
}

}  // namespace lorimend
