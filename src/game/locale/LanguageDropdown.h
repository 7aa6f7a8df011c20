#pragma once
// The settings control that lists the supported languages, each under its display name, and switches the language
// when the player picks one. Its caption reads in the chosen language's direction and font. Opening the list and
// picking from it click and tick like every other control; the list opens at its top.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/locale/LanguageDefinitions.h"

#include <vector>

namespace lorimend {

class Dropdown;
class Label;
class LocalizationManager;

class LanguageDropdown final : public Component {
 public:
  // The dropdown's caption; set by the screen that builds it.
  Ref<Label> caption;

  const std::vector<LanguageEntry>& Languages() const { return _languages; }
  // What picking the option at this index does.
  void OnValueChanged(int index);
  // What a tap on the dropdown, or its submit action, does.
  void OnOpened();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BuildOptions();
  void ApplyToCaption();
  static void PlayFeedback();
  Task<> ResetListToTop();

  Ref<Dropdown> _dropdown;
  Ref<LocalizationManager> _loc;
  std::vector<LanguageEntry> _languages;
  ScopedConnection _listening;
  ScopedConnection _repicking;
  ScopedConnection _opening;
};

}  // namespace lorimend
