#include "game/panels/Popup.h"

#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"

namespace lorimend {

void Popup::SetType(PopUpType value) {
  type = value;
  if (!button) return;
  Node& buttonNode = button->GetNode();
  Node& row = buttonNode.Parent() ? *buttonNode.Parent() : buttonNode;
  row.SetActive(type != PopUpType::Blank);
}

void Popup::SetDescription(std::string_view text) {
  description = text;
  if (descriptionTxt) descriptionTxt->SetText(description);
}

void Popup::SetBtnTitle(std::string_view text) {
  btnTitle = text;
  if (btnTxt) btnTxt->SetText(btnTitle);
}

}  // namespace lorimend
