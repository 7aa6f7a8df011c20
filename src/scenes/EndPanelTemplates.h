#pragma once
// The templates of the two panels that close a chapter: the chapter-end panel with the finished chapter, the card
// of the next one, the replay, the settings and the story's progress ladder; and the end-of-story panel. Both are
// shown by type through the panel manager, which builds them from these templates.

#include "game/panels/UIManager.h"

#include <string>
#include <vector>

namespace lorimend {

class Node;
class ProgressLadder;

Node& BuildEpisodeEndPanel(Node& container);
Node& BuildComingSoonPanel(Node& container);
// The bar with six checkpoint notches, as wide as the content column.
ProgressLadder& BuildProgressLadder(Node& parent, const std::string& name);
// Both panels' templates, for the panel manager's list.
std::vector<PanelTemplate> EndPanelTemplates();

}  // namespace lorimend
