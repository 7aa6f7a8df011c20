#pragma once
// The story mission on screen: the mission bar at the top of the chat, right under the video's open part, and the
// two pop-ups that open and close a mission, each with its own art: the mission's poster in a frame, the goal
// markers along the bar, the diamonds a mission pays.

#include "game/panels/UIManager.h"

#include <vector>

namespace lorimend {

class MissionDisplayerPanel;
class Node;

// The bar over the chat's top; it pushes the chat's text area down while a mission shows.
MissionDisplayerPanel& BuildMissionBar(Node& chatRegion, Node& textArea);
Node& BuildMissionStartPanel(Node& container);
Node& BuildMissionCompletePanel(Node& container);
// Both pop-ups' templates, for the panel manager's list.
std::vector<PanelTemplate> MissionPanelTemplates();

}  // namespace lorimend
