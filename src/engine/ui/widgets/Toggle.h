#pragma once
// An on-off control. Its check mark node is shown while it is on. In a group, turning one on turns the others off;
// a group that does not allow switching off keeps its one toggle on when it is clicked again.

#include "engine/core/Signal.h"
#include "engine/ui/widgets/Selectable.h"

#include <vector>

namespace lorimend {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Each change of the value, whether by a click or by SetOn with notify.
  Signal<bool> ValueChanged;

  bool IsOn() const { return _on; }
  void SetOn(bool on, bool notify = true);
  void SetCheckmark(Node& checkmark);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* Group() const { return _group.Get(); }

  void OnPointerClick(const PointerEvent& event) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override { SetGroup(nullptr); }

 private:
  friend class ToggleGroup;
  void ShowCheckmark();

  bool _on = false;
  Ref<Node> _checkmark;
  Ref<ToggleGroup> _group;
};

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return _allowSwitchOff; }
  void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
  // The first toggle that is on, in the order they joined.
  Toggle* Active() const;

 private:
  friend class Toggle;
  void Join(Toggle& toggle);
  void Leave(Toggle& toggle);
  void TurnedOn(Toggle& toggle);

  bool _allowSwitchOff = false;
  std::vector<Ref<Toggle>> _toggles;
};

}  // namespace lorimend
