#pragma once
// A control that is clicked. Its node is named after the field that holds it, which is how the playtest driver and
// tests find it.

#include "engine/core/Signal.h"
#include "engine/ui/widgets/Selectable.h"

#include <string_view>

namespace lorimend {

class Button : public Selectable, public IPointerClickHandler {
 public:
  // While interactable only.
  Signal<> Clicked;

  // The button on the first node of that name in the loaded scenes, active ones only.
  static Button* Find(std::string_view nodeName);

  void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace lorimend
