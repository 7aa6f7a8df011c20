#pragma once
// The templates of the shop and the limited-time offer: the shop's scrolling list of bundles, memberships, diamonds
// (with the rewarded card and the remove-ads pack) and tickets; the offer's three bundle cards under its countdown;
// and the offer's sliding badge on the gameplay screen. The panels are shown by type through the panel manager,
// which builds them from these templates.

#include "game/panels/UIManager.h"

#include <vector>

namespace lorimend {

class LimitedTimerDisplayer;
class Node;

Node& BuildShopPanel(Node& container);
Node& BuildLimitedTimeOffersPanel(Node& container);
// On the right edge, its top edge topEdge below the parent's, hidden past the edge until its chapter flow slides it in.
LimitedTimerDisplayer& BuildLimitedTimerBadge(Node& parent, float topEdge);
// Both panels' templates, for the panel manager's list.
std::vector<PanelTemplate> ShopPanelTemplates();

}  // namespace lorimend
