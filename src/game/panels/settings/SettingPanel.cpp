/*
 * Connects the settings controls to the managers that own the settings. The plain buttons are
 * wired once, on creation, while the toggles and the slider are wired on each enable, after they
 * have taken their state from the save, and unwired on disable. A toggle handler applies the
 * change, reports it and then plays the click, in that order. The managers are looked up on first
 * use and cached, and the support mail is put together at the moment of the tap.
 */
#include "game/panels/settings/SettingPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Slider.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/hud/ButtonHaptics.h"
#include "game/hud/VoiceOverAvailability.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/UIManager.h"
#include "game/panels/settings/SupportDiagnostics.h"
#include "game/panels/settings/SupportMailer.h"
#include "game/panels/settings/ToggleButton.h"
#include "game/state/AudioHapticSettings.h"
#include "game/state/save/AutoPlayPrefs.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/IAPManager.h"
#include "services/bootstrap/TarsidoGame.h"

#include <exception>
#include <tuple>

namespace lorimend {
namespace {

constexpr std::string_view SUPPORT_SETTINGS = "support";
constexpr float TOGGLE_CLICK_VOLUME = 1;

// Where support mail goes and what the application calls itself in it; assets/settings/support.json.
struct SupportSettings {
  std::string email;
  std::string productName;

