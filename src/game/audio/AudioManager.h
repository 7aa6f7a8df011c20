#pragma once
// Everything audible: the chapter's downloaded music with an optional trimmed segment that loops, voice lines with the
// music ducked under them, interface sounds, and beside each sound its haptic cue. It keeps the four audio toggles in
// the save and announces each change. Registered with DependencyResolver. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/audio/HapticCue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class AudioClip;
class AudioClipContainer;
class AudioSource;
class UserDataManager;
struct AudioHapticSettings;

class AudioManager final : public Component {
 public:
  static constexpr float ProgressionSoundMinGap = 0.1f;
  static constexpr float BgmFadeDur = 1;
  static constexpr float BgmDuckFadeDur = 0.35f;
  static constexpr float DEFAULT_DUCK_LEVEL = 0.35f;

  // Each with the new value, when it changed.
  static inline Signal<bool> OnSoundEnabledChanged;
  static inline Signal<bool> OnMusicEnabledChanged;
  static inline Signal<bool> OnHapticsEnabledChanged;
  static inline Signal<bool> OnVoiceOverEnabledChanged;

  // ---- Authored
  Ref<AudioSource> bgSource;
  Ref<AudioSource> sfxSource;
  Ref<AudioSource> voiceSource;
  float sfxVolume = 1;
  // The music level while a voice plays.
  float bgmDuckLevel = DEFAULT_DUCK_LEVEL;
  // The interface sounds; when none is given, the boot holder's shared ones, or else loaded from the settings.
  std::shared_ptr<AudioClipContainer> audioClips;

  // ---- Settings: true while no save is known
  bool IsSoundEnabled();
  bool IsMusicEnabled();
  bool IsHapticsEnabled();
  bool IsVoiceOverEnabled();
  void SetSoundEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);
  void SetHapticsEnabled(bool enabled);
  void SetVoiceOverEnabled(bool enabled);

  // ---- Music
  // Loads the chapter's music through the media cache and plays it; a newer request supersedes one still loading.
  // trimEnd 0 plays to the clip's end.
  Task<> PlayChapterMusic(std::string storyId, float chapterId, std::string fileName, float volumeMult, float trimStart,
                          float trimEnd);
  // The same for a clip at hand; null stops the music.
  void PlayChapterMusic(std::shared_ptr<AudioClip> clip, float volumeMult, float trimStart, float trimEnd);
  void StopChapterMusic();
  void DuckMusic();
  void DuckMusic(float level);
  void UnduckMusic();

  // ---- Voice
  void PlayVoice(std::shared_ptr<AudioClip> clip, float volume, float duckLevel);
  bool IsVoicePlaying() const;
  void PauseVoice();
  void ResumeVoice();
  void StopVoice();

  // ---- Effects, each with its haptic cue
  void PlayButtonClick(float volume = 1, HapticCue hapticCue = HapticCue::Selection);
  void PlaySfx(const std::shared_ptr<AudioClip>& clip, float volume = 1, HapticCue hapticCue = HapticCue::None);
  void PlayNextButtonClick(HapticCue hapticCue = HapticCue::Selection);
  void PlayProgressionSound(float volume = 1, HapticCue hapticCue = HapticCue::None);
  void PlayPremiumChoiceSound(float volume = 1, HapticCue hapticCue = HapticCue::None);
  void PlayHaptic(HapticCue cue);
  // The rigid impact.
  void PlayHapticLight();

  // What the music player holds, for the settings screen and diagnostics.
  const std::shared_ptr<AudioClip>& ChapterMusicClip() const { return _chapterMusicClip; }
  bool IsChapterMusicSegmentActive() const { return _chapterMusicTrimActive; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Segment {
    double start;
    double end;
  };
  // A music request's volume and trims, taken over only with its clip.
  struct MusicRequest {
    float volume;
    float trimStart;
    float trimEnd;
  };

  Task<> LoadChapterMusic(std::string storyId, float chapterId, std::string fileName, float volumeMult, float trimStart,
                          float trimEnd);
  static MusicRequest Request(float volumeMult, float trimStart, float trimEnd);
  void Commit(const MusicRequest& request);
  void OnGameStart();
  AudioHapticSettings* Toggles();
  void ApplyChapterMusic();
  Segment ChapterMusicSegment() const;
  void StartTrackNow(double start);
  Task<> BgmSwapRoutine(double start);
  void CancelBgmSwap();
  void FadeBgmVolume(float target, float duration, std::function<void()> onComplete = {});
  void SetBgmDuck(float duck);
  Task<> VoiceEndWatcher();
  void PlayEffect(const std::shared_ptr<AudioClip>& clip, float volume, HapticCue hapticCue);
  std::shared_ptr<AudioClip> PickRandom(const std::vector<std::shared_ptr<AudioClip>>& clips);

  Ref<UserDataManager> _udm;
  double _lastProgressionSoundTime = -10;
  std::shared_ptr<AudioClip> _chapterMusicClip;
  float _chapterMusicVolume = 1;
  std::optional<std::string> _chapterMusicToken;
  // The request still loading; a newer one, or a stop, makes its clip stale.
  std::optional<std::string> _requestedMusicToken;
  float _chapterMusicTrimStart = 0;
  float _chapterMusicTrimEnd = 0;
  bool _chapterMusicTrimActive = false;
  TweenHandle _bgmFadeTween;
  float _bgmBaseVolume = 0.3f;
  float _bgmDuck = 1;
  TaskHandle _bgmSwapRoutine;
  bool _bgmSwapping = false;
  TaskHandle _voiceWatch;
  bool _voicePaused = false;
  ScopedConnection _gameStartConnection;
};

}  // namespace lorimend
