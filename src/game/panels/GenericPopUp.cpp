/*
 * Opens and closes one window with a pair of fades, for the window and for the dimmer behind it.
 * ShowPopUp switches the window on and fills it before fading in; ClosePopUp fades both out, and
 * Closed then switches the window off and announces it. Both entry points kill the running fades
 * before starting their own, so the latest call decides the outcome.
 */
#include "game/panels/GenericPopUp.h"

#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"

namespace lorimend {

Signal<>& GenericPopUp::PopUpClosed() {
  static Signal<> signal;
  return signal;
}

void GenericPopUp::OnCreate() {
  _instance = this;
  _backgroundImage = GetNode().Get<Image>();
  if (popup && !popupFadeGroup) popupFadeGroup = popup->GetNode().Get<CanvasGroup>();
  if (popupFadeGroup) popupFadeGroup->SetAlpha(0);
  if (_backgroundImage) {
    _backgroundImage->SetAlpha(0);
    // A dimmer nobody sees must not swallow the taps meant for the game behind it.
    _backgroundImage->SetRaycastTarget(false);
  }
  if (popup) {
    popup->GetNode().SetActive(false);
    if (popup->button) popup->button->Clicked.Connect(*this, [this] { ClosePopUp(); });
  }
}

void GenericPopUp::OnDestroy() {
  // A newer pop-up may have taken the static reference, which is then left alone.
  if (_instance.Get() == this) _instance.Reset();
}

bool GenericPopUp::IsShowing() const { return popup && popup->GetNode().ActiveInHierarchy(); }

void GenericPopUp::ShowPopUp(PopUpType type, std::string_view description, std::string_view btnTitle) {
  if (!popup) return;
  GetNode().SetAsLastSibling();
  popup->GetNode().SetActive(true);
  popup->SetType(type);
  popup->SetDescription(description);
  popup->SetBtnTitle(btnTitle);
  // A close still fading would otherwise end in Closed and hide the window just opened.
  KillFades();
  if (_backgroundImage) {
    _backgroundImage->SetRaycastTarget(true);
    _backgroundFadeTween =
        TweenAlpha(*_backgroundImage, BACKGROUND_ALPHA, FADE_DURATION).Ease(InOutSine).Unscaled().Owner(*this);
  }
  if (popupFadeGroup) {
    _popupFadeTween = TweenAlpha(*popupFadeGroup, 1, FADE_DURATION).Ease(InOutSine).Unscaled().Owner(*this);
  }
}

void GenericPopUp::ClosePopUp() {
  KillFades();
  if (_backgroundImage) {
    _backgroundFadeTween = TweenAlpha(*_backgroundImage, 0, FADE_DURATION).Ease(InOutSine).Unscaled().Owner(*this);
  }
  // Without a group there is no window fade to wait for, so the window goes at once while the
  // dimmer still fades.
  if (!popupFadeGroup) {
    Closed();
    return;
  }
  _popupFadeTween =
      TweenAlpha(*popupFadeGroup, 0, FADE_DURATION).Ease(InOutSine).Unscaled().Owner(*this).OnComplete([this] {
        Closed();
      });
}

void GenericPopUp::Closed() {
  if (popup) popup->GetNode().SetActive(false);
  if (_backgroundImage) _backgroundImage->SetRaycastTarget(false);
  // Comes last, so a listener finds the window gone and can open the next one without this method
  // switching it off again.
  PopUpClosed().Emit();
}

void GenericPopUp::KillFades() {
  _backgroundFadeTween.Kill();
  _popupFadeTween.Kill();
}

}  // namespace lorimend
