/*
 * Keeps one boolean and mirrors it in two optional nodes, one for each state. A tap flips it and
 * also runs a scale animation measured from the scale the node had at creation; disabling or
 * destroying the component ends that animation.
 */
#include "game/panels/settings/ToggleButton.h"

#include "engine/core/DependencyResolver.h"
#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioManager.h"

namespace lorimend {

void ToggleButton::OnCreate() {
  _btn = GetNode().Get<Button>();
  if (Button* button = _btn.Get()) button->Clicked.Connect(*this, [this] { Click(); });
  _baseScale = GetNode().Scale();
  ShowState();
}

void ToggleButton::OnDisable() {
  KillPunch();
  GetNode().SetScale(_baseScale);
}

void ToggleButton::OnDestroy() { KillPunch(); }

void ToggleButton::SetToggle(bool state) {
  IsOn = state;
  ShowState();
}

void ToggleButton::Click() {
  // State and face are settled before the signal goes out, so a listener that reads GetState sees
  // the new value, and one that calls SetToggle has the last word.
  IsOn = !IsOn;
  ShowState();
  Punch();
  OnToggleChanged.Emit(IsOn);
  if (auto* audio = DependencyResolver::Resolve<AudioManager>()) audio->PlayHaptic(hapticCue);
}

void ToggleButton::ShowState() {
  if (onObject) onObject->SetActive(IsOn);
  if (offObject) offObject->SetActive(!IsOn);
}

void ToggleButton::Punch() {
  // A tap during a punch ends the running one and starts again from the base scale, so that quick
  // taps do not grow the button further and further.
  KillPunch();
  Node& node = GetNode();
  node.SetScale(_baseScale);
  auto restore = [this] { GetNode().SetScale(_baseScale); };
  _punchSequence = Sequence::Create(*this)
                       .Unscaled()
                       .Append(TweenScale(node, _baseScale * PUNCH_SCALE, PUNCH_UP_SECONDS).Ease(OutQuad))
                       .Append(TweenScale(node, _baseScale, PUNCH_DOWN_SECONDS).Ease(OutBack{PUNCH_OVERSHOOT}))
                       .OnComplete(restore)
                       .OnKill(restore);
}

void ToggleButton::KillPunch() { _punchSequence.Kill(); }

}  // namespace lorimend
