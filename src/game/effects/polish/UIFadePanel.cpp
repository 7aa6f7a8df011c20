/*
 * Shows and closes a panel with one sequence that moves its alpha and its anchored position
 * together. Both directions are measured from a rest position captured once, and starting either
 * kills the other. Signals are emitted from the sequence's completion, so listeners hear of an end
 * once the motion is over.
 */
#include "game/effects/polish/UIFadePanel.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace lorimend {

void UIFadePanel::OnCreate() {
  _canvasGroup = GetNode().GetOrAdd<CanvasGroup>();
  _rectTransform = GetNode();
  CaptureBasePosition();
  _canvasGroup->SetAlpha(0);
}

void UIFadePanel::OnEnable() { ShowPanel(); }

void UIFadePanel::OnDestroy() { _animSequence.Kill(); }

void UIFadePanel::CaptureBasePosition() {
  // Captured a single time, because a panel caught in the middle of a slide would otherwise take
  // its shifted position for the rest position.
  if (_basePosCaptured || !_rectTransform) return;
  _basePos = _rectTransform->AnchoredPosition();
  _basePosCaptured = true;
}

void UIFadePanel::ShowPanel() {
  _animSequence.Kill();
  CaptureBasePosition();
  if (!_canvasGroup || !_rectTransform) return;
  Node& rect = *_rectTransform;
  _canvasGroup->SetAlpha(0);
  // Starts 30 units above the rest position: for a rest y of 100 the panel slides from 130 to 100,
  // and a close takes it on to 70.
  rect.SetAnchoredPosition(_basePos + Vec2{0, SLIDE_OFFSET});
  // The fade and the slide start together, and the slide is the longer one, so OnPanelShown comes
  // after 0.45 seconds, not 0.4.
  _animSequence = Sequence::Create(*this)
                      .Unscaled()
                      .Append(TweenAlpha(*_canvasGroup, 1, FADE_IN_DURATION).Ease(OutQuad))
                      .Join(TweenAnchoredPosition(rect, _basePos, SLIDE_DURATION).Ease(OutBack{BACK_OVERSHOOT}))
                      .OnComplete([this] { OnPanelShown.Emit(); });
}

void UIFadePanel::ClosePanel() {
  _animSequence.Kill();
  CaptureBasePosition();
  if (!_canvasGroup || !_rectTransform) {
    // Without its parts the panel cannot play the close, but whoever waits for its end still hears of it.
    OnPanelClosed.Emit();
    return;
  }
  // Neither alpha nor position is reset here, so closing a half-shown panel goes on from where it
  // is.
  Node& rect = *_rectTransform;
  _animSequence = Sequence::Create(*this)
                      .Unscaled()
                      .Append(TweenAlpha(*_canvasGroup, 0, FADE_OUT_DURATION).Ease(InQuad))
                      .Join(TweenAnchoredPosition(rect, _basePos - Vec2{0, SLIDE_OFFSET}, FADE_OUT_DURATION)
                                .Ease(InBack{BACK_OVERSHOOT}))
                      .OnComplete([this] { OnPanelClosed.Emit(); });
}

}  // namespace lorimend
