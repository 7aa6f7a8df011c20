/*
 * Builds five gate panels as node trees and offers them to the panel manager as pairs of panel
 * type and builder. Each builder starts with GateCard, which makes the root over the scrim, adds
 * the panel component and returns it with the column that the rows are stacked in. The builder
 * then stores pointers to the buttons, labels and icons in the panel's fields, which is how the
 * panel reaches its own tree. Texts created empty are left for the panel to fill, while fixed
 * wording passes through Localized or LocalizedCaption. WireGateOffers stands apart from the
 * builders and ties the remove-ads offer to the end of an interstitial.
 */
#include "scenes/GateTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/polish/UIFadePanel.h"
#include "game/locale/RightToLeftRow.h"
#include "game/panels/gates/NotEnoughStatsPanel.h"
#include "game/panels/gates/OutOfDiamondPanel.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/gates/RateUsPanel.h"
#include "game/panels/gates/RemoveAdsPopupPanel.h"
#include "game/state/GameManager.h"
#include "scenes/PanelCards.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>
#include <utility>

namespace lorimend {
namespace {

constexpr const char* REWARDED_ART = "choice-rewarded.svg";
constexpr const char* GEM_ART = "choice-gem.svg";
constexpr const char* STAT_ART = "stat_spark.svg";
// The price chip's round end lines up with the disc of a button's icon, and its gem sits as an icon sits on a disc.
constexpr float COST_CHIP_X = Style::CARD_GAP + Style::INLINE_ICON / 2 - Style::BUTTON_ICON_DISC / 2;
// Centres the gem in a square as wide as the disc, at the chip's leading end. A disc of 40 and a
// gem of 24, for instance, would give an inset of (40 - 24) / 2 = 8.
constexpr float COST_ICON_X = (Style::BUTTON_ICON_DISC - Style::GATE_COST_ICON) / 2;

// A gate's card over the scrim: the panel, and the card's column headed by the gate's picture when it has one.
template <class Panel>
std::pair<Panel&, Node&> GateCard(Node& container, std::string_view name, std::string_view headArt,
                                  bool cascades = true) {
  // The panel component sits on the root, not on the card, so the node a builder returns from
  // panel.GetNode() is the whole gate including its scrim.
  Node& root = PanelRoot(container, name, Style::SCRIM);
  auto& panel = root.Add<Panel>();
  panel.useCascadeEffect = cascades;
  Node& card = ModalCard(root, "card", "");
  // An empty headArt leaves the column without a head, and the builder can then put its own first
  // row there.
  if (!headArt.empty()) EmblemHead(card, "art", headArt, Style::EMBLEM_SIZE);
  // The pair holds references, so the names a builder unpacks from it are the live component and
  // node, not copies.
  return {panel, card};
}

// Makes a small muted line with no text yet; the caller keeps the returned label so that the panel
// can write to it.
Label& QuietLine(Node& card, std::string_view name) {
  return TextRow(card, name, "", Style::CAPTION_SIZE, Style::TEXT_MUTED);
}

}  // namespace

Node& BuildOutOfTicketsPanel(Node& container) {
  // It fades and slides in and out instead of cascading; the end of the fade out closes it.
  auto [panel, card] = GateCard<OutOfTicketsPanel>(container, "OutOfTicketsPanel", "gate-ticket-empty.svg", false);
  auto& fade = panel.GetNode().Add<UIFadePanel>();
  // The fade must sit on the panel's own node and be connected here: with the cascade turned off,
  // this handler is what turns the end of the fade into CloseUIPanel.
  fade.OnPanelClosed.Connect(panel, [&panel] { panel.CloseUIPanel(); });
  Localized(Heading(card, "title", "Out of tickets"));
  panel.ticketCountText = &TextRow(card, "ticketCountText", "", Style::GATE_COUNT_SIZE, Style::TICKET);
  panel.timerText = &QuietLine(card, "timerText");

  // The caption starts empty because the panel words it through rvAmountLabel; the two icons show
  // a rewarded video at one end and the ticket it earns at the other.
  Button& watch = PrimaryButton(card, "watchAdButton", "");
  ButtonIcon(watch, "rewardedIcon", REWARDED_ART, ButtonEnd::Leading);
  ButtonIcon(watch, "ticketIcon", "hud-ticket.svg", ButtonEnd::Trailing);
  panel.watchAdButton = &watch;
  panel.rvAmountLabel = &ButtonCaption(watch);
  panel.rvCountLabel = &QuietLine(card, "rvCountLabel");

  // The pill for the wait is created inactive and so takes no part in the card until something
  // activates rvTimerObject. Both the pill and its label are handed over, one to show or hide and
  // one to write the time in.
  Node& rest = card.AddChild("rvTimerObject", false);
  rest.Add<FlexItem>().SetHeight(Style::TIMER_PILL_HEIGHT);
  // A radius of half the height makes the ends full half circles, so both values must come from
  // the same constant.
  Rounded(rest, Style::TIMER_PILL_HEIGHT / 2, Style::PILL_FACE).SetRaycastTarget(false);
  Node& restText = rest.AddChild("rvTimerLabel");
  restText.Stretch({Style::CARD_GAP, Style::CARD_GAP, 0, 0});
  Label& restLabel = QuietLine(restText, "label");
  // QuietLine makes a row meant for a column, but restText has no layout of its own, so the label
  // is stretched to fill it by hand.
  restLabel.GetNode().Stretch();
  panel.rvTimerObject = &rest;
  panel.rvTimerLabel = &restLabel;

  panel.homeButton = &SecondaryButton(card, "homeButton", "Back");
  LocalizedCaption(*panel.homeButton);
  return panel.GetNode();
}

Node& BuildOutOfDiamondPanel(Node& container) {
  auto [panel, card] = GateCard<OutOfDiamondPanel>(container, "OutOfDiamondPanel", "gate-diamond-pouch.svg");
  Localized(Heading(card, "title", "Out of diamonds"));
  panel.messageText = &Localized(BodyText(card, "messageText", "Get more diamonds to make this choice."));

  Button& watch = PrimaryButton(card, "watchAdButton", "");
  ButtonIcon(watch, "rewardedIcon", REWARDED_ART, ButtonEnd::Leading);
  ButtonIcon(watch, "diamondIcon", GEM_ART, ButtonEnd::Trailing);
  panel.watchAdButton = &watch;
  panel.rvAmountLabel = &ButtonCaption(watch);
  panel.rvTimerLabel = &QuietLine(card, "rvTimerLabel");
  // The timer line starts hidden by its node, not by an empty text, so writing to the label alone
  // does not bring it into view.
  panel.rvTimerLabel->GetNode().SetActive(false);

  Button& shop = SecondaryButton(card, "shopButton", "Shop");
  LocalizedCaption(shop);
  ButtonIcon(shop, "shopIcon", "hud-shop.svg", ButtonEnd::Leading);
  panel.shopButton = &shop;
  // The close button goes on the column's parent, so it is not stacked as one more row below the
  // shop button.
  panel.closeButton = &CloseButton(*card.Parent());
  return panel.GetNode();
}

Node& BuildNotEnoughStatsPanel(Node& container) {
  // No head art is passed, because this gate's head is built below from two pictures, the second
  // of which the panel must be able to reach.
  auto [panel, card] = GateCard<NotEnoughStatsPanel>(container, "NotEnoughStatsPanel", "");
  Node& head = FixedRow(card, "art", Style::EMBLEM_SIZE, Style::EMBLEM_SIZE);
  ArtImage(head, "ring", "gate-stat.svg", {Style::EMBLEM_SIZE, Style::EMBLEM_SIZE}, Color::White());
  panel.statIcon =
      &ArtImage(head, "statIcon", STAT_ART, {Style::GATE_STAT_ICON, Style::GATE_STAT_ICON}, Color::White());
  panel.titleText = &Heading(card, "titleText", "");
  // Title and subtitle are not localized here as they have no fixed wording; the panel receives
  // both labels empty.
  panel.subtitleText = &BodyText(card, "subtitleText", "");

  Button& rv = PrimaryButton(card, "rvButton", "");
  ButtonIcon(rv, "rewardedIcon", REWARDED_ART, ButtonEnd::Leading);
  // The same stat picture stands in three places, the head and both buttons, and the panel gets a
  // pointer to each, so a change of stat has to reach all three.
  panel.rvStatIcon = &ButtonIcon(rv, "rvStatIcon", STAT_ART, ButtonEnd::Trailing);
  panel.rvButton = &rv;
  panel.rvLabel = &ButtonCaption(rv);

  Button& gem = SecondaryButton(card, "gemButton", "");
  // Recolours the face that SecondaryButton made, which relies on that button carrying an Image on
  // its own node.
  gem.GetNode().Get<Image>()->SetColor(Style::GATE_DIAMOND_BUTTON);
  panel.gemStatIcon = &ButtonIcon(gem, "gemStatIcon", STAT_ART, ButtonEnd::Trailing);
  // The price stands at the leading end on a dark chip, the twin of the icon's disc at the other end; the caption
  // keeps clear of it at both ends.
  Node& cost = gem.GetNode().AddChild("cost");
  cost.Place({0, 0.5f}, {Style::GATE_COST_WIDTH, Style::BUTTON_ICON_DISC}, {COST_CHIP_X, 0});
  Rounded(cost, Style::BUTTON_ICON_DISC / 2, Style::BUTTON_ICON_DISC_FACE).SetRaycastTarget(false);
  Node& gemIcon = cost.AddChild("gemIcon");
  gemIcon.Place({0, 0.5f}, {Style::GATE_COST_ICON, Style::GATE_COST_ICON}, {COST_ICON_X, 0});
  ArtImage(gemIcon, "art", GEM_ART, {Style::GATE_COST_ICON, Style::GATE_COST_ICON}, Color::White());
  Node& costText = cost.AddChild("gemCostLabel");
  // The price starts one grid step after the gem: its inset, then its width, then the air between
  // them.
  costText.Stretch({COST_ICON_X + Style::GATE_COST_ICON + Style::GRID, Style::GRID, 0, 0});
  Label& costLabel = TextRow(costText, "label", "", Style::BODY_SIZE, Style::TEXT, HorizontalAlign::Left);
  costLabel.GetNode().Stretch();
  panel.gemCostLabel = &costLabel;
  constexpr float COST_CLEARANCE = COST_CHIP_X + Style::GATE_COST_WIDTH + Style::GRID;
  // Finds the caption's node by its name inside the button, so a renamed child would break this
  // line. The same clearance on both sides keeps the caption centred in the button, although the
  // chip stands at one end.
  gem.GetNode().FindChildPath("text")->Stretch({COST_CLEARANCE, COST_CLEARANCE, 0, 0});
  panel.gemButton = &gem;
  panel.gemLabel = &ButtonCaption(gem);
  panel.closeButton = &CloseButton(*card.Parent());
  return panel.GetNode();
}

Node& BuildRateUsPanel(Node& container) {
  auto [panel, card] = GateCard<RateUsPanel>(container, "RateUsPanel", "gate-rate.svg");
  Localized(Heading(card, "title", "Enjoying the story?"));
  Localized(BodyText(card, "message", "Tap a star to rate us."));

  Node& stars = card.AddChild("stars");
  auto& row = stars.Add<FlexLayout>(FlexDirection::Row);
  row.SetGap(Style::GATE_STAR_GAP);
  row.SetJustify(FlexJustify::Centre);
  stars.Add<RightToLeftRow>();
  stars.Add<FlexItem>().SetHeight(Style::GATE_STAR);
  constexpr Vec2 STAR_ART{Style::GATE_STAR_ART, Style::GATE_STAR_ART};
  // Names count from one and the arrays from zero: index 0 makes "starButton1" and fills
  // starButtons[0] and starFills[0]. The two arrays share the index, so a tapped button and its
  // fill can be matched.
  for (int index = 0; index < RateUsPanel::STAR_COUNT; ++index) {
    Node& star = stars.AddChild("starButton" + std::to_string(index + 1));
    auto& item = star.Add<FlexItem>();
    item.SetWidth(Style::GATE_STAR);
    item.SetHeight(Style::GATE_STAR);
    // The whole touch target takes the tap; the star drawn inside it is smaller.
    Button& button = WholeNodeButton(star);
    ArtImage(star, "empty", "gate-star-empty.svg", STAR_ART, Color::White());
    Image& fill = ArtImage(star, "fill", "gate-star-filled.svg", STAR_ART, Color::White());
    // Both stars are always present and the filled one starts disabled, so the row opens empty and
    // a rating needs no change of sprite.
    fill.SetEnabled(false);
    panel.starButtons[index] = &button;
    panel.starFills[index] = &fill;
  }

  panel.rateButton = &PrimaryButton(card, "rateButton", "Rate us");
  LocalizedCaption(*panel.rateButton);
  panel.laterButton = &SecondaryButton(card, "laterButton", "Later");
  LocalizedCaption(*panel.laterButton);
  return panel.GetNode();
}

Node& BuildRemoveAdsPopupPanel(Node& container) {
  auto [panel, card] = GateCard<RemoveAdsPopupPanel>(container, "RemoveAdsPopupPanel", "gate-no-ads.svg");
  Localized(Heading(card, "title", "No more ads"));
  Localized(BodyText(card, "message", "Play every chapter without interruptions."));
  // The price has no fallback wording: the label stays empty until the panel writes to it.
  panel.priceText = &TextRow(card, "priceText", "", Style::FIGURE_SIZE, Style::ACCENT);
  panel.buyButton = &PrimaryButton(card, "buyButton", "Remove ads");
  LocalizedCaption(*panel.buyButton);
  panel.closeButton = &CloseButton(*card.Parent());
  return panel.GetNode();
}

// The type given to Of is the key a panel is shown by, so each must be paired with the builder
// that adds that same panel component.
std::vector<PanelTemplate> GatePanelTemplates() {
  return {PanelTemplate::Of<OutOfTicketsPanel>(BuildOutOfTicketsPanel),
          PanelTemplate::Of<OutOfDiamondPanel>(BuildOutOfDiamondPanel),
          PanelTemplate::Of<NotEnoughStatsPanel>(BuildNotEnoughStatsPanel),
          PanelTemplate::Of<RateUsPanel>(BuildRateUsPanel),
          PanelTemplate::Of<RemoveAdsPopupPanel>(BuildRemoveAdsPopupPanel)};
}

void WireGateOffers(Node& root) {
  // The connection is tied to root and the handler captures nothing, so no panel needs to exist
  // when the interstitial ends; whether the offer appears is decided inside
  // TryShowAfterInterstitial.
  GameManager::OnInterstitialFinished.Connect(root, [] { RemoveAdsPopupPanel::TryShowAfterInterstitial(); });
}

}  // namespace lorimend
