#pragma once
// The settings panel's template: a modal card under a gear emblem with a row for each switch (icon, label, switch),
// the reading-speed slider, the language list, the links and the support mail, and the version. The panel manager
// builds it when the panel is first shown.

#include "game/panels/UIManager.h"

#include <vector>

namespace lorimend {

class Node;

Node& BuildSettingPanel(Node& container);
// The settings panel's template, for the panel manager's list.
std::vector<PanelTemplate> SettingsPanelTemplates();

}  // namespace lorimend
