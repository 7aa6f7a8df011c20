#pragma once
// The episode player's advance gate. Whenever the story waits for the player it stores what comes next and arms
// exactly one control to trigger it: the next button, the auto-play timer, or, at the end of the chapter's last
// scene, the chapter-end continue button with its waving label. While a choice is on screen the controls are hidden
// and the awaited advance is kept for when they come back. Main thread only.

#include "engine/core/Object.h"
#include "game/playback/AdvanceKind.h"

#include <functional>
#include <vector>

namespace lorimend {

class ZB_EpisodePlayer;
class ZB_TextMotion;

class EpisodeAdvanceGate {
 public:
  static constexpr float CONTINUE_WAVE_DURATION = 1.25f;
  static constexpr float CONTINUE_WAVE_AMPLITUDE_EM = 0.09f;
  static constexpr float CONTINUE_WAVE_INITIAL_DELAY = 0.35f;
  static constexpr float CONTINUE_WAVE_LOOP_DELAY = 1.1f;

  explicit EpisodeAdvanceGate(ZB_EpisodePlayer& player);

  // The player's creation step: the continue button's click, and the half-assigned check.
  void Create();
  // The player's enable and disable steps: the auto-play setting's subscription, and the continue control.
  void Enable();
  void Disable();

  // The saved auto-play toggle is on and an auto-play controller is there.
  bool IsAutoPlayActive() const;
  // The awaited advance is the chapter's last scene end and the continue control is complete.
  bool IsContinueControlInUse() const;

  // Stores the continuation and arms the one control that fits; a new request replaces an awaited one.
  void RequestAdvance(AdvanceKind kind, std::function<void()> continuation);
  void ShowControls();
  void ArmControls();
  // Shows the control in charge, then arms it: after a change of the auto-play setting, and on demand.
  void ApplyAdvanceMode();
  // Performs the awaited advance: the next button's tap, the auto-play timer and the continue button call it.
  void FireAdvance();
  // Every reset of the player's run-time state: no awaited advance, no choice, the auto-play controller reset.
  void DropPendingAdvance();
  // The chapter end: nothing awaited, and no advance control shows.
  void HideAllForChapterEnd();
  // Hides every advance control while a choice is on screen, and brings them back armed afterwards.
  void SetHiddenForChoice(bool hidden);
  bool IsHiddenForChoice() const { return _advanceUiHidden; }
  void SetContinueVisible(bool visible);
  // Whether the control in charge waits for a tap; what the idle hint and the stall diagnostics ask.
  bool IsWaitingForUserTap() const;

  bool HasPendingAdvance() const { return static_cast<bool>(_pendingAdvance); }

  // While auto-play is on: completes the current message reveal and stops the voice line.
  void FastForwardCurrentBeat();
  // While auto-play is on: lets a paused auto-play controller go on.
  void ResumeAutoPlayIfWaiting();

 private:
  void OnContinueClicked();
  void PlayContinueWave();
  // Runs the action only while the player lives: the controls may keep an armed continuation past it.
  std::function<void()> WhilePlayerLives(void (EpisodeAdvanceGate::*action)());
  // The next button's tap: a blocking first-time hint gives way to it as to the auto-play toggle.
  void OnNextButtonTapped();
  void DismissBlockingHints();
  bool IsContinueComplete() const;

  ZB_EpisodePlayer& _player;
  std::function<void()> _pendingAdvance;
  AdvanceKind _pendingKind = AdvanceKind::StartSegment;
  bool _chapterEndUi = false;
  bool _advanceUiHidden = false;
  Ref<ZB_TextMotion> _chapterEndContinueMotion;
  bool _chapterEndContinueVisible = false;
  std::vector<ScopedConnection> _enabledConnections;
};

}  // namespace lorimend
