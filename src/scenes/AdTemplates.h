#pragma once
// The side offer tabs of the game scene: the diamonds-for-a-video offer and the remove-ads offer, each a rounded tab
// that slides out from the screen's left edge. They hang one above the other under whatever the top of the screen
// holds (topInset, in canvas units), clear of the chat. The components drive them from the chapter events; nothing
// else needs wiring.

namespace lorimend {

class Node;
class SideNoAdButton;
class SideRV;

struct SideOffers {
  SideRV& sideRV;
  SideNoAdButton& noAd;
};

SideOffers BuildSideOffers(Node& canvas, float topInset);

}  // namespace lorimend
