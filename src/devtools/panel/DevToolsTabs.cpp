/*
 * Creates one object for each of the panel's six tabs and returns them in a table that the panel
 * takes over and indexes by Tab value.
 */
#include "devtools/panel/DevToolsTabs.h"

#include "devtools/panel/DevToolsCloudTab.h"
#include "devtools/panel/DevToolsConsoleTab.h"
#include "devtools/panel/DevToolsDangerTab.h"
#include "devtools/panel/DevToolsDebugTab.h"
#include "devtools/panel/DevToolsMissionsTab.h"
#include "devtools/panel/DevToolsStoryTab.h"

namespace lorimend {

DevToolsTabTable MakeDevToolsTabs(DevToolsPanel& panel) {
  DevToolsTabTable tabs;
  // Slots are addressed by enum value, so the order of these lines does not matter. A slot left
  // unassigned stays null, and the panel gives it an empty pane.
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Console)] = std::make_unique<DevToolsConsoleTab>(panel);
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Debug)] = std::make_unique<DevToolsDebugTab>(panel);
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Story)] = std::make_unique<DevToolsStoryTab>(panel);
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Missions)] = std::make_unique<DevToolsMissionsTab>(panel);
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Cloud)] = std::make_unique<DevToolsCloudTab>(panel);
  tabs[static_cast<size_t>(DevToolsPanel::Tab::Danger)] = std::make_unique<DevToolsDangerTab>(panel);
  return tabs;
}

}  // namespace lorimend
