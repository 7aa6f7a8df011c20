/*
 * Holds at most one awaited continuation with its kind, and decides from the auto-play setting and
 * the chapter-end flag which control may fire it. RequestAdvance fills the slot, ShowControls sets
 * what is visible and ArmControls gives the next button or the auto-play controller a callback.
 * Taps and the timer come back through FireAdvance, which empties the slot and then runs what was
 * in it. The flag set for a choice blocks showing and arming without losing the slot. The controls
 * and the scene belong to the player and are read through its reference.
 */
#include "game/playback/EpisodeAdvanceGate.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"
#include "game/chat/ZB_MessageSpawner.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/ButtonHaptics.h"
#include "game/hud/NextButton.h"
#include "game/panels/FtuePanel.h"
#include "game/playback/EpisodeSceneFlow.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/AutoPlayPrefs.h"

namespace lorimend {

EpisodeAdvanceGate::EpisodeAdvanceGate(ZB_EpisodePlayer& player) : _player(player) {}

void EpisodeAdvanceGate::Create() {
  if (auto* button = _player.chapterEndContinueButton.Get())
    button->Clicked.Connect(_player, [this] { OnContinueClicked(); });
  // Both sides are compared as booleans, so that just the one-sided setup is reported. With
  // neither assigned, IsContinueComplete is false and the next button or auto-play serves the
  // chapter end as well.
  if (static_cast<bool>(_player.chapterEndContinueButton) != static_cast<bool>(_player.chapterEndContinueGroup)) {
    Log::Error(
        "[ZB_EpisodePlayer] Chapter-end continue is half-assigned — set BOTH chapterEndContinueButton and "
        "chapterEndContinueGroup, or neither. Falling back to the Next / auto-play gate.");
  }
  SetContinueVisible(false);
}

void EpisodeAdvanceGate::Enable() {
  // A change of the setting during a wait moves the same stored continuation to the other control.
  _enabledConnections.push_back(AutoPlayPrefs::OnAutoPlayEnabledChanged.Connect([this](bool) { ApplyAdvanceMode(); }));
  // Disable hides the continue control but keeps the awaited advance and its flags, so enabling
  // again can bring the control back.
  SetContinueVisible(IsContinueControlInUse() && !_advanceUiHidden);
}

void EpisodeAdvanceGate::Disable() {
  _enabledConnections.clear();
  SetContinueVisible(false);
}

bool EpisodeAdvanceGate::IsAutoPlayActive() const {
  return _player.autoPlayController && AutoPlayPrefs::IsAutoPlayEnabled();
}

bool EpisodeAdvanceGate::IsContinueComplete() const {
  return _player.chapterEndContinueButton && _player.chapterEndContinueGroup;
}

bool EpisodeAdvanceGate::IsContinueControlInUse() const { return _chapterEndUi && IsContinueComplete(); }

void EpisodeAdvanceGate::RequestAdvance(AdvanceKind kind, std::function<void()> continuation) {
  _pendingAdvance = std::move(continuation);
  _pendingKind = kind;
  // Decided once per request and then kept, so that a later change of the auto-play setting cannot
  // take the chapter end away from the continue control. A blocking first-time panel on screen
  // leaves the advance to the ordinary controls.
  _chapterEndUi = kind == AdvanceKind::Scene && !FtuePanel::BlockingVisible() &&
                  EpisodeSceneFlow::IsLastSceneOfChapter(_player._episode.get(), _player._scene);
  ApplyAdvanceMode();
}

void EpisodeAdvanceGate::ApplyAdvanceMode() {
  ShowControls();
  ArmControls();
}

void EpisodeAdvanceGate::ShowControls() {
  if (_advanceUiHidden) return;
  NextButton* next = _player.nextButton.Get();
  AutoPlayController* autoPlay = _player.autoPlayController.Get();
  if (IsContinueControlInUse()) {
    if (next) next->SetVisible(false);
    if (autoPlay) autoPlay->SetVisible(false);
    SetContinueVisible(true);
    return;
  }
  SetContinueVisible(false);
  const bool autoPlayOn = IsAutoPlayActive();
  if (next) next->SetVisible(!autoPlayOn);
  if (autoPlay) autoPlay->SetVisible(autoPlayOn);
}

void EpisodeAdvanceGate::ArmControls() {
  // The continue button needs no arming, since its click handler reads the stored continuation
  // itself.
  if (!_pendingAdvance || _advanceUiHidden || IsContinueControlInUse()) return;
  if (!IsAutoPlayActive()) {
    NextButton* next = _player.nextButton.Get();
    if (!next) return;
    auto tap = WhilePlayerLives(&EpisodeAdvanceGate::OnNextButtonTapped);
    switch (_pendingKind) {
      case AdvanceKind::StartSegment:
        next->ShowStart(tap);
        break;
      case AdvanceKind::Beat:
        next->ShowNext(tap);
        break;
      case AdvanceKind::Scene:
        next->ShowNextScene(tap);
        break;
    }
    return;
  }
  // IsAutoPlayActive has already found the controller present, so it is used here without another
  // test.
  AutoPlayController& autoPlay = *_player.autoPlayController;
  auto perform = WhilePlayerLives(&EpisodeAdvanceGate::FireAdvance);
  if (_pendingKind == AdvanceKind::Scene)
    autoPlay.ArmSceneEnd(perform);
  else
    autoPlay.ArmAdvance(_pendingKind, perform);
}

std::function<void()> EpisodeAdvanceGate::WhilePlayerLives(void (EpisodeAdvanceGate::*action)()) {
  // The reference to the player is tested before the gate is touched: the gate is reached as the
  // player's member, and a control may fire after the player is gone.
  return [this, player = Ref<ZB_EpisodePlayer>(_player), action] {
    if (player) (this->*action)();
  };
}

void EpisodeAdvanceGate::FireAdvance() {
  // The slot is emptied before the continuation runs, because the continuation often leads
  // straight to the next RequestAdvance, and clearing afterwards would wipe that new request. A
  // second trigger for the same wait finds nothing to run.
  auto continuation = std::exchange(_pendingAdvance, nullptr);
  _chapterEndUi = false;
  SetContinueVisible(false);
  if (!IsAutoPlayActive() && _player.nextButton) _player.nextButton->Hide();
  if (continuation) continuation();
}

void EpisodeAdvanceGate::OnNextButtonTapped() {
  // The hints are told first: the continuation can reach RequestAdvance at once, and that asks
  // whether a blocking panel is visible.
  DismissBlockingHints();
  FireAdvance();
}

void EpisodeAdvanceGate::DismissBlockingHints() {
  // The blocking hint waits for the auto-play toggle, which is hidden while auto-play is off: the next button's tap
  // lets it go as well, so that the story never stays held behind it.
  if (_player.autoPlayFtue) _player.autoPlayFtue->OnAutoPlayPressed();
  if (_player.voiceOverFtue) _player.voiceOverFtue->OnAutoPlayPressed();
}

void EpisodeAdvanceGate::OnContinueClicked() {
  // The click stays connected from Create on, so it can arrive while another control is in charge,
  // while a choice hides the controls or while nothing is awaited. Such a click does nothing, not
  // even a haptic.
  if (!IsContinueControlInUse() || _advanceUiHidden || !_pendingAdvance) return;
  ButtonHaptics::Play(HapticCue::Selection, _player.chapterEndContinueButton.Get());
  FireAdvance();
}

void EpisodeAdvanceGate::DropPendingAdvance() {
  _pendingAdvance = nullptr;
  _chapterEndUi = false;
  // A reset can come while a choice is open. Left set, this flag would keep ShowControls and
  // ArmControls from doing anything for the next start.
  _advanceUiHidden = false;
  SetContinueVisible(false);
  if (_player.autoPlayController) _player.autoPlayController->ResetState();
}

void EpisodeAdvanceGate::HideAllForChapterEnd() {
  // The choice flag stays as it is here and the auto-play controller is hidden but not reset,
  // unlike in DropPendingAdvance.
  _pendingAdvance = nullptr;
  _chapterEndUi = false;
  if (_player.nextButton) _player.nextButton->SetVisible(false);
  if (_player.autoPlayController) _player.autoPlayController->SetVisible(false);
  SetContinueVisible(false);
}

void EpisodeAdvanceGate::SetHiddenForChoice(bool hidden) {
  auto* spawner = _player.messageSpawner.Get();
  if (hidden) {
    _advanceUiHidden = true;
    if (_player.nextButton) _player.nextButton->SetVisible(false);
    if (_player.autoPlayController) _player.autoPlayController->SetVisible(false);
    SetContinueVisible(false);
    if (spawner) spawner->SetNextButtonVisible(false);
    return;
  }
  // Cleared before ApplyAdvanceMode, whose two halves both return while it is set. If nothing is
  // awaited, the control is shown but not armed.
  _advanceUiHidden = false;
  if (spawner) spawner->SetNextButtonVisible(true);
  ApplyAdvanceMode();
}

void EpisodeAdvanceGate::SetContinueVisible(bool visible) {
  CanvasGroup* group = _player.chapterEndContinueGroup.Get();
  if (!group) return;
  group->SetAlpha(visible ? 1 : 0);
  group->SetInteractable(visible);
  group->SetBlocksRaycasts(visible);
  // The group's values are written on each call, but the wave starts or stops only when the
  // visibility changes. Repeated requests for the same state would otherwise restart the label's
  // loop. The first call, from Create, writes the hidden values and ends here.
  if (visible == _chapterEndContinueVisible) return;
  _chapterEndContinueVisible = visible;
  if (visible)
    PlayContinueWave();
  else if (_chapterEndContinueMotion)
    _chapterEndContinueMotion->StopAndShowAll();
}

void EpisodeAdvanceGate::PlayContinueWave() {
  Button* button = _player.chapterEndContinueButton.Get();
  Label* label = button ? button->GetNode().FindInChildren<Label>(true) : nullptr;
  if (!label) return;
  _chapterEndContinueMotion = &label->GetNode().GetOrAdd<ZB_TextMotion>();
  _chapterEndContinueMotion->PlayWaveLoop(CONTINUE_WAVE_DURATION, CONTINUE_WAVE_AMPLITUDE_EM,
                                          CONTINUE_WAVE_INITIAL_DELAY, CONTINUE_WAVE_LOOP_DELAY);
}

bool EpisodeAdvanceGate::IsWaitingForUserTap() const {
  if (_advanceUiHidden) return false;
  if (IsAutoPlayActive()) return _player.autoPlayController->IsWaitingForTap();
  return _player.nextButton && _player.nextButton->IsAwaitingTap();
}

void EpisodeAdvanceGate::FastForwardCurrentBeat() {
  if (!IsAutoPlayActive()) return;
  if (_player.messageSpawner) _player.messageSpawner->CompleteCurrentReveal();
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->StopVoice();
}

void EpisodeAdvanceGate::ResumeAutoPlayIfWaiting() {
  if (IsAutoPlayActive()) _player.autoPlayController->ResumeIfWaiting();
}

}  // namespace lorimend
