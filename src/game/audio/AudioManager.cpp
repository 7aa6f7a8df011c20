/*
 * Drives three audio sources and the haptics from the toggles in the save. A music request is
 * normalised, loaded, committed together with its clip and then applied, which adjusts the playing
 * track, fades it out for a swap, or starts the new one from silence. The volume aimed for is the
 * track's base volume times the current duck, and a single tween handle carries the fades, so a
 * new fade replaces the last. A voice line lowers the duck and a watcher coroutine lifts it
 * afterwards. Update keeps a trimmed track inside its segment.
 */
#include "game/audio/AudioManager.h"

#include "engine/core/Approximately.h"
#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/media/AudioClip.h"
#include "engine/media/AudioSource.h"
#include "engine/motion/TweenTargets.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/HapticManager.h"
#include "game/content/Containers.h"
#include "game/content/media/R2AudioPrewarmer.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace lorimend {
namespace {

// A segment is never shorter than this, so a start at or past the end still loops something.
constexpr double MIN_SEGMENT_SECONDS = 0.05;
// How close to the clip's ends a trim must come to count as no trim.
constexpr double TRIM_SLACK_SECONDS = 0.01;
// The segment check jumps back a little before the end, and only when the position fell clearly before the start.
constexpr double SEGMENT_END_LEAD = 0.02;
constexpr double SEGMENT_START_SLACK = 0.05;
// Used when the track is already playing and just its level changes.
constexpr float SAME_TRACK_FADE_SECONDS = 0.3f;
// The fade-out half of a swap. The next track then fades in over BgmFadeDur, so a full change
// takes about two seconds.
constexpr float SWAP_FADE_SECONDS = 1;

// Seeded once, on first use, and shared by every random pick afterwards.
std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

}  // namespace

// ---- Lifecycle

void AudioManager::OnCreate() {
  DependencyResolver::Register(*this);
  if (bgSource) bgSource->SetLoop(true);
  // A container that was assigned beforehand wins. LoadShipped returns an empty one straight away,
  // so until its sounds arrive a button click gives its haptic cue without a sound.
  if (!audioClips) {
    const Containers* holder = DependencyResolver::Resolve<Containers>();
    audioClips = holder && holder->audioClips ? holder->audioClips : AudioClipContainer::LoadShipped(*this);
  }
}

// Connects first and then checks, because the save may have become ready before this component was
// enabled. If OnGameStart runs a second time it just repeats the same lookup and mute.
void AudioManager::OnEnable() {
  _gameStartConnection = UserDataManager::GameStart.Connect([this] { OnGameStart(); });
  UserDataManager* save = DependencyResolver::Resolve<UserDataManager>();
  if (save && save->IsDataReady()) OnGameStart();
}

void AudioManager::OnDisable() { _gameStartConnection.Disconnect(); }

void AudioManager::OnGameStart() {
  // Must come before the sound check: Toggles reads _udm, and without a save behind it sound would
  // count as enabled.
  _udm = DependencyResolver::Resolve<UserDataManager>();
  if (sfxSource && !IsSoundEnabled()) sfxSource->SetMute(true);
}

// ---- Settings

AudioHapticSettings* AudioManager::Toggles() {
  // Null until OnGameStart has found a save manager and its data is ready. The getters then answer
  // true and the setters return without doing anything.
  UserDataManager* save = _udm.Get();
  return save && save->IsDataReady() ? &save->Data().audioHapticSettings : nullptr;
}

bool AudioManager::IsSoundEnabled() {
  AudioHapticSettings* toggles = Toggles();
  return !toggles || toggles->IsSoundEnabled;
}

bool AudioManager::IsMusicEnabled() {
  AudioHapticSettings* toggles = Toggles();
  return !toggles || toggles->IsBgMusicEnabled;
}

bool AudioManager::IsHapticsEnabled() {
  AudioHapticSettings* toggles = Toggles();
  return !toggles || toggles->IsHapticsEnabled;
}

bool AudioManager::IsVoiceOverEnabled() {
  AudioHapticSettings* toggles = Toggles();
  return !toggles || toggles->IsVoiceOverEnabled;
}

