#pragma once
// The advance button of manual play. The episode player arms it with a continuation; it becomes tappable only after
// a short ready delay, so a tap meant for the previous line does not skip this one, and shows a waiting look (label
// faded out, loading animation and disabled face in) while nothing is armed. Its faces and label follow the theme.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/motion/Sequence.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"

#include <functional>
#include <vector>

namespace lorimend {

class Button;
class CanvasGroup;
class Image;
class Label;
class LocalizationManager;
class Node;
class ParticleSystem;

class NextButton final : public Component {
 public:
  static constexpr float TRANSITION_DUR = 0.08f;
  static constexpr float READY_DELAY = 0.5f;
  static constexpr float CLICK_SQUASH_X = 1.06f;
  static constexpr float CLICK_SQUASH_Y = 0.88f;
  static constexpr float CLICK_SQUASH_DUR = 0.05f;
  static constexpr float CLICK_POP_X = 0.95f;
  static constexpr float CLICK_POP_Y = 1.13f;
  static constexpr float CLICK_POP_DUR = 0.09f;
  static constexpr float CLICK_SETTLE_DUR = 0.16f;
  static constexpr float CLICK_OVERSHOOT = 3.4f;

  // Set when the scene is built; every one may be missing.
  Ref<CanvasGroup> canvasGroup;
  Ref<Button> button;
  // The component's own image when unset.
  Ref<Image> enabledImage;
  Ref<Image> disabledImage;
  Ref<Node> LoadingAnim;
  Ref<Node> buttonText;
  // Under buttonText: the look of every stop, and the one that replaces it while a segment waits for its start tap,
  // so that the player starts a video rather than skips one. Without them one label serves every stop.
  Ref<Node> nextLook;
  Ref<Node> startLook;
  std::vector<Ref<Image>> tintImages;
  Ref<ParticleSystem> clickParticles;
  int handMaxShowCount = 3;

  // Interactable with a continuation armed.
  bool IsAwaitingTap() const;

  // The four arm the button alike, through the ready delay; a second arm restarts the delay.
  void ShowStart(std::function<void()> onTap);
  void ShowNext(std::function<void()> onTap);
  void ShowNextScene(std::function<void()> onTap);
  void ShowEndEpisode(std::function<void()> onTap);
  // Hiding also drops the continuation.
  void SetVisible(bool visible);
  // The waiting look, with nothing armed.
  void Hide();
  void ShowProgressFill(float pct);
  // The loading state; an armed continuation stays stored.
  void HideProgress();

  // The button's click.
  void HandleTap();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Arm(std::function<void()> onTap, bool startsSegment = false);
  void EnterLoadingState();
  void ApplyLabelStyle();
  void ApplyThemeTint();
  void Fade(Tween& tween, const Ref<CanvasGroup>& group, float target);
  void CancelReadyDelay();
  void SetButtonInteractable(bool interactable);
  void OfferTutorialHand();
  void PlayClickEffect();
  void KillClickEffect();
  Task<> ReadyLater();

  Ref<CanvasGroup> _loadingCg;
  Ref<CanvasGroup> _disabledCg;
  Ref<CanvasGroup> _textCg;
  Ref<Node> _fxTf;
  Vec2 _fxScale{1, 1};
  Sequence _clickSeq;
  std::function<void()> _tapCallback;
  TaskHandle _readyDelay;
  Tween _loadingFadeTween;
  Tween _disabledFadeTween;
  Tween _textFadeTween;
  Ref<Label> _textLabel;
  Ref<Label> _startLabel;
  Ref<LocalizationManager> _loc;
  bool _locSubscribed = false;
  bool _isLoadingState = false;
  ScopedConnection _languageConnection;
  ScopedConnection _themeConnection;
};

}  // namespace lorimend
