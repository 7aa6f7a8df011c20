#pragma once
// The episode player's small duties: the pointing hands that appear when the player hesitates to tap (the next
// button's, auto-play's and the one over the choice buttons), and the read-only queries others make of the player
// (the current beat's text, the current scene's index and name). Main thread only.

#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace lorimend {

class CanvasGroup;
class ZB_EpisodePlayer;

class EpisodeHints {
 public:
  // How long the player may hesitate before a hand points, without a game manager.
  static constexpr float DEFAULT_IDLE_HAND_SECONDS = 10;

  explicit EpisodeHints(ZB_EpisodePlayer& player);

  // Once a frame, on unscaled frame time.
  void Update(float unscaledDeltaSeconds);

  // The hand that fits the current advance mode; none while a first-time hint panel is visible.
  void ShowHand();
  void HideHand();

  // The beat last put on screen: its localized title when not blank, else its localized text.
  std::string CurrentBeatDisplayText() const;
  float IdleHandSeconds() const;

 private:
  void UpdateTapHint(float deltaSeconds);
  void UpdateChoiceHint(float deltaSeconds);
  void SetHandShown(bool autoPlayHand, bool shown);

  ZB_EpisodePlayer& _player;
  float _idleHandTimer = 0;
  bool _idleHandShown = false;
  Ref<CanvasGroup> _handCg;
  Ref<CanvasGroup> _handAutoCg;
  float _choiceIdleTimer = 0;
  bool _choiceHandShown = false;
};

}  // namespace lorimend