void AudioManager::SetSoundEnabled(bool enabled) {
  AudioHapticSettings* toggles = Toggles();
  if (!toggles) return;
  // The exchange stores the new value and compares it with the old one. Setting the value already
  // held still saves and applies it, but raises no signal.
  bool changed = std::exchange(toggles->IsSoundEnabled, enabled) != enabled;
  _udm->SaveData();
  if (sfxSource) sfxSource->SetMute(!enabled);
  if (changed) OnSoundEnabledChanged(enabled);
}

void AudioManager::SetMusicEnabled(bool enabled) {
  AudioHapticSettings* toggles = Toggles();
  if (!toggles) return;
  bool changed = std::exchange(toggles->IsBgMusicEnabled, enabled) != enabled;
  _udm->SaveData();
  if (enabled) {
    // Switching music off keeps the loaded clip, so switching it on again needs no new download.
    if (_chapterMusicClip) ApplyChapterMusic();
  } else {
    // A fade-out swap under way would otherwise start the next track once it ends.
    CancelBgmSwap();
    // A fade left running would go on writing the volume of a stopped source.
    _bgmFadeTween.Kill();
    if (bgSource) bgSource->Stop();
  }
  if (changed) OnMusicEnabledChanged(enabled);
}

void AudioManager::SetHapticsEnabled(bool enabled) {
  AudioHapticSettings* toggles = Toggles();
  if (!toggles) return;
  bool changed = std::exchange(toggles->IsHapticsEnabled, enabled) != enabled;
  _udm->SaveData();
  if (changed) OnHapticsEnabledChanged(enabled);
}

void AudioManager::SetVoiceOverEnabled(bool enabled) {
  AudioHapticSettings* toggles = Toggles();
  if (!toggles) return;
  bool changed = std::exchange(toggles->IsVoiceOverEnabled, enabled) != enabled;
  _udm->SaveData();
  // Also lifts the duck, so music does not stay quiet for a line that was cut off. Enabling
  // voice-over again does not restart that line.
  if (!enabled) StopVoice();
  if (changed) OnVoiceOverEnabledChanged(enabled);
}

// ---- Music

Task<> AudioManager::PlayChapterMusic(std::string storyId, float chapterId, std::string fileName, float volumeMult,
                                      float trimStart, float trimEnd) {
  return Run(LoadChapterMusic(std::move(storyId), chapterId, std::move(fileName), volumeMult, trimStart, trimEnd));
}

// A volume of 0 or less means full volume, and anything above 1 is capped: 0 gives 1, 0.4 stays
// 0.4, 1.5 gives 1. A negative start becomes 0; the end passes through and is interpreted in
// ChapterMusicSegment, where the clip's length is known.
AudioManager::MusicRequest AudioManager::Request(float volumeMult, float trimStart, float trimEnd) {
  return {volumeMult <= 0 ? 1 : std::min(volumeMult, 1.f), std::max(trimStart, 0.f), trimEnd};
}

// Update works from these trims every frame, so taking them over before the new clip is in would
// loop the old track at the new track's points.
void AudioManager::Commit(const MusicRequest& request) {
  _chapterMusicVolume = request.volume;
  _chapterMusicTrimStart = request.trimStart;
  _chapterMusicTrimEnd = request.trimEnd;
}

