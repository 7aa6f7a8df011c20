/*
 * Holds an on-off value and, through an optional group, keeps other toggles off while one is on.
 * SetOn updates the value and the check mark, lets the group turn the others off, and only then
 * notifies, so the others report false before this one reports true.
 */
#include "engine/ui/widgets/Toggle.h"

#include "engine/scene/Node.h"

#include <algorithm>

namespace lorimend {

void Toggle::SetOn(bool on, bool notify) {
  if (on == _on) return;
  if (!on && _group && !_group->AllowSwitchOff() && _group->Active() == this) return;
  _on = on;
  ShowCheckmark();
  if (on && _group) _group->TurnedOn(*this);
  if (notify) ValueChanged.Emit(on);
}

void Toggle::SetCheckmark(Node& checkmark) {
  _checkmark = checkmark;
  ShowCheckmark();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (_group.Get() == group) return;
  if (_group) _group->Leave(*this);
  _group = group;
  if (group) {
    group->Join(*this);
    // A toggle that joins while on wins over the one already on.
    if (_on) group->TurnedOn(*this);
  }
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetOn(!_on);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (_checkmark) _checkmark->SetActive(_on);
}

Toggle* ToggleGroup::Active() const {
  for (const Ref<Toggle>& toggle : _toggles) {
    if (toggle && toggle->IsOn()) return toggle.Get();
  }
  return nullptr;
}

void ToggleGroup::Join(Toggle& toggle) { _toggles.emplace_back(toggle); }

void ToggleGroup::Leave(Toggle& toggle) {
  std::erase_if(_toggles, [&](const Ref<Toggle>& held) { return !held || held.Get() == &toggle; });
}

void ToggleGroup::TurnedOn(Toggle& toggle) {
  // Copied: turning one off may change the group.
  std::vector<Ref<Toggle>> toggles = _toggles;
  for (const Ref<Toggle>& other : toggles) {
    if (other && other.Get() != &toggle && other->IsOn()) {
      // Set directly, because SetOn would refuse to switch off the group's active toggle when
      // switching off is not allowed.
      other->_on = false;
      other->ShowCheckmark();
      other->ValueChanged.Emit(false);
    }
  }
}

}  // namespace lorimend
