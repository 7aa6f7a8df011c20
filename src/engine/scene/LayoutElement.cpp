/*
 * Passes each element's change to a single listener; setting another replaces it, and with none
 * set the change goes unheard.
 */
#include "engine/scene/LayoutElement.h"

namespace lorimend {
namespace {

std::function<void(Node&)>& Listener() {
  static std::function<void(Node&)> listener;
  return listener;
}

}  // namespace

void ILayoutElement::Changed(Node& node) {
  if (Listener()) Listener()(node);
}

void ILayoutElement::SetChangeListener(std::function<void(Node&)> listener) { Listener() = std::move(listener); }

}  // namespace lorimend
