/*
 * Shows or hides a voice-over toggle and keeps its icon in step with the audio manager. Signals
 * and a timed loop both lead to Reevaluate, which asks VoiceOverAvailability and passes the answer
 * to SetShown. Connections and the loop live from OnEnable to OnDisable.
 */
#include "game/hud/VoiceOverDisplayer.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/hud/ButtonHaptics.h"
#include "game/hud/VoiceOverAvailability.h"
#include "game/locale/LocalizationManager.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {

void VoiceOverDisplayer::OnCreate() {
  if (!button) button = GetNode().Get<Button>();
  if (!button) button = GetNode().FindInChildren<Button>(true);
  if (!iconImage && button) iconImage = button->GetNode().Get<Image>();
  // The group has to exist before SetShown below, which otherwise records the state without hiding
  // anything.
  _cg = GetNode().GetOrAdd<CanvasGroup>();
  SetShown(false);
  RefreshIcon();
}

void VoiceOverDisplayer::OnEnable() {
  if (button) _news.push_back(button->Clicked.Connect([this] { OnTapped(); }));
  _news.push_back(ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float) { Reevaluate(); }));
  _news.push_back(AudioManager::OnVoiceOverEnabledChanged.Connect([this](bool) { RefreshIcon(); }));
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (_loc) _news.push_back(_loc->OnLanguageChanged([this] { Reevaluate(); }));
  RefreshIcon();
  // Stopping the old loop first keeps a single one running if enabling happens twice.
  _checkLoop.Stop();
  _checkLoop = Run(CheckLoop());
}

void VoiceOverDisplayer::OnDisable() {
  _news.clear();
  _checkLoop.Stop();
}

Task<> VoiceOverDisplayer::CheckLoop() {
  while (true) {
    Reevaluate();
    co_await RealSeconds(recheckInterval);
  }
}

void VoiceOverDisplayer::Reevaluate() {
  bool shown = VoiceOverAvailability::HasForCurrentLanguage();
  bool wasShown = _shown;
  SetShown(shown);
  // The voice is stopped only on the change from shown to hidden, so the repeated checks don't
  // stop it again while the button stays hidden.
  if (wasShown && !shown) {
    if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->StopVoice();
  }
}

void VoiceOverDisplayer::SetShown(bool shown) {
  _shown = shown;
  if (!_cg) return;
  // Hiding goes through the group and leaves the node active, so the check loop can run on and
  // show the button again.
  _cg->SetAlpha(shown ? 1.f : 0.f);
  _cg->SetInteractable(shown);
  _cg->SetBlocksRaycasts(shown);
}

void VoiceOverDisplayer::RefreshIcon() {
  auto* audio = DependencyResolver::Resolve<AudioManager>();
  // With no audio manager the icon shows voice-over as enabled.
  bool enabled = !audio || audio->IsVoiceOverEnabled();
  const std::shared_ptr<Sprite>& icon = enabled ? enabledIcon : disabledIcon;
  if (iconImage && icon) iconImage->SetSprite(icon);
}

void VoiceOverDisplayer::OnTapped() {
  auto* audio = DependencyResolver::Resolve<AudioManager>();
  if (!audio) return;
  ButtonHaptics::Play(HapticCue::Selection, button.Get());
  bool enabled = !audio->IsVoiceOverEnabled();
  // The icon isn't set here; it follows through the OnVoiceOverEnabledChanged connection made in
  // OnEnable.
  audio->SetVoiceOverEnabled(enabled);
  AnalyticsLocal::VoiceOverToggled(enabled);
}

}  // namespace lorimend
