#pragma once
// A developer scene's bench for the two-option icon choice: it takes over the panels' response buttons, and a pick
// shrinks the other slots away and punches the picked one, so that the icons and texts can be watched staying inside
// their slots while these scale. The slots are never brought back; the panel stays as the last pick left it.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <vector>

namespace lorimend {

class Node;
class ZB_ChoiceIconPanel;

class ChoiceIconContainmentTestHarness final : public Component {
 public:
  static constexpr float HIDE_SECONDS = 0.3f;

  std::vector<Ref<ZB_ChoiceIconPanel>> panels;
  float popDuration = 0.45f;
  float popScale = 0.18f;
  int vibrato = 6;
  float elasticity = 0.7f;

  // Nothing when either is missing.
  void PlayPreview(ZB_ChoiceIconPanel* panel, Node* pickedRoot);

 protected:
  void OnStart() override;
};

}  // namespace lorimend
