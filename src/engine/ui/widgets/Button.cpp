/*
 * Emits Clicked for clicks that arrive while interactable; Find gives null when the node or its
 * Button is missing.
 */
#include "engine/ui/widgets/Button.h"

#include "engine/scene/SceneManager.h"

namespace lorimend {

Button* Button::Find(std::string_view nodeName) {
  Node* node = SceneManager::Get().FindNode(nodeName);
  return node ? node->Get<Button>() : nullptr;
}

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Clicked.Emit();
}

}  // namespace lorimend
