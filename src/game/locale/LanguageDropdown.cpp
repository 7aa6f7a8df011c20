#include "game/locale/LanguageDropdown.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Dropdown.h"
#include "game/locale/LocalizationManager.h"

#include <string>

namespace lorimend {

void LanguageDropdown::OnCreate() { _dropdown = GetNode().Get<Dropdown>(); }

void LanguageDropdown::OnEnable() {
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (!_loc.Get()) {
    Log::Warning("[LanguageDropdown] LocalizationManager not found.");
    return;
  }
  BuildOptions();
  if (Dropdown* dropdown = _dropdown.Get()) {
    _listening = dropdown->SelectionChanged.Connect([this](int index) { OnValueChanged(index); });
  }
}

void LanguageDropdown::OnDisable() { _listening.Disconnect(); }

void LanguageDropdown::BuildOptions() {
  LocalizationManager* loc = _loc.Get();
  Dropdown* dropdown = _dropdown.Get();
  if (!loc || !dropdown) return;
  std::vector<LanguageEntry> languages = loc->GetSupportedLanguages();
  if (languages.empty()) return;
  _languages = std::move(languages);
  std::vector<std::string> options;
  int selected = 0;
  for (size_t index = 0; index < _languages.size(); ++index) {
    const LanguageEntry& entry = _languages[index];
    options.push_back(entry.displayName.empty() ? LanguageName(entry.code) : entry.displayName);
    if (entry.code == loc->CurrentCode()) selected = static_cast<int>(index);
  }
  dropdown->SetOptions(std::move(options));
  dropdown->SetSelected(selected, false);
  ApplyToCaption();
}

void LanguageDropdown::OnValueChanged(int index) {
  LocalizationManager* loc = _loc.Get();
  if (!loc || index < 0 || static_cast<size_t>(index) >= _languages.size()) return;
  loc->SetLanguage(_languages[index].code);
  ApplyToCaption();
}

void LanguageDropdown::ApplyToCaption() {
  LocalizationManager* loc = _loc.Get();
  if (!loc) return;
  loc->ApplyTextSettings(caption.Get(), true);
}

}  // namespace lorimend
