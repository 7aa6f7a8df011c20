#pragma once
// The base of the controls a player presses: it tracks hover and press, knows whether it is interactable (its own
// flag and every canvas group above it), and shows its state by tinting a target graphic (its colour at rest times
// the state's tint) or by scaling its node while pressed.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/Graphic.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"

namespace lorimend {

enum class SelectableState { Normal, Hovered, Pressed, Disabled };
enum class Transition { None, Tint, Scale };

struct TintColors {
  Color normal = Color::White();
  Color hovered = Color::Rgb(0xF5F5F5);
  Color pressed = Color::Rgb(0xC8C8C8);
  Color disabled = Color::Rgb(0xC8C8C8, 0.5f);
};

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerLeaveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
 public:
  static constexpr float DEFAULT_PRESSED_SCALE = 0.95f;

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool interactable);
  // Its own flag and the canvas groups above it.
  bool IsInteractable() const;
  SelectableState State() const { return _state; }

  Transition GetTransition() const { return _transition; }
  void SetTransition(Transition transition);
  // Takes the target's colour as its colour at rest.
  void SetTintTarget(Graphic& target);
  Graphic* TintTarget() const { return _tintTarget.Get(); }
  // For code that recolours a tinted graphic: the new colour at rest.
  void SetRestColor(const Color& color);
  void SetTintColors(const TintColors& colors);
  const TintColors& GetTintColors() const { return _colors; }
  // The node's scale while pressed, relative to its scale at rest.
  void SetPressedScale(float scale);

  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerLeave(const PointerEvent& event) override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Canvas groups change without telling anyone, so the state is checked once a frame.
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  SelectableState ComputeState() const;
  void Restyle();
  void Show(SelectableState state);

  bool _interactable = true;
  bool _hovered = false;
  bool _pressed = false;
  SelectableState _state = SelectableState::Normal;
  Transition _transition = Transition::Tint;
  Ref<Graphic> _tintTarget;
  Color _restColor = Color::White();
  TintColors _colors;
  float _pressedScale = DEFAULT_PRESSED_SCALE;
  Vec2 _restScale{1, 1};
};

}  // namespace lorimend
