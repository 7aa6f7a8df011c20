/*
 * Builds both offers on one shared frame: SideTab makes the card, its button, the badge and a
 * content area, and each builder fills the foot and adds its own component. A tab is created
 * inactive and switched on last, so the component finds its button, label and slide positions set
 * when it wakes. TabFace shares out the tab's height between badge and foot.
 */
#include "scenes/AdTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/store/ads/SideNoAdButton.h"
#include "game/store/ads/SideRV.h"
#include "scenes/PanelCards.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>
#include <string_view>

namespace lorimend {
namespace {

constexpr float EDGE_WIDTH = 3;
constexpr float CONTENT_PADDING = 1.5f * Style::GRID;
// The tab's pivot is its left edge, so even when it is out this much of it stays beyond the
// screen's edge, and VISIBLE_WIDTH is what shows.
constexpr float VISIBLE_X = -Style::SIDE_OFFER_TUCK;
// Clear of the screen, shadow included.
constexpr float HIDDEN_X = -Style::SIDE_OFFER_WIDTH - Style::SHADOW_SOFTNESS;
constexpr float VISIBLE_WIDTH = Style::SIDE_OFFER_WIDTH - Style::SIDE_OFFER_TUCK;

// A tab's badge at its head, and the foot under it where its words go.
struct TabFace {
  float badge;

  float BadgeY() const { return Style::SIDE_OFFER_HEIGHT / 2 - CONTENT_PADDING - badge / 2; }
  // Three paddings go: above the badge, between badge and foot, and below the foot. Were the
  // height 100, the padding 10 and the badge 40, the badge would span 0 to 40 from the middle, and
  // the foot, 30 high and centred at -25, would span -40 to -10.
  float FootHeight() const { return Style::SIDE_OFFER_HEIGHT - 3 * CONTENT_PADDING - badge; }
  float FootY() const { return -Style::SIDE_OFFER_HEIGHT / 2 + CONTENT_PADDING + FootHeight() / 2; }
};
constexpr TabFace REWARD_FACE{Style::SIDE_OFFER_BADGE};
// The no-ads caption takes two lines in many languages, so its badge leaves it more room.
constexpr TabFace CAPTION_FACE{Style::SIDE_OFFER_CAPTION_BADGE};

struct Tab {
  Node& node;
  Button& button;
  // The part that shows on the screen, where the tab's content is placed.
  Node& content;
};

// A tab hung from the canvas's top, its top edge topEdge below it.
Tab SideTab(Node& canvas, std::string_view name, float topEdge, std::string_view badgeArt, TabFace face) {
  Node& node = canvas.AddChild(std::string(name), false);
  node.SetAnchors({0, 1}, {0, 1});
  node.SetPivot({0, 1});
  node.SetSizeDelta({Style::SIDE_OFFER_WIDTH, Style::SIDE_OFFER_HEIGHT});
  node.SetAnchoredPosition({HIDDEN_X, -topEdge});
  RimmedCard(node, Style::SIDE_OFFER_RADIUS, EDGE_WIDTH, Style::WARM_EDGE, Style::SIDE_OFFER_FACE);
  Button& button = WholeNodeButton(node);

  Node& content = node.AddChild("content");
  // Inset by the tucked part, so that centring in it centres on what shows rather than on the
  // whole card.
  content.Stretch({Style::SIDE_OFFER_TUCK, 0, 0, 0});
  Node& badge = content.AddChild("badge");
  badge.Place({0.5f, 0.5f}, {face.badge, face.badge}, {0, face.BadgeY()});
  ArtImage(badge, "art", badgeArt, {face.badge, face.badge}, Color::White());
  return {node, button, content};
}

Label& FootLabel(Node& content, std::string_view name, TabFace face, float width, float x, float size) {
  Label& label = TextRow(content, name, "", size, Style::TEXT);
  label.GetNode().Place({0.5f, 0.5f}, {width, face.FootHeight()}, {x, face.FootY()});
  return label;
}

SideRV& BuildSideRV(Node& canvas, float topEdge) {
  Tab tab = SideTab(canvas, "sideRVBtn", topEdge, "side-rv.svg", REWARD_FACE);
  // The diamond and its amount sit side by side, centred together under the badge.
  constexpr float AMOUNT_WIDTH = 9 * Style::GRID;
  // With a gem of 40, a grid step of 8 and an amount of 72 the row is 120 wide: the gem is centred
  // at -40, the amount at 24, and 8 units stay clear between them.
  constexpr float ROW_WIDTH = Style::SIDE_OFFER_GEM + Style::GRID + AMOUNT_WIDTH;
  Node& gem = tab.content.AddChild("gem");
  gem.Place({0.5f, 0.5f}, {Style::SIDE_OFFER_GEM, Style::SIDE_OFFER_GEM},
            {(Style::SIDE_OFFER_GEM - ROW_WIDTH) / 2, REWARD_FACE.FootY()});
  ArtImage(gem, "art", "choice-gem.svg", {Style::SIDE_OFFER_GEM, Style::SIDE_OFFER_GEM}, Color::White());
  Label& amount = FootLabel(tab.content, "rewardText", REWARD_FACE, AMOUNT_WIDTH, (ROW_WIDTH - AMOUNT_WIDTH) / 2,
                            Style::SIDE_OFFER_TEXT_SIZE);
  // A short amount still starts right beside the gem instead of drifting to the middle of its box.
  amount.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);

  auto& offer = tab.node.Add<SideRV>();
  offer.sideRVBtn = &tab.button;
  offer.rewardText = &amount;
  offer.hiddenX = HIDDEN_X;
  offer.visibleX = VISIBLE_X;
  tab.node.SetActive(true);
  return offer;
}

SideNoAdButton& BuildSideNoAd(Node& canvas, float topEdge) {
  Tab tab = SideTab(canvas, "noAdBtn", topEdge, "side-noads.svg", CAPTION_FACE);
  Label& caption = FootLabel(tab.content, "caption", CAPTION_FACE, VISIBLE_WIDTH - 2 * CONTENT_PADDING, 0,
                             Style::SIDE_OFFER_CAPTION_SIZE);
  caption.SetText("No ads");
  caption.SetAutoSize(true, Style::SIDE_OFFER_CAPTION_MIN_SIZE, Style::SIDE_OFFER_CAPTION_SIZE);
  Localized(caption);

  auto& offer = tab.node.Add<SideNoAdButton>();
  offer.noAdBtn = &tab.button;
  offer.hiddenX = HIDDEN_X;
  offer.visibleX = VISIBLE_X;
  tab.node.SetActive(true);
  return offer;
}

}  // namespace

SideOffers BuildSideOffers(Node& canvas, float topInset) {
  const float first = topInset + Style::SIDE_OFFER_GAP;
  // With an inset of 100, a gap of 20 and a height of 200 the tabs' top edges lie 120 and 340
  // below the canvas's top.
  return {BuildSideRV(canvas, first), BuildSideNoAd(canvas, first + Style::SIDE_OFFER_HEIGHT + Style::SIDE_OFFER_GAP)};
}

}  // namespace lorimend