Task<> AudioManager::LoadChapterMusic(std::string storyId, float chapterId, std::string fileName, float volumeMult,
                                      float trimStart, float trimEnd) {
  Log::Info(
      "[BGM] PlayChapterMusic called — story='{}' chapter={} file='{}' volMult={} trim=[{},{}] (AudioManager "
      "instance {})",
      storyId, ShortestText(chapterId), fileName, ShortestText(volumeMult), ShortestText(trimStart),
      ShortestText(trimEnd), fmt::ptr(this));
  if (fileName.empty()) {
    Log::Info("[BGM] fileName empty → StopChapterMusic.");
    StopChapterMusic();
    co_return;
  }
  MusicRequest request = Request(volumeMult, trimStart, trimEnd);
  // Volume and trims are not part of the token, so a request that differs only in those reuses the
  // loaded clip.
  std::string token = storyId + ":" + ShortestText(chapterId) + ":" + fileName;
  if (token == _chapterMusicToken && _chapterMusicClip) {
    Log::Info("[BGM] same track already loaded — re-applying without re-download.");
    // Forgets any other track still loading. With A playing and B on its way, asking for A again
    // makes B stale, and B is discarded when it arrives.
    _requestedMusicToken.reset();
    Commit(request);
    ApplyChapterMusic();
    co_return;
  }

  // Token, trims and clip change together once the clip is in: a failed load leaves the playing track as it was,
  // and the same request later loads again.
  _requestedMusicToken = token;
  Log::Info("[BGM] downloading + decoding chapter music: {} …", fileName);
  std::shared_ptr<AudioClip> clip = co_await R2AudioPrewarmer::LoadClipAsync(storyId, chapterId, fileName);
  if (!clip) {
    Log::Error("[BGM] chapter music load FAILED (download or decode returned null): {}", fileName);
    // A newer request may have put its own token here during the wait, and that one must survive
    // this failure.
    if (_requestedMusicToken == token) _requestedMusicToken.reset();
    co_return;
  }
  Log::Info("[BGM] chapter music decoded OK: {} ({}s, {} samples)", fileName, FixedText(clip->Length(), 1),
            clip->Samples());
  // Checked after the wait because a newer request, a stop or a directly supplied clip can have
  // replaced or cleared the token meanwhile.
  if (_requestedMusicToken != token) {
    Log::Info("[BGM] chapter changed during download — discarding stale clip: {}", fileName);
    co_return;
  }
  _requestedMusicToken.reset();
  _chapterMusicToken = token;
  _chapterMusicClip = std::move(clip);
  Commit(request);
  ApplyChapterMusic();
}

void AudioManager::PlayChapterMusic(std::shared_ptr<AudioClip> clip, float volumeMult, float trimStart, float trimEnd) {
  if (!clip) {
    StopChapterMusic();
    return;
  }
  _requestedMusicToken.reset();
  Commit(Request(volumeMult, trimStart, trimEnd));
  // Built from the clip's address, so it has to be read before the move below empties the pointer.
  _chapterMusicToken = fmt::format("editor-local:{}", fmt::ptr(clip.get()));
  _chapterMusicClip = std::move(clip);
  ApplyChapterMusic();
}

// An end of 0, or one past the clip, means the clip's own end. For a 60 second clip with start 70
// and end 0, the end is 60 and the start is pulled back to 59.95. The inner max keeps the upper
// bound at 0 or above for a very short or missing clip, as clamp requires.
AudioManager::Segment AudioManager::ChapterMusicSegment() const {
  double length = _chapterMusicClip ? _chapterMusicClip->Length() : 0;
  double end = _chapterMusicTrimEnd > 0 && _chapterMusicTrimEnd <= length ? _chapterMusicTrimEnd : length;
  double start = std::clamp<double>(_chapterMusicTrimStart, 0, std::max(0.0, end - MIN_SEGMENT_SECONDS));
  return {start, end};
}

void AudioManager::ApplyChapterMusic() {
  if (!bgSource || !_chapterMusicClip) {
    Log::Warning(
        "[BGM] ApplyChapterMusic aborted — bgSource={} clip={}. (Assign bgSource on the AudioManager in the "
        "inspector if it's null.)",
        BoolText(static_cast<bool>(bgSource)), BoolText(static_cast<bool>(_chapterMusicClip)));
    return;
  }
  Segment segment = ChapterMusicSegment();
  double length = _chapterMusicClip->Length();
  // For a 60 second clip, trims of 0.005 and 59.995 lie within the slack at both ends, so the
  // segment check stays off and the source's own loop does the work.
  _chapterMusicTrimActive = segment.end < length - TRIM_SLACK_SECONDS || segment.start > TRIM_SLACK_SECONDS;
  _bgmBaseVolume = std::clamp(_chapterMusicVolume, 0.f, 1.f);
  // Any swap under way carries the start of an earlier request, so it is dropped before a new
  // course is chosen.
  CancelBgmSwap();

  bool music = IsMusicEnabled();
  // The source may still hold this clip because a swap away from it was just cancelled; it then
  // fades back up from wherever its volume stood. The position is left alone, and Update moves it
  // if it lies outside a new segment.
  if (music && bgSource->IsPlaying() && bgSource->Clip() == _chapterMusicClip) {
    FadeBgmVolume(_bgmBaseVolume * _bgmDuck, SAME_TRACK_FADE_SECONDS);
    return;
  }
  if (music) {
    if (bgSource->IsPlaying() && bgSource->Clip()) {
      _bgmSwapRoutine = Run(BgmSwapRoutine(segment.start));
    } else {
      StartTrackNow(segment.start);
    }
    return;
  }
  _bgmFadeTween.Kill();
  bgSource->Stop();
  Log::Info("[BGM] chapter music loaded but music is DISABLED in settings — not playing.");
}

