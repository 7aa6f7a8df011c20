#pragma once
// The table of the developer panel's tabs: one collaborator per tab, in the panel's tab order. A tab whose
// collaborator is absent gets an empty pane.

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/panel/DevToolsTab.h"

#include <array>
#include <memory>

namespace lorimend {

using DevToolsTabTable = std::array<std::unique_ptr<DevToolsTab>, DevToolsPanel::TAB_COUNT>;

DevToolsTabTable MakeDevToolsTabs(DevToolsPanel& panel);

}  // namespace lorimend
