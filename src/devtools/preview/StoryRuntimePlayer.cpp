#include "devtools/preview/StoryRuntimePlayer.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/media/AudioSource.h"
#include "engine/media/VideoPlayer.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"

#include <algorithm>

namespace lorimend {

void StoryRuntimePlayer::OnCreate() {
  if (!storyData) {
    Log::Error("StoryRuntimePlayer: No StoryCreatorData assigned!");
    return;
  }
  _videoPlayer = GetNode().Get<VideoPlayer>();
  _audioSource = GetNode().Get<AudioSource>();
  auto& voice = GetNode().Add<AudioSource>();
  voice.SetPlayOnAwake(false);
  _voiceSource = &voice;

  _canvas = std::make_unique<PreviewCanvas>(GetNode(), *this);
  _canvas->ShowVideo(_videoPlayer.Get());
  _canvas->NextButton().Clicked.Connect(*this, [this] { OnNextPressed(); });
  _canvas->ChoiceClicked.Connect(*this, [this](int option) { OnChoicePicked(option); });
  _statBars = std::make_unique<PreviewStatBars>(_canvas->StatRow());
  InitializeVariables();
}

void StoryRuntimePlayer::OnEnable() {
  // The first waking follows creation, which has just built everything.
  if (!std::exchange(_enabledOnce, true)) return;
  RestoreVideo();
}

void StoryRuntimePlayer::OnStart() {
  if (Built()) StartBeatPreview(0);
}

void StoryRuntimePlayer::Update() {
  if (_videoPlayer) _videoTimeAtSleep = _videoPlayer->Time();
  if (!_beatActive) return;
  if (IsBeatGroupScene()) {
    UpdatePauseMode(FrameTime::Delta());
  } else {
    UpdateSubtitleMode();
  }
}

void StoryRuntimePlayer::OnDisable() { ReleaseVideoRenderTexture(); }

void StoryRuntimePlayer::OnDestroy() { ReleaseVideoRenderTexture(); }

// ---- Authoring controls

// The controls ask for a built player, not only a chapter: one given its chapter after it woke without one has no
// screen to show it on.

void StoryRuntimePlayer::Play() {
  if (Built()) StartBeatPreview(_currentSceneIndex);
}

void StoryRuntimePlayer::Pause() {
  if (Built() && _videoPlayer) _videoPlayer->Pause();
}

void StoryRuntimePlayer::Stop() {
  if (Built()) StopBeatPreview();
}

void StoryRuntimePlayer::JumpToScene(int index) {
  if (Built()) StartBeatPreview(index);
}

float StoryRuntimePlayer::GetVariable(const std::string& varId) const {
  auto found = _currentVariables.find(varId);
  return found == _currentVariables.end() ? 0 : found->second;
}

// ---- Variables

void StoryRuntimePlayer::InitializeVariables() {
  // Every variable starts at 0 whatever its authored start, and keeps its value across scenes and replays.
  _currentVariables.clear();
  for (const StoryVariable& variable : storyData->variables) _currentVariables[variable.id] = 0;
}

void StoryRuntimePlayer::ApplyVarDelta(const std::string& varId, float delta) {
  auto found = _currentVariables.find(varId);
  if (varId.empty() || found == _currentVariables.end()) return;
  found->second += delta;
  _statBars->UpdateVarStatBar(*storyData, varId, found->second);
}

void StoryRuntimePlayer::ApplyVarDeltas(const std::vector<VarDelta>& deltas) {
  for (const VarDelta& delta : deltas) ApplyVarDelta(delta.varId, delta.delta);
}

// ---- Scenes

const StoryScene* StoryRuntimePlayer::CurrentScene() const {
  if (!storyData || _currentSceneIndex < 0 || _currentSceneIndex >= static_cast<int>(storyData->scenes.size())) {
    return nullptr;
  }
  return &storyData->scenes[_currentSceneIndex];
}

bool StoryRuntimePlayer::IsBeatGroupScene() const {
  const StoryScene* scene = CurrentScene();
  return scene && scene->mode != SceneMode::Subtitle;
}

void StoryRuntimePlayer::StartBeatPreview(int sceneIndex) {
  if (!Built() || sceneIndex < 0 || sceneIndex >= static_cast<int>(storyData->scenes.size())) return;
  _currentSceneIndex = sceneIndex;
  _beatActive = true;
  const StoryScene& scene = storyData->scenes[sceneIndex];

  _currentSegmentIdx = -1;
  _currentSegment = nullptr;
  _sortedSegments = PreviewBeats::SortedSegments(scene);
  _beats = PreviewBeats::SceneBeats(scene);
  ResetBeatState();
  StopVoice();
  _canvas->SetDialogue("");
  _canvas->SetSpeaker("");
  _canvas->ClearChoices();
  _canvas->HideNextButton();
  if (IsBeatGroupScene()) {
    PauseModeGroups plan = PreviewBeats::BuildPauseModeGroups(_beats);
    _groups = std::move(plan.groups);
    _autoBeats = std::move(plan.autoBeats);
  }
  if (!_sortedSegments.empty()) {
    _currentSegmentIdx = 0;
    _currentSegment = _sortedSegments.front();
    LoadSegmentVideo(*_currentSegment);
  }
}

void StoryRuntimePlayer::ResetBeatState() {
  _sceneAdvancePending = false;
  _waitingForChoice = false;
  _currentChoiceClip = nullptr;
  _currentSubtitleBeat.reset();
  _videoPausedByBeat = false;
  _groups.clear();
  _autoBeats.clear();
  _typedText.clear();
  _groupIdx = 0;
  _groupBeatIdx = 0;
  _typeCharIdx = 0;
  _typeTimer = 0;
  _typeDone = false;
  _nextEnabled = false;
  _nextProgress = 0;
  _nextFillTimer = 0;
  _autoCurrentIdx = -1;
  _autoTypeCharIdx = 0;
  _autoTypeTimer = 0;
  _subtitleAppliedAutoClips.clear();
  _appliedAutoStats.clear();
  _playedSfx.clear();
}

void StoryRuntimePlayer::StopBeatPreview() {
  _beatActive = false;
  _beats.clear();
  ResetBeatState();
  _currentSegmentIdx = -1;
  _currentSegment = nullptr;
  _endOfClip.Disconnect();
  if (_videoPlayer) _videoPlayer->Stop();
  _canvas->SetDialogue("");
  _canvas->SetSpeaker("");
  _canvas->ClearChoices();
  _canvas->HideNextButton();
}

void StoryRuntimePlayer::GoNextScene() {
  const StoryScene* scene = CurrentScene();
  int named = scene && !scene->nextSceneId.empty() ? storyData->GetSceneIndex(scene->nextSceneId) : -1;
  if (named >= 0) {
    StartBeatPreview(named);
  } else if (_currentSceneIndex + 1 < static_cast<int>(storyData->scenes.size())) {
    StartBeatPreview(_currentSceneIndex + 1);
  } else {
    StopBeatPreview();
  }
}

// ---- Segments

float StoryRuntimePlayer::SceneTime() const {
  float start = _currentSegment ? _currentSegment->start : 0;
  float in = _currentSegment ? _currentSegment->vidIn : 0;
  return _videoPlayer ? start + static_cast<float>(_videoPlayer->Time()) - in : start;
}

void StoryRuntimePlayer::LoadSegmentVideo(const VideoSegment& segment) {
  // Each segment may be skipped once: a flag left from an earlier one would keep this one looping for good.
  _sceneAdvancePending = false;
  if (segment.videoClip && _videoPlayer) {
    VideoPlayer& player = *_videoPlayer;
    player.SetClip(segment.videoClip);
    player.SetTime(std::max(segment.vidIn, 0.f));
    player.SetLooping(false);
    player.SetDirectAudioMute(0, segment.audioMute);
    player.SetPlaybackSpeed(segment.playbackSpeed > MIN_PLAYBACK_SPEED ? segment.playbackSpeed : 1);
    if (segment.isLoop) {
      _loopVidIn = segment.vidIn;
      _endOfClip = player.LoopPointReached.Connect([this](VideoPlayer&) { OnVideoLoopPoint(); });
    } else {
      _endOfClip = player.LoopPointReached.Connect([this](VideoPlayer&) { OnVideoEnded(); });
    }
    if (segment.videoAutoStart) player.Play();
  }
  _fade.Stop();
  if (segment.fadeIn) {
    _fade = Run(FadeIn(segment.fadeInDur));
  } else {
    _canvas->SetFadeAlpha(0);
  }
}

void StoryRuntimePlayer::AdvanceToNextSegment() {
  if (_sortedSegments.empty()) return;
  // The video has ended or was stopped when the scene moves on, so a segment without a clip of its own would never
  // play again: the scene goes on past it.
  while (++_currentSegmentIdx < static_cast<int>(_sortedSegments.size())) {
    _currentSegment = _sortedSegments[_currentSegmentIdx];
    LoadSegmentVideo(*_currentSegment);
    if (_currentSegment->videoClip) return;
  }
  _currentSegment = nullptr;
  if (_videoPlayer) _videoPlayer->Stop();
}

void StoryRuntimePlayer::SkipLoopSegmentToEnd() {
  if (!_currentSegment) return;
  _sceneAdvancePending = true;
  if (_videoPlayer) {
    _videoPlayer->SetLooping(false);
    _videoPlayer->Stop();
  }
  _videoPausedByBeat = false;
  _canvas->HideNextButton();
  AdvanceToNextSegment();
  if (!_currentSegment) GoNextScene();
}

void StoryRuntimePlayer::OnVideoLoopPoint() {
  _videoPlayer->SetTime(_loopVidIn);
  _videoPlayer->Play();
}

void StoryRuntimePlayer::OnVideoEnded() {
  // A held group keeps the video paused, so it cannot end under one. Whatever has not come due by the end of the
  // video is past it: the scene goes on, to its next segment or to the next scene.
  if (!_beatActive || _videoPausedByBeat) return;
  AdvanceToNextSegment();
  if (!_currentSegment) GoNextScene();
}

void StoryRuntimePlayer::ReleaseHold() {
  _videoPausedByBeat = false;
  if (_videoPlayer && _videoPlayer->Clip()) _videoPlayer->Play();
}

Task<> StoryRuntimePlayer::FadeIn(float duration) {
  _canvas->SetFadeAlpha(1);
  for (float elapsed = 0; elapsed < duration;) {
    co_await NextFrame();
    elapsed += FrameTime::Delta();
    _canvas->SetFadeAlpha(std::clamp(1 - elapsed / duration, 0.f, 1.f));
  }
  _canvas->SetFadeAlpha(0);
}

// ---- Sound

void StoryRuntimePlayer::PlayVoice(const StoryClip& clip) {
  if (!_voiceSource || !clip.voiceClip) return;
  _voiceSource->Stop();
  _voiceSource->SetClip(clip.voiceClip);
  _voiceSource->SetVolume(clip.voiceVolume > 0 ? clip.voiceVolume : 1);
  _voiceSource->Play();
}

void StoryRuntimePlayer::StopVoice() {
  if (_voiceSource && _voiceSource->IsPlaying()) _voiceSource->Stop();
}

// ---- The picture

void StoryRuntimePlayer::ReleaseVideoRenderTexture() {
  // The screen lets go first: the picture must never be drawn from a texture that is gone.
  if (_canvas) _canvas->ShowVideo(nullptr);
  if (_videoPlayer) _videoPlayer->ReleaseTexture();
}

void StoryRuntimePlayer::RestoreVideo() {
  if (!_canvas) return;
  _canvas->ShowVideo(_videoPlayer.Get());
  // A player put to sleep with its node has closed its file; it opens it again where it stood, and a held or ended
  // preview only shows that picture.
  if (!_videoPlayer || !_videoPlayer->Clip() || !_currentSegment) return;
  if (_videoPlayer->IsPrepared()) {
    // Only the component slept: the player kept its file, but a held or ended video decodes no new picture to make
    // the texture from, so it seeks to the one it shows.
    bool still = !_videoPlayer->IsPlaying() && _videoPlayer->Frame() >= 0;
    if (still && !_videoPlayer->GetTexture()) _videoPlayer->SetFrame(_videoPlayer->Frame());
    return;
  }
  _videoPlayer->SetTime(_videoTimeAtSleep);
  if (_beatActive && !_videoPausedByBeat) {
    _videoPlayer->Play();
  } else {
    _videoPlayer->Prepare();
  }
}

}  // namespace lorimend