void AudioManager::StartTrackNow(double start) {
  if (!bgSource || !_chapterMusicClip) return;
  _bgmFadeTween.Kill();
  bgSource->SetClip(_chapterMusicClip);
  // The player loops even under a segment, so a segment that reaches the clip's end wraps round instead of
  // stopping; the segment check then brings it back to the segment's start.
  bgSource->SetLoop(true);
  if (_chapterMusicTrimActive) bgSource->SetTime(start);
  // The fade starts from the source's current volume, so it has to be silent before Play.
  bgSource->SetVolume(0);
  bgSource->Play();
  // A base volume of 0.8 under a duck of 0.35 gives 0.28, so a track that starts during a voice
  // line comes in already lowered.
  float target = _bgmBaseVolume * _bgmDuck;
  FadeBgmVolume(target, BgmFadeDur);
  Log::Info("[BGM] ▶ FADING IN chapter music '{}' → vol={} loop={} segmentLoop={}", _chapterMusicClip->Name(),
            FixedText(target, 2), BoolText(bgSource->Loop()), BoolText(_chapterMusicTrimActive));
}

Task<> AudioManager::BgmSwapRoutine(double start) {
  _bgmSwapping = true;
  // Otherwise the tween and the loop below would both write the volume. It also ends the fade-out
  // of StopChapterMusic, whose completion stops the source.
  _bgmFadeTween.Kill();
  // Starts from the level actually heard, which may be partway through another fade. From 0.8, a
  // quarter of a second in, the volume is 0.6.
  float from = bgSource ? bgSource->Volume() : 0;
  float elapsed = 0;
  while (bgSource && bgSource->IsPlaying() && elapsed < SWAP_FADE_SECONDS) {
    co_await NextFrame();
    elapsed += FrameTime::UnscaledDelta();
    if (bgSource) bgSource->SetVolume(from * (1 - std::min(elapsed / SWAP_FADE_SECONDS, 1.f)));
  }
  if (bgSource) bgSource->SetVolume(0);
  _bgmSwapping = false;
  _bgmSwapRoutine.Reset();
  if (IsMusicEnabled()) StartTrackNow(start);
}

void AudioManager::CancelBgmSwap() {
  _bgmSwapRoutine.Stop();
  _bgmSwapRoutine.Reset();
  // A stopped routine never reaches the line that clears this flag, and while it is set SetBgmDuck
  // does not touch the volume.
  _bgmSwapping = false;
}

// With no source or no duration there is no tween, and onComplete runs before this method returns.
void AudioManager::FadeBgmVolume(float target, float duration, std::function<void()> onComplete) {
  _bgmFadeTween.Kill();
  if (!bgSource) {
    if (onComplete) onComplete();
    return;
  }
  if (duration <= 0) {
    bgSource->SetVolume(target);
    if (onComplete) onComplete();
    return;
  }
  Tween fade = TweenValue(
                   *this, [this] { return bgSource ? bgSource->Volume() : 0.f; },
                   [this](float volume) {
                     if (bgSource) bgSource->SetVolume(volume);
                   },
                   target, duration)
                   .Ease(Linear)
                   .Unscaled();
  if (onComplete) fade.OnComplete(std::move(onComplete));
  _bgmFadeTween = fade;
}

