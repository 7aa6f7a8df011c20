#pragma once
// The player's settings for music, sound, haptics, voice-over and auto-play. The stored keys keep the capitalised
// names that saves have always used.

namespace lorimend {

struct AudioHapticSettings {
  static constexpr float DEFAULT_READING_SPEED = 0.5f;

  bool IsBgMusicEnabled = true;
  bool IsSoundEnabled = true;
  bool IsHapticsEnabled = true;
  bool IsVoiceOverEnabled = true;
  bool IsAutoPlayEnabled = true;
  // Auto-play's pace, from 0 (slowest) to 1.
  float ReadingSpeed = DEFAULT_READING_SPEED;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("IsBgMusicEnabled", IsBgMusicEnabled);
    v("IsSoundEnabled", IsSoundEnabled);
    v("IsHapticsEnabled", IsHapticsEnabled);
    v("IsVoiceOverEnabled", IsVoiceOverEnabled);
    v("IsAutoPlayEnabled", IsAutoPlayEnabled);
    v("ReadingSpeed", ReadingSpeed);
  }
  friend bool operator==(const AudioHapticSettings&, const AudioHapticSettings&) = default;
};

}  // namespace lorimend
