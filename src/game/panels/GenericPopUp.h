#pragma once
// The message pop-up: one instance in the scene shows a short message over a dimmed screen, with a button for an
// alert, and announces through PopUpClosed once its window has faded out. Purchase messages use it, and parts that
// must wait for the player to read one wait for that event.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "game/panels/Popup.h"

#include <string_view>

namespace lorimend {

class CanvasGroup;
class Image;

class GenericPopUp : public Component {
 public:
  static constexpr float FADE_DURATION = 0.25f;
  static constexpr float BACKGROUND_ALPHA = 0.9f;

  static GenericPopUp* Instance() { return _instance.Get(); }
  static Signal<>& PopUpClosed();

  Ref<Popup> popup;
  // The window's opacity group; taken from the window at wake when unset.
  Ref<CanvasGroup> popupFadeGroup;

  // The window is on screen.
  bool IsShowing() const;
  // Texts are shown as passed: callers pass final texts.
  void ShowPopUp(PopUpType type, std::string_view description, std::string_view btnTitle);
  void ShowBtn(PopUpType type, std::string_view description, std::string_view btnTitle) {
    ShowPopUp(type, description, btnTitle);
  }
  void ClosePopUp();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void KillFades();
  void Closed();

  static inline Ref<GenericPopUp> _instance;
  Ref<Image> _backgroundImage;
  Tween _backgroundFadeTween;
  Tween _popupFadeTween;
};

}  // namespace lorimend
