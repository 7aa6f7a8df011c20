/*
 * Stores the pop-up's type and texts, and passes each on to its widget when that is assigned.
 */
#include "game/panels/Popup.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/locale/LocalizationManager.h"

namespace lorimend {

void Popup::SetType(PopUpType value) {
  type = value;
  if (!button) return;
  Node& buttonNode = button->GetNode();
  // Hiding the parent hides whatever shares the row too; a button without a parent stands for its
  // own row.
  Node& row = buttonNode.Parent() ? *buttonNode.Parent() : buttonNode;
  row.SetActive(type != PopUpType::Blank);
}

void Popup::SetDescription(std::string_view text) {
  description = text;
  if (!descriptionTxt) return;
  descriptionTxt->SetText(description);
  ApplyTextSettings(*descriptionTxt);
}

void Popup::SetBtnTitle(std::string_view text) {
  btnTitle = text;
  if (!btnTxt) return;
  btnTxt->SetText(btnTitle);
  ApplyTextSettings(*btnTxt);
}

void Popup::ApplyTextSettings(Label& label) {
  // Looked up on first use, and again on later calls while none is found.
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (_loc) _loc->ApplyTextSettings(&label, true);
}

}  // namespace lorimend
