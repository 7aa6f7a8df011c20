#pragma once
// Brings a panel in by fading it up while it slides down from a little above its place, and takes it out by fading
// it while it slides on down, on unscaled time. It announces both ends; what follows a close (hiding the panel,
// closing it through the panel manager) is up to whoever listens.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

namespace lorimend {

class CanvasGroup;

class UIFadePanel final : public Component {
 public:
  static constexpr float SLIDE_OFFSET = 30;
  static constexpr float FADE_IN_DURATION = 0.4f;
  static constexpr float SLIDE_DURATION = 0.45f;
  static constexpr float FADE_OUT_DURATION = 0.35f;
  static constexpr float BACK_OVERSHOOT = 1.1f;

  Signal<> OnPanelShown;
  Signal<> OnPanelClosed;

  // Also runs whenever the panel is enabled.
  void ShowPanel();
  void ClosePanel();

  bool IsAnimating() const { return _animSequence.IsActive(); }
  // The anchored rest position, captured once for the component's life.
  Vec2 BasePosition() const { return _basePos; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void CaptureBasePosition();

  Ref<CanvasGroup> _canvasGroup;
  Ref<Node> _rectTransform;
  Sequence _animSequence;
  Vec2 _basePos{0, 0};
  bool _basePosCaptured = false;
};

}  // namespace lorimend
