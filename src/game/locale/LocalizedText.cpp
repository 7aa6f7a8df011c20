/*
 * Settles the key in OnCreate, before OnEnable connects and draws the text; changes missed while
 * disabled are caught up by the Refresh in the next OnEnable.
 */
#include "game/locale/LocalizedText.h"

#include "engine/core/DependencyResolver.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/locale/LocalizationManager.h"

namespace lorimend {

void LocalizedText::Resolve(const std::string& wanted) {
  Label* label = _label.Get();
  // OnCreate must get here before the first Refresh, which overwrites the authored text that
  // serves as the key.
  _resolvedKey = !wanted.empty() ? wanted : label ? label->Text() : std::string();
}

void LocalizedText::OnCreate() {
  _label = GetNode().Get<Label>();
  Resolve(key);
}

void LocalizedText::OnEnable() {
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  LocalizationManager* loc = _loc.Get();
  if (!loc) return;
  _listening = loc->OnLanguageChanged([this] { Refresh(); });
  Refresh();
}

void LocalizedText::OnDisable() { _listening.Disconnect(); }

void LocalizedText::Refresh() {
  LocalizationManager* loc = _loc.Get();
  Label* label = _label.Get();
  if (!loc || !label) return;
  // With an empty fallback, a key that has no text shows itself.
  if (!_resolvedKey.empty()) label->SetText(loc->GetCommon(_resolvedKey, ""));
  loc->ApplyTextSettings(label, true);
}

void LocalizedText::SetKey(std::string newKey) {
  key = std::move(newKey);
  Resolve(key);
  Refresh();
}

}  // namespace lorimend