void AudioManager::StopChapterMusic() {
  Log::Info("[BGM] StopChapterMusic — fading out and stopping.");
  CancelBgmSwap();
  // Makes a download still in progress stale, so it cannot start music after the stop. The source
  // keeps its own clip, which is what fades out below.
  _requestedMusicToken.reset();
  _chapterMusicToken.reset();
  _chapterMusicClip.reset();
  _chapterMusicTrimActive = false;
  if (!bgSource) return;
  if (bgSource->IsPlaying()) {
    FadeBgmVolume(0, BgmFadeDur, [this] {
      if (bgSource) bgSource->Stop();
    });
  } else {
    bgSource->Stop();
  }
}

void AudioManager::Update() {
  if (!_chapterMusicTrimActive || !bgSource || !_chapterMusicClip) return;
  // During a swap the source still plays the old clip while the segment already belongs to the new
  // one, so nothing is moved until they match.
  if (!bgSource->IsPlaying() || bgSource->Clip() != _chapterMusicClip) return;
  Segment segment = ChapterMusicSegment();
  double position = bgSource->Time();
  // For a segment from 10 to 20 seconds, positions 19.99 and 9.90 jump to 10, while 9.97 is left
  // to play on.
  if (position >= segment.end - SEGMENT_END_LEAD || position < segment.start - SEGMENT_START_SLACK) {
    bgSource->SetTime(segment.start);
  }
}

// ---- Ducking

void AudioManager::SetBgmDuck(float duck) {
  if (Approximately(duck, _bgmDuck)) return;
  // Stored even when nothing can fade now: StartTrackNow reads it when the next track begins.
  _bgmDuck = duck;
  if (_bgmSwapping || !bgSource || !bgSource->IsPlaying()) return;
  // Only the chapter's own track follows the duck: a track fading out after StopChapterMusic must not come back.
  if (!_chapterMusicClip || bgSource->Clip() != _chapterMusicClip) return;
  FadeBgmVolume(_bgmBaseVolume * _bgmDuck, BgmDuckFadeDur);
}

void AudioManager::DuckMusic() {
  float level = bgmDuckLevel <= 0 ? DEFAULT_DUCK_LEVEL : bgmDuckLevel;
  SetBgmDuck(std::min(level, 1.f));
}

void AudioManager::DuckMusic(float level) {
  // PlayVoice passes its duckLevel here, so a line without a level of its own can send 0 and get
  // bgmDuckLevel. The result is capped at 1, which means no ducking.
  if (level <= 0) level = bgmDuckLevel;
  SetBgmDuck(std::clamp(level, 0.f, 1.f));
}

void AudioManager::UnduckMusic() { SetBgmDuck(1); }

// ---- Voice

void AudioManager::PlayVoice(std::shared_ptr<AudioClip> clip, float volume, float duckLevel) {
  // Returns before the source is touched, so a null clip does not cut off the line now playing.
  if (!voiceSource || !clip || !IsVoiceOverEnabled()) return;
  voiceSource->Stop();
  voiceSource->SetClip(std::move(clip));
  voiceSource->SetVolume(volume <= 0 ? 1 : volume);
  voiceSource->Play();
  // A pause left over from the previous line would keep the new watcher waiting after this line
  // has ended.
  _voicePaused = false;
  DuckMusic(duckLevel);
  _voiceWatch.Stop();
  _voiceWatch = Run(VoiceEndWatcher());
}

// Waits while the line plays or is paused, so a pause keeps the music ducked, and then brings the
// music back to full level.
Task<> AudioManager::VoiceEndWatcher() {
  co_await NextFrame();
  while (voiceSource && (voiceSource->IsPlaying() || _voicePaused)) co_await NextFrame();
  SetBgmDuck(1);
  _voiceWatch.Reset();
}

bool AudioManager::IsVoicePlaying() const { return voiceSource && voiceSource->IsPlaying(); }

void AudioManager::PauseVoice() {
  // Only a line that is playing can be paused, so ResumeVoice has nothing to do unless a pause
  // really took place.
  if (!voiceSource || !voiceSource->IsPlaying()) return;
  voiceSource->Pause();
  _voicePaused = true;
}

void AudioManager::ResumeVoice() {
  if (!_voicePaused) return;
  if (voiceSource) voiceSource->UnPause();
  _voicePaused = false;
}

void AudioManager::StopVoice() {
  if (voiceSource) voiceSource->Stop();
  // The watcher is stopped here and will not lift the duck itself, so the last line of this method
  // does it.
  _voiceWatch.Stop();
  _voiceWatch.Reset();
  _voicePaused = false;
  SetBgmDuck(1);
}

