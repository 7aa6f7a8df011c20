#pragma once
// The panel shown while the game waits for a connection: it draws above everything, holds one game pause request
// while it is up, and offers a retry that asks for a fresh connectivity check.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

namespace lorimend {

class Button;

class NoInternet : public UIPanel {
 public:
  static constexpr int SORT_ORDER = 1000;

  // The player asked to try again; the connectivity checker answers with a probe.
  static Signal<>& RetryRequested();

  Ref<Button> retryButton;

  // Hides the panel through the manager, which also drops it from the history.
  void CloseScreen();
  bool HoldsPause() const { return _pause.Held(); }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  GamePause::Hold _pause;
};

}  // namespace lorimend
