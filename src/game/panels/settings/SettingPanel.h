#pragma once
// The settings panel, opened from the gameplay screen or the chapter-end panel. It holds a pause request while open.
// Its switches (music, sound effects, vibration, voice-over, auto-play) and the auto-play reading speed write into
// the save at once and are reported to analytics; its buttons open the privacy policy, the terms, the consent
// settings and a support mail with a block of diagnostics, and close it. It also shows the application's version.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

#include <string>
#include <string_view>

namespace lorimend {

class AudioManager;
class Button;
class Label;
class LocalizationManager;
class Node;
class Slider;
class ToggleButton;
class UserDataManager;

class SettingPanel final : public UIPanel {
 public:
  static constexpr std::string_view VERSION_TEXT_KEY = "VERSION : {0}";
  static constexpr std::string_view SUPPORT_SUBJECT_SUFFIX = " - SUPPORT";

  // ---- Authored
  Ref<ToggleButton> audioToggle;
  Ref<ToggleButton> soundToggle;
  Ref<ToggleButton> vibrationToggle;
  Ref<ToggleButton> voiceOverToggle;
  Ref<ToggleButton> autoPlayToggle;
  Ref<Slider> readingSpeedSlider;
  // Shown only while the current language has voice-over.
  Ref<Node> voiceOverObject;
  Ref<Node> restoreButton;
  Ref<Label> versionText;
  Ref<Button> privacyPolicyButton;
  Ref<Button> termsOfServiceButton;
  Ref<Button> supportButton;
  Ref<Button> manageConsentsButton;
  Ref<Button> closeButton;
  std::string supportEmail;
  // The application's name, which the support mail's subject starts with.
  std::string productName;

  void ClosePanel();
  void RestorePurchases();
  void OpenPrivacyPolicy();
  void OpenTermsOfService();
  void OpenSupport();
  void OpenManageConsents();

  // The support mail's subject and body as the support button sends them.
  std::string SupportSubject() const;
  static std::string SupportBody();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void RefreshVersionText();
  void RefreshVoiceOverRow();
  void InitializeControls();
  void UnwireControls();
  void OnMusicToggled(bool isOn);
  void OnSoundToggled(bool isOn);
  void OnVibrationToggled(bool isOn);
  void OnVoiceOverToggled(bool isOn);
  void OnAutoPlayToggled(bool isOn);
  void OnReadingSpeedChanged(float value);
  void PlayToggleClick();
  // The button's own click effect plays the cue when it has one, so that a tap buzzes once.
  static void PlaySelectionHaptic(const Button* source);
  AudioManager* Audio();
  UserDataManager* Saves();
  LocalizationManager* Loc();

  Ref<AudioManager> _audioManager;
  Ref<UserDataManager> _userDataManager;
  Ref<LocalizationManager> _localizationManager;
  GamePause::Hold _pause;
  ScopedConnection _languageConnection;
  ScopedConnection _audioConnection;
  ScopedConnection _soundConnection;
  ScopedConnection _vibrationConnection;
  ScopedConnection _voiceOverConnection;
  ScopedConnection _autoPlayConnection;
  ScopedConnection _sliderConnection;
};

}  // namespace lorimend
