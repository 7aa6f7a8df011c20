/*
 * Keeps one shared count of pause requests and signals only when it leaves zero or returns to it.
 */
#include "game/state/GamePause.h"

namespace lorimend {

Signal<>& GamePause::OnGamePaused() {
  static Signal<> signal;
  return signal;
}

Signal<>& GamePause::OnGameResumed() {
  static Signal<> signal;
  return signal;
}

void GamePause::Pause() {
  if (++_requests == 1) OnGamePaused().Emit();
}

void GamePause::Resume() {
  if (_requests == 0) return;
  if (--_requests == 0) OnGameResumed().Emit();
}

void GamePause::ResumeAll() {
  ++_generation;
  if (_requests == 0) return;
  // Zeroed before the signal, so a listener that asks IsPaused sees the game running and one that
  // pauses again opens a fresh request.
  _requests = 0;
  OnGameResumed().Emit();
}

void GamePause::Hold::Take() {
  if (Held()) return;
  _held = true;
  _generation = GamePause::_generation;
  GamePause::Pause();
}

void GamePause::Hold::Release() {
  if (!Held()) {
    _held = false;
    return;
  }
  _held = false;
  GamePause::Resume();
}

}  // namespace lorimend
