/*
 * On start, each response button loses its click handlers and gets one that plays a preview on its
 * panel. The preview shrinks and hides the other slots, then punches the picked one.
 */
#include "devtools/harness/ChoiceIconContainmentTestHarness.h"

#include "engine/motion/Easing.h"
#include "engine/motion/Tween.h"
#include "engine/motion/TweenTargets.h"
#include "engine/scene/Node.h"
#include "engine/ui/widgets/Button.h"
#include "game/choices/ZB_ChoiceIconPanel.h"

namespace lorimend {

void ChoiceIconContainmentTestHarness::OnStart() {
  for (const Ref<ZB_ChoiceIconPanel>& panel : panels) {
    if (!panel) continue;
    for (const ResponseSlot& slot : panel->responses) {
      if (!slot.button || !slot.root) continue;
      slot.button->Clicked.Clear();
      slot.button->Clicked.Connect(*this, [this, panel, root = slot.root] { PlayPreview(panel.Get(), root.Get()); });
    }
  }
}

void ChoiceIconContainmentTestHarness::PlayPreview(ZB_ChoiceIconPanel* panel, Node* pickedRoot) {
  if (!panel || !pickedRoot) return;
  for (const ResponseSlot& slot : panel->responses) {
    Node* other = slot.root.Get();
    if (!other || other == pickedRoot) continue;
    KillTweensOf(*other);
    // The tween ends after this call has returned, so its callback holds a Ref and checks that the
    // node still exists.
    TweenScale(*other, 0.f, HIDE_SECONDS).Ease(InBack{}).Unscaled().OnComplete([hidden = Ref<Node>(other)] {
      if (hidden) hidden->SetActive(false);
    });
  }
  // A second pick can come in the middle of a punch; stopping it and restoring scale 1 keeps the
  // new punch from starting at a distorted size.
  KillTweensOf(*pickedRoot);
  pickedRoot->SetScale(1);
  PunchScale(*pickedRoot, Vec2(popScale), popDuration, vibrato, elasticity).Unscaled();
}

}  // namespace lorimend
