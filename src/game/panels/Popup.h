#pragma once
// The message pop-up's window: a short message and, for an alert, one button whose label it sets.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace lorimend {

class Button;
class Label;
class LocalizationManager;

enum class PopUpType {
  Alert = 0,  // with its button
  Blank = 1,  // without
};

class Popup : public Component {
 public:
  Ref<Label> descriptionTxt;
  Ref<Label> btnTxt;
  // The window's button; its row is shown for alerts only.
  Ref<Button> button;
  PopUpType type = PopUpType::Alert;
  // Kept for the authors; not shown.
  std::string title;
  std::string description;
  std::string btnTitle;

  PopUpType Type() const { return type; }
  void SetType(PopUpType value);
  const std::string& Description() const { return description; }
  void SetDescription(std::string_view text);
  const std::string& BtnTitle() const { return btnTitle; }
  void SetBtnTitle(std::string_view text);

 private:
  // The language's direction and font for a label just set; nothing without a localization manager.
  void ApplyTextSettings(Label& label);

  Ref<LocalizationManager> _loc;
};

}  // namespace lorimend