// ---- Effects

std::shared_ptr<AudioClip> AudioManager::PickRandom(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  // The distribution includes both bounds, and on an empty list size() - 1 would wrap round to the
  // largest size_t.
  if (clips.empty()) return nullptr;
  std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
  return clips[pick(Random())];
}

// Sound and haptic are decided separately: with sound off or a null clip the cue is still played.
// The volumes multiply, so 0.5 times 0.8 plays at 0.4.
void AudioManager::PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume, HapticCue hapticCue) {
  if (IsSoundEnabled() && sfxSource && clip) sfxSource->PlayOneShot(clip, sfxVolume * volume);
  if (IsHapticsEnabled()) PlayHaptic(hapticCue);
}

void AudioManager::PlayButtonClick(float volume, HapticCue hapticCue) {
  PlayEffect(audioClips ? PickRandom(audioClips->buttonClick) : nullptr, volume, hapticCue);
}

void AudioManager::PlaySfx(const std::shared_ptr<AudioClip>& clip, float volume, HapticCue hapticCue) {
  // Drops the haptic cue along with the sound, unlike PlayButtonClick, which still plays its cue
  // when there is no clip.
  if (!clip) return;
  PlayEffect(clip, volume, hapticCue);
}

void AudioManager::PlayNextButtonClick(HapticCue hapticCue) {
  if (audioClips && audioClips->nextButtonClick) {
    PlayEffect(audioClips->nextButtonClick, 1, hapticCue);
  } else {
    PlayButtonClick(1, hapticCue);
  }
}

void AudioManager::PlayProgressionSound(float volume, HapticCue hapticCue) {
  double now = FrameTime::UnscaledTime();
  // A call that comes too soon loses both its sound and its cue: after one at 10.00, a call at
  // 10.05 is dropped and one at 10.20 plays. Dropped calls do not move the stored time, so a rapid
  // stream still sounds at intervals.
  if (now - _lastProgressionSoundTime < ProgressionSoundMinGap) return;
  _lastProgressionSoundTime = now;
  PlayEffect(audioClips ? PickRandom(audioClips->progressionSound) : nullptr, volume, hapticCue);
}

void AudioManager::PlayPremiumChoiceSound(float volume, HapticCue hapticCue) {
  if (audioClips && audioClips->premiumChoiceSound) PlaySfx(audioClips->premiumChoiceSound, volume, hapticCue);
}

void AudioManager::PlayHaptic(HapticCue cue) {
  if (cue == HapticCue::None) {
    Log::Info("[Haptics] skipped cue=None");
    return;
  }
  // A value outside the enum has no name, so the log shows its number.
  std::string name =
      HapticCueName(cue).empty() ? std::to_string(static_cast<int32_t>(cue)) : std::string(HapticCueName(cue));
  if (!IsHapticsEnabled()) {
    Log::Info("[Haptics] skipped disabled cue={}", name);
    return;
  }
  Log::Info("[Haptics] fired cue={}", name);
  switch (cue) {
    case HapticCue::Selection:
      HapticManager::SelectionHapticTouch();
      break;
    case HapticCue::LightImpact:
      HapticManager::LightHapticTouch();
      break;
    case HapticCue::MediumImpact:
      HapticManager::MediumHapticTouch();
      break;
    case HapticCue::HeavyImpact:
      HapticManager::HeavyHapticTouch();
      break;
    case HapticCue::RigidImpact:
      HapticManager::RigidHapticTouch();
      break;
    case HapticCue::SoftImpact:
      HapticManager::SoftHapticTouch();
      break;
    case HapticCue::Success:
      HapticManager::SuccessHapticTouch();
      break;
    case HapticCue::Warning:
      HapticManager::WarningHapticTouch();
      break;
    case HapticCue::Failure:
      HapticManager::FailureHapticTouch();
      break;
    // Already handled by the early return above; listed so that the switch names every cue.
    case HapticCue::None:
      break;
  }
}

void AudioManager::PlayHapticLight() { PlayHaptic(HapticCue::RigidImpact); }

}  // namespace lorimend
