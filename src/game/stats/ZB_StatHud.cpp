/*
 * Rebuilds the row of stat widgets whenever the variable system announces a chapter, and renames
 * them when the language changes. The announcement comes after the system has stored its values,
 * so each new widget can read its number while being configured. Both connections last only while
 * the component is enabled.
 */
#include "game/stats/ZB_StatHud.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/locale/LocalizationManager.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "game/stats/ZB_VariableSystem.h"
#include "game/themes/ThemeBinding.h"

#include <algorithm>
#include <cctype>

namespace lorimend {
namespace {

// True for an empty string as well. The cast matters because isspace is undefined for negative
// char values.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void ZB_StatHud::OnEnable() {
  _storyConnection = ZB_VariableSystem::OnStoryInitialized.Connect(
      [this](const StoryCreatorData& chapter) { HandleStoryInitialized(chapter); });
  _loc = DependencyResolver::Resolve<LocalizationManager>();
  if (_loc) _locConnection = _loc->OnLanguageChanged([this] { RefreshAllNames(); });
  if (statsBackground) ThemeBinding::For(this).Sprite(statsBackground.Get(), ThemeSpriteSlotKey::StatsBg);
}

void ZB_StatHud::OnDisable() {
  ThemeBinding::Release(this);
  _storyConnection.Disconnect();
  _locConnection.Disconnect();
}

std::vector<ZB_VariableDisplay*> ZB_StatHud::Spawned() const {
  std::vector<ZB_VariableDisplay*> widgets;
  for (const Ref<ZB_VariableDisplay>& widget : _spawned) {
    // A widget destroyed by other code may still be referenced here until the frame ends, so it is
    // filtered out.
    if (widget && !widget->IsDestroying()) widgets.push_back(widget.Get());
  }
  return widgets;
}

void ZB_StatHud::RefreshAllNames() {
  for (ZB_VariableDisplay* widget : Spawned()) widget->RefreshLocalizedName();
}

void ZB_StatHud::HandleStoryInitialized(const StoryCreatorData& chapter) {
  for (const Ref<ZB_VariableDisplay>& widget : _spawned) {
    if (widget) widget->GetNode().Destroy();
  }
  // Cleared ahead of the early returns, so a chapter without variables, or a missing template or
  // container, leaves an empty row and not the previous chapter's widgets.
  _spawned.clear();
  if (chapter.variables.empty()) return;
  if (!statDisplayTemplate) {
    Log::Error("[ZB_StatHud] statDisplayTemplate not set.");
    return;
  }
  if (!container) {
    Log::Error("[ZB_StatHud] container not set.");
    return;
  }
  for (const StoryVariable& variable : chapter.variables) {
    if (IsBlank(variable.name)) continue;
    ZB_VariableDisplay& widget = statDisplayTemplate(*container);
    widget.Configure(variable);
    _spawned.emplace_back(widget);
  }
}

}  // namespace lorimend
