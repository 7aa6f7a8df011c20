#pragma once
// The templates of the panels that stand between the player and the story when something runs out: out of tickets,
// out of diamonds and not enough of a stat, each with its remedies; and the two offers around the chapter end, the
// rating prompt and the remove-ads offer. All are shown by type through the panel manager.

#include "game/panels/UIManager.h"

#include <vector>

namespace lorimend {

class Node;

Node& BuildOutOfTicketsPanel(Node& container);
Node& BuildOutOfDiamondPanel(Node& container);
Node& BuildNotEnoughStatsPanel(Node& container);
Node& BuildRateUsPanel(Node& container);
Node& BuildRemoveAdsPopupPanel(Node& container);
// The five panels' templates, for the panel manager's list.
std::vector<PanelTemplate> GatePanelTemplates();
// The remove-ads offer after every chapter-end interstitial, for as long as root lives.
void WireGateOffers(Node& root);

}  // namespace lorimend
