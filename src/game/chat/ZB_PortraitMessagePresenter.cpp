/*
 * Searches the container's direct children from last to first, initially for a choice entry;
 * finding one clears the chat through it and ends the frame's work, so messages after it stay.
 * Otherwise it looks for the newest message and destroys the messages before it. Children of other
 * kinds are left alone.
 */
#include "game/chat/ZB_PortraitMessagePresenter.h"

#include "engine/scene/Node.h"
#include "game/chat/ZB_MessageElement.h"
#include "game/choices/ZB_ChoiceButton.h"

namespace lorimend {
namespace {

bool IsChoice(const Node& child) { return child.Get<ZB_ChoiceButton>() != nullptr; }

bool IsMessage(const Node& child) { return child.Get<ZB_MessageElement>() != nullptr; }

}  // namespace

void ZB_PortraitMessagePresenter::Reset() { messageContainer = GetNode(); }

void ZB_PortraitMessagePresenter::LateUpdate() {
  if (!messageContainer || messageContainer->ChildCount() == 0) return;
  Node& container = *messageContainer;
  const size_t count = container.ChildCount();

  // A choice entry clears itself and everything before it that belongs to the chat.
  for (size_t index = count; index-- > 0;) {
    if (!IsChoice(container.Child(index))) continue;
    for (size_t earlier = 0; earlier <= index; ++earlier) {
      Node& child = container.Child(earlier);
      if (IsChoice(child) || IsMessage(child)) child.Destroy();
    }
    return;
  }

  // Stays at count when there is no message; the loop below then passes over every child and
  // destroys none.
  size_t newest = count;
  for (size_t index = count; index-- > 0;) {
    if (IsMessage(container.Child(index))) {
      newest = index;
      break;
    }
  }
  for (size_t index = 0; index < newest; ++index) {
    Node& child = container.Child(index);
    if (IsMessage(child)) child.Destroy();
  }
}

}  // namespace lorimend
