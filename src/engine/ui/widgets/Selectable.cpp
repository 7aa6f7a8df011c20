/*
 * Turns pointer events and interactability into one of four states and paints that state on a
 * graphic or on the node's scale. The handlers only set flags and call Refresh, which recomputes
 * the state and repaints when it differs. Restyle repaints the current state after a styling
 * change, but only while active. Show computes each look from the stored rest colour or rest
 * scale, so repeated painting never accumulates.
 */
#include "engine/ui/widgets/Selectable.h"

#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace lorimend {

void Selectable::SetInteractable(bool interactable) {
  _interactable = interactable;
  Refresh();
}

bool Selectable::IsInteractable() const { return _interactable && CanvasGroup::EffectiveInteractable(GetNode()); }

void Selectable::SetTransition(Transition transition) {
  if (transition == _transition) return;
  // Leave the old transition's look at rest before the new one takes over.
  if (IsActiveAndEnabled()) Show(SelectableState::Normal);
  _transition = transition;
  Restyle();
}

void Selectable::SetTintTarget(Graphic& target) {
  _tintTarget = target;
  _restColor = target.GetColor();
  Restyle();
}

void Selectable::SetRestColor(const Color& color) {
  _restColor = color;
  Restyle();
}

void Selectable::SetTintColors(const TintColors& colors) {
  _colors = colors;
  Restyle();
}

void Selectable::SetPressedScale(float scale) {
  _pressedScale = scale;
  Restyle();
}

void Selectable::OnEnable() {
  // OnDisable has put the scale back by now. Were a node disabled while pressed left at 0.95, that
  // would become its rest scale and the next press would show 0.9025.
  _restScale = GetNode().Scale();
  if (!_tintTarget) {
    _tintTarget = GetNode().Get<Graphic>();
    if (_tintTarget) _restColor = _tintTarget->GetColor();
  }
  _hovered = _pressed = false;
  Refresh();
  // Refresh paints nothing when the state is still Normal, so the first look needs this call.
  Restyle();
}

void Selectable::OnDisable() {
  _hovered = _pressed = false;
  _state = SelectableState::Normal;
  Show(_state);
}

void Selectable::OnPointerEnter(const PointerEvent&) {
  _hovered = true;
  Refresh();
}

void Selectable::OnPointerLeave(const PointerEvent&) {
  _hovered = false;
  Refresh();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  // A press that starts while not interactable stays ignored, even if the control becomes
  // interactable before release.
  _pressed = IsInteractable();
  Refresh();
}

void Selectable::OnPointerUp(const PointerEvent&) {
  _pressed = false;
  Refresh();
}

SelectableState Selectable::ComputeState() const {
  if (!IsInteractable()) return SelectableState::Disabled;
  if (_pressed && _hovered) return SelectableState::Pressed;
  return _hovered ? SelectableState::Hovered : SelectableState::Normal;
}

void Selectable::Refresh() {
  SelectableState state = ComputeState();
  if (state == _state) return;
  _state = state;
  Restyle();
}

void Selectable::Restyle() {
  // Before it wakes, the node's scale is not yet known to be its rest scale.
  if (IsActiveAndEnabled()) Show(_state);
}

void Selectable::Show(SelectableState state) {
  switch (_transition) {
    case Transition::None:
      return;
    case Transition::Tint: {
      if (!_tintTarget) return;
      // Indexed by the state, so the order must match SelectableState.
      const Color colors[] = {_colors.normal, _colors.hovered, _colors.pressed, _colors.disabled};
      _tintTarget->SetColor(_restColor * colors[static_cast<int>(state)]);
      return;
    }
    case Transition::Scale:
      GetNode().SetScale(state == SelectableState::Pressed ? _restScale * _pressedScale : _restScale);
      return;
  }
}

}  // namespace lorimend
