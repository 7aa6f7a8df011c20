#pragma once
// The settings panel's on/off switch: a button whose tap flips the state, shows the on or the off face, gives a short
// scale punch and a haptic cue, and announces the new state. Setting the state from code shows it without a word.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"
#include "game/audio/HapticCue.h"

namespace lorimend {

class Button;
class Node;

class ToggleButton final : public Component {
 public:
  static constexpr float PUNCH_SCALE = 1.15f;
  static constexpr float PUNCH_UP_SECONDS = 0.08f;
  static constexpr float PUNCH_DOWN_SECONDS = 0.22f;
  static constexpr float PUNCH_OVERSHOOT = 2;

  // ---- Authored
  Ref<Node> onObject;
  Ref<Node> offObject;
  HapticCue hapticCue = HapticCue::Selection;
  // The state as last set or tapped; the name the saved settings use for their switches.
  bool IsOn = false;

  // The new state, after a tap.
  Signal<bool> OnToggleChanged;

  // Shows the state and raises nothing.
  void SetToggle(bool state);
  bool GetState() const { return IsOn; }
  // What a tap on the switch does.
  void Click();

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowState();
  void Punch();
  void KillPunch();

  Ref<Button> _btn;
  Sequence _punchSequence;
  Vec2 _baseScale{1, 1};
};

}  // namespace lorimend
