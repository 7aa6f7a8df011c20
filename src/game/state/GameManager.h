#pragma once
// The game scene's face of the pause requests and the gate of the chapter-end interstitial. Pausing goes through the
// one counter of GamePause, which panels also hold directly; the time scale is never touched. The end card asks the
// gate whether an interstitial should run; it starts one through the service facade without waiting for it, and the
// end card goes on at once. It also holds the idle time before the episode player's tap hint.
// Registered with DependencyResolver. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/state/GamePause.h"

#include <functional>
#include <string>

namespace lorimend {

class AudioManager;
class Containers;

class GameManager final : public Component {
 public:
  static constexpr float DEFAULT_IDLE_HAND_SECONDS = 10;

  static Signal<>& OnGamePaused() { return GamePause::OnGamePaused(); }
  static Signal<>& OnGameResumed() { return GamePause::OnGameResumed(); }
  // After a chapter-end interstitial that was started has finished, shown or not; the remove-ads offer follows it.
  static inline Signal<> OnInterstitialFinished;
  // Whether a rewarded video finished fewer than the given seconds ago; the rewarded-ad flows sit above this layer and
  // the game scene fills it. Unset, no rewarded video counts as recent.
  static inline std::function<bool(float seconds)> rewardedAdWithin;

  // ---- Authored
  float idleHandSeconds = DEFAULT_IDLE_HAND_SECONDS;
  // Looked up at start when not set.
  Ref<Containers> containers;
  Ref<AudioManager> audioManager;

  bool IsPaused() const { return GamePause::IsPaused(); }
  float IdleHandSeconds() const { return idleHandSeconds; }
  void Pause() { GamePause::Pause(); }
  // A release without an open request changes nothing.
  void Resume() { GamePause::Resume(); }
  // Releases every open request.
  void ForceResume();

  // The interstitial gate at the end of the chapter episodeNumber; onComplete runs exactly once, before it returns.
  void TryShowInterstitial(float episodeNumber, const std::function<void()>& onComplete);

  // "Level_003" for a whole chapter, "Level_2_5" for chapter 2.5.
  static std::string PlacementFor(float episodeNumber);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  static Task<> ShowThenOffer(std::string placement);
};

}  // namespace lorimend
