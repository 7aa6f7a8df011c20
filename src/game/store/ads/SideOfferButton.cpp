/*
 * StartFlow runs one task that waits, asks MayAppear, slides the button in, waits again and slides
 * it out; StopFlow can cut in at either wait. _isVisible flips when a slide begins, not when it
 * ends, so a repeated SlideIn or SlideOut does nothing. _slideTween holds the current slide, and
 * each new slide kills the one before it.
 */
#include "game/store/ads/SideOfferButton.h"

#include "engine/core/Wait.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/playback/ZB_EpisodePlayer.h"

namespace lorimend {

void SideOfferButton::OnCreate() {
  _rt = GetNode();
  if (!canvasGroup) canvasGroup = &GetNode().GetOrAdd<CanvasGroup>();
  if (Button* button = OfferButton()) button->Clicked.Connect(*this, [this] { OnTapped(); });
  // Needs _rt and the group from the lines above, since SetX and SetAlpha do nothing without them.
  HideInstant();
}

void SideOfferButton::OnEnable() {
  _episodeStarted =
      ZB_EpisodePlayer::OnEpisodeStarted.Connect([this](float episode) { HandleEpisodeStarted(episode); });
  _episodeEnded = ZB_EpisodePlayer::OnEpisodeEnded.Connect([this](float episode) { HandleEpisodeEnded(episode); });
}

void SideOfferButton::OnDisable() {
  _episodeStarted.Disconnect();
  _episodeEnded.Disconnect();
  _slideTween.Kill();
}

void SideOfferButton::HandleEpisodeEnded(float /*episodeNumber*/) { StopFlow(); }

void SideOfferButton::StartFlow() { _flowRoutine = Run(FlowRoutine()); }

void SideOfferButton::StopFlow() {
  _flowRoutine.Stop();
  _flowRoutine.Reset();
  _slideTween.Kill();
  // With the task stopped, nothing else would take a shown button away.
  if (_isVisible) SlideOut();
}

Task<> SideOfferButton::FlowRoutine() {
  co_await Seconds(AppearDelay());
  // Asked after the wait, so what changed during the delay counts.
  if (!MayAppear()) co_return;
  SlideIn();
  co_await Seconds(StayDuration());
  if (_isVisible) SlideOut();
}

void SideOfferButton::SlideIn() {
  if (_isVisible || !_rt) return;
  _isVisible = true;
  _slideTween.Kill();
  Node& rect = *_rt;
  Button* button = OfferButton();
  if (button) button->GetNode().SetActive(true);
  // Starts from the hidden place even when a slide out was just killed halfway.
  SetX(hiddenX);
  SetAlpha(0);
  SetInteractable(true);
  Sequence slide = Sequence::Create(*this).Unscaled().KillWhenInactive(rect);
  // OutBack runs past visibleX and settles back on it.
  slide.Append(TweenX(rect, visibleX, slideDuration).Ease(OutBack{SLIDE_IN_OVERSHOOT}));
  // Joined to run beside the move: with the default 0.7 s slide the fade takes 0.49 s, so the
  // button is opaque before it comes to rest.
  if (canvasGroup) slide.Join(TweenAlpha(*canvasGroup, 1, slideDuration * FADE_SHARE).Ease(OutSine));
  _slideTween = slide;
}

void SideOfferButton::SlideOut() {
  if (!_isVisible || !_rt) return;
  _isVisible = false;
  _slideTween.Kill();
  Node& rect = *_rt;
  Sequence slide = Sequence::Create(*this).Unscaled().KillWhenInactive(rect);
  // InBack first pulls slightly the other way, then leaves for hiddenX.
  slide.Append(TweenX(rect, hiddenX, slideDuration).Ease(InBack{SLIDE_OUT_OVERSHOOT}));
  if (canvasGroup) slide.Join(TweenAlpha(*canvasGroup, 0, slideDuration * FADE_SHARE).Ease(InSine));
  _slideTween = slide;
}

void SideOfferButton::HideInstant() {
  SetX(hiddenX);
  SetAlpha(0);
  _isVisible = false;
}

void SideOfferButton::SetInteractable(bool interactable) const {
  if (Button* button = OfferButton()) button->SetInteractable(interactable);
}

void SideOfferButton::SetX(float x) {
  if (!_rt) return;
  // Only x is animated; the authored y is kept.
  _rt->SetAnchoredPosition({x, _rt->AnchoredPosition().y});
}

void SideOfferButton::SetAlpha(float alpha) const {
  if (canvasGroup) canvasGroup->SetAlpha(alpha);
}

}  // namespace lorimend