  template <typename V>
  void Fields(V& v) {
    v("email", email);
    v("productName", productName);
  }
};

// Leaves a null node alone, and also one already in the wanted state, so repeated refreshes do not
// set it again.
void SetActive(Node* node, bool active) {
  if (node && node->ActiveSelf() != active) node->SetActive(active);
}

// A row may carry the button itself or hold it in a child; its own button wins. A null row or one
// without a button gives null, which callers must check.
Button* RowButton(Node* row) {
  if (!row) return nullptr;
  if (Button* own = row->Get<Button>()) return own;
  return row->FindInChildren<Button>(true);
}

}  // namespace

void SettingPanel::OnCreate() {
  UIPanel::OnCreate();
  // Authored values win over the settings, and each is filled on its own: a panel with an authored
  // address but no product name keeps the address and takes only the name.
  if (supportEmail.empty() || productName.empty()) {
    SupportSettings settings;
    Settings::Read(SUPPORT_SETTINGS, settings);
    if (supportEmail.empty()) supportEmail = settings.email;
    if (productName.empty()) productName = settings.productName;
  }
  RefreshVersionText();
  if (closeButton) closeButton->Clicked.Connect(*this, [this] { ClosePanel(); });
  if (privacyPolicyButton) privacyPolicyButton->Clicked.Connect(*this, [this] { OpenPrivacyPolicy(); });
  if (termsOfServiceButton) termsOfServiceButton->Clicked.Connect(*this, [this] { OpenTermsOfService(); });
  if (supportButton) supportButton->Clicked.Connect(*this, [this] { OpenSupport(); });
  if (manageConsentsButton) manageConsentsButton->Clicked.Connect(*this, [this] { OpenManageConsents(); });
  if (Button* restore = RowButton(restoreButton.Get())) restore->Clicked.Connect(*this, [this] { RestorePurchases(); });
}

void SettingPanel::OnEnable() {
  RefreshVersionText();
  _pause.Take();
  // Purchases are restored by the store itself on this platform; the row stays for builds whose store needs it.
  SetActive(restoreButton.Get(), false);
  // A language picked on the open panel re-labels the version line as well as the rows.
  if (LocalizationManager* loc = Loc()) {
    // Connected anew on each enable and dropped in OnDisable, so a closed panel does not react to
    // a language change. The refresh calls below cover whatever changed in the meantime.
    _languageConnection = loc->OnLanguageChanged([this] {
      RefreshVoiceOverRow();
      RefreshVersionText();
    });
  }
  RefreshVoiceOverRow();
  InitializeControls();
}

void SettingPanel::OnDisable() {
  _pause.Release();
  _languageConnection.Disconnect();
  UnwireControls();
  // The slider's handler passes its changes on with false as the last argument, and this flush
  // follows once the panel goes, whichever way it was closed.
  AutoPlayPrefs::FlushSave();
}

// The handlers capture this panel, so no connection may outlive it.
void SettingPanel::OnDestroy() { UnwireControls(); }

// Resolved on first need and tried again on later calls while nothing is found, so the result may
// be null and every caller checks it. Saves and Loc work the same way.
AudioManager* SettingPanel::Audio() {
  if (!_audioManager) _audioManager = DependencyResolver::Resolve<AudioManager>();
  return _audioManager.Get();
}

UserDataManager* SettingPanel::Saves() {
  if (!_userDataManager) _userDataManager = DependencyResolver::Resolve<UserDataManager>();
  return _userDataManager.Get();
}

LocalizationManager* SettingPanel::Loc() {
  if (!_localizationManager) _localizationManager = DependencyResolver::Resolve<LocalizationManager>();
  return _localizationManager.Get();
}

void SettingPanel::RefreshVersionText() {
  Label* label = versionText.Get();
  if (!label) return;
  LocalizationManager* loc = Loc();
  // Without a localization manager the key serves as the pattern itself: "VERSION : {0}" with
  // version 1.4.2 reads "VERSION : 1.4.2".
  std::string pattern = loc ? loc->GetCommon(VERSION_TEXT_KEY, "") : std::string(VERSION_TEXT_KEY);
  label->SetText(FormatText(pattern, {DeviceInfo::AppVersion()}));
  if (loc) loc->ApplyTextSettings(label, true);
}

void SettingPanel::RefreshVoiceOverRow() {
  SetActive(voiceOverObject.Get(), VoiceOverAvailability::HasForCurrentLanguage());
}

void SettingPanel::InitializeControls() {
  // Called only to fill the cached manager before a toggle needs it; the result is not used here.
  Audio();
  UserDataManager* saves = Saves();
  // Until the save is ready there is no state to show, so nothing is wired; the next enable tries
  // again.
  if (!saves || !saves->IsDataReady()) return;
  // A reference into the save's own data, used only within this call; the handlers do not capture
  // it.
  const AudioHapticSettings& settings = saves->Data().audioHapticSettings;
  // The state is set before the handler is connected. In the other order, a change signal raised
  // by SetToggle would be taken for a tap, with its analytics report and click. An unassigned
  // toggle is skipped.
  auto wire = [](const Ref<ToggleButton>& toggle, bool state, ScopedConnection& connection, auto handler) {
    if (!toggle) return;
    toggle->SetToggle(state);
    connection = toggle->OnToggleChanged.Connect(handler);
  };
  wire(audioToggle, settings.IsBgMusicEnabled, _audioConnection, [this](bool isOn) { OnMusicToggled(isOn); });
  wire(soundToggle, settings.IsSoundEnabled, _soundConnection, [this](bool isOn) { OnSoundToggled(isOn); });
  wire(vibrationToggle, settings.IsHapticsEnabled, _vibrationConnection,
       [this](bool isOn) { OnVibrationToggled(isOn); });
  wire(voiceOverToggle, settings.IsVoiceOverEnabled, _voiceOverConnection,
       [this](bool isOn) { OnVoiceOverToggled(isOn); });
  wire(autoPlayToggle, settings.IsAutoPlayEnabled, _autoPlayConnection, [this](bool isOn) { OnAutoPlayToggled(isOn); });
  if (Slider* slider = readingSpeedSlider.Get()) {
    // The slider also takes its stored value before its handler is connected, so opening the panel
    // does not write the speed back.
    slider->SetValue(settings.ReadingSpeed, false);
    _sliderConnection = slider->ValueChanged.Connect([this](float value) { OnReadingSpeedChanged(value); });
  }
}

// Must cover every connection InitializeControls makes. One left standing would still be listening
// when the next enable sets the controls to their stored state.
void SettingPanel::UnwireControls() {
  _audioConnection.Disconnect();
  _soundConnection.Disconnect();
  _vibrationConnection.Disconnect();
  _voiceOverConnection.Disconnect();
  _autoPlayConnection.Disconnect();
  _sliderConnection.Disconnect();
}

void SettingPanel::OnMusicToggled(bool isOn) {
  if (AudioManager* audio = Audio()) audio->SetMusicEnabled(isOn);
  AnalyticsLocal::MusicToggled(isOn);
  PlayToggleClick();
}

void SettingPanel::OnSoundToggled(bool isOn) {
  // Applied before the click at the end asks for the sound state, so switching sound on is
  // confirmed by a click.
  if (AudioManager* audio = Audio()) audio->SetSoundEnabled(isOn);
  AnalyticsLocal::SoundToggled(isOn);
  PlayToggleClick();
}

void SettingPanel::OnVibrationToggled(bool isOn) {
  if (AudioManager* audio = Audio()) audio->SetHapticsEnabled(isOn);
  AnalyticsLocal::HapticToggled(isOn);
  PlayToggleClick();
}

void SettingPanel::OnVoiceOverToggled(bool isOn) {
  if (AudioManager* audio = Audio()) audio->SetVoiceOverEnabled(isOn);
  AnalyticsLocal::VoiceOverToggled(isOn);
  PlayToggleClick();
}

void SettingPanel::OnAutoPlayToggled(bool isOn) {
  // Auto-play and the reading speed go through AutoPlayPrefs, not the audio manager as the other
  // switches do.
  AutoPlayPrefs::SetAutoPlayEnabled(isOn);
  AnalyticsLocal::AutoPlayToggled(isOn);
  PlayToggleClick();
}

// A drag can raise many changes in a row, so this handler neither reports to analytics nor plays a
// click.
void SettingPanel::OnReadingSpeedChanged(float value) { AutoPlayPrefs::SetReadingSpeed(value, false); }

// After the setting changed, so that switching sound off silences its own click.
void SettingPanel::PlayToggleClick() {
  AudioManager* audio = Audio();
  // Depends on the sound switch alone: with music off and sound on, the click still plays. It is
  // asked for without a haptic cue.
  if (audio && audio->IsSoundEnabled()) audio->PlayButtonClick(TOGGLE_CLICK_VOLUME, HapticCue::None);
}

void SettingPanel::PlaySelectionHaptic(const Button* source) { ButtonHaptics::Play(HapticCue::Selection, source); }

void SettingPanel::ClosePanel() {
  PlaySelectionHaptic(closeButton.Get());
  // Hides by type through the panel manager, so a manager must exist when the button is tapped.
  UIManager::Instance().HidePanel<SettingPanel>();
}

void SettingPanel::RestorePurchases() {
  // Finds the button the same way OnCreate did, so the haptic's source is the one that was wired.
  PlaySelectionHaptic(RowButton(restoreButton.Get()));
  if (auto* iap = DependencyResolver::Resolve<IAPManager>()) iap->RestorePurchasesiOS();
}

void SettingPanel::OpenPrivacyPolicy() {
  PlaySelectionHaptic(privacyPolicyButton.Get());
  if (auto* iap = DependencyResolver::Resolve<IAPManager>()) iap->OpenPrivacyPolicyPage();
}

void SettingPanel::OpenTermsOfService() {
  PlaySelectionHaptic(termsOfServiceButton.Get());
  if (auto* iap = DependencyResolver::Resolve<IAPManager>()) iap->OpenTermsOfUse();
}

void SettingPanel::OpenManageConsents() {
  PlaySelectionHaptic(manageConsentsButton.Get());
  // Starts the consent task and drops its result on purpose; the panel neither waits for it nor
  // reacts to its outcome.
  std::ignore = Run(services::TarsidoGame::Consent::ShowConsentSettingsAsync());
}

// A product name of "Demo" gives "Demo - SUPPORT"; the suffix brings its own leading space.
std::string SettingPanel::SupportSubject() const { return productName + std::string(SUPPORT_SUBJECT_SUFFIX); }

std::string SettingPanel::SupportBody() {
  // Diagnostics are an extra: when gathering or formatting throws a standard exception, the player
  // still gets a mail, with the fallback body.
  try {
    return SupportDiagnostics::Body(SupportDiagnostics::Gather());
  } catch (const std::exception& failure) {
    Log::Warning("[Support] Failed to build diagnostics: {}", failure.what());
    return SupportDiagnostics::FALLBACK_BODY;
  }
}

void SettingPanel::OpenSupport() {
  PlaySelectionHaptic(supportButton.Get());
  // Subject and body are built on each tap, so the mail carries the progress and language of that
  // moment.
  SupportMailer::Send(supportEmail, SupportSubject(), SupportBody());
}

}  // namespace lorimend
