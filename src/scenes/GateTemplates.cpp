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
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>

namespace lorimend {
namespace {

Node& GateRoot(Node& container, std::string_view name) {
  Node& root = container.AddChild(std::string(name), false);
  root.Stretch();
  Scrim(root, Style::SCRIM);
  return root;
}

void HeadArt(Node& card, std::string_view file) {
  Node& art = FixedRow(card, "art", Style::GATE_ART_SIZE, Style::GATE_ART_SIZE);
  ArtImage(art, "art", file, {Style::GATE_ART_SIZE, Style::GATE_ART_SIZE}, Color::White());
}

Label& Caption(Node& parent, std::string_view name, std::string_view text, float size, const Color& color) {
  Label& label = BodyText(parent, name, text);
  label.SetFontSize(size);
  label.SetColor(color);
  return label;
}

Label& ButtonCaption(Button& button) { return *button.GetNode().FindChildPath("text")->Get<Label>(); }

// A dark disc under an icon, so that warm icons still read on the warm primary face.
void IconDisc(Node& icon) { Disc(icon, "disc", Style::GATE_ICON_DISC, Style::GATE_ICON_DISC_FACE); }

// An icon at the button's leading edge; the caption keeps clear of it on both sides, so it stays centred.
Image& LeadingIcon(Button& button, std::string_view name, std::string_view art) {
  Node& node = button.GetNode();
  Node& icon = node.AddChild(std::string(name));
  icon.Place({0, 0.5f}, {Style::GATE_BUTTON_ICON, Style::GATE_BUTTON_ICON},
             {Style::CARD_GAP + Style::GATE_BUTTON_ICON / 2, 0});
  IconDisc(icon);
  Image& image = ArtImage(icon, "art", art, {Style::GATE_BUTTON_ICON, Style::GATE_BUTTON_ICON}, Color::White());
  Node& caption = *node.FindChildPath("text");
  float clearance = Style::CARD_GAP + Style::GATE_BUTTON_ICON + Style::GRID;
  caption.Stretch({clearance, clearance, 0, 0});
  return image;
}

// An icon at the button's trailing edge, answered as the image itself so that a panel can swap its picture.
Image& TrailingIcon(Button& button, std::string_view name, std::string_view art) {
  Node& icon = button.GetNode().AddChild(std::string(name));
  icon.Place({1, 0.5f}, {Style::GATE_BUTTON_ICON, Style::GATE_BUTTON_ICON},
             {-Style::CARD_GAP - Style::GATE_BUTTON_ICON / 2, 0});
  IconDisc(icon);
  Node& picture = icon.AddChild("art");
  picture.Stretch();
  auto& image = picture.Add<Image>();
  image.SetSprite(ArtSprite(art, {Style::GATE_BUTTON_ICON, Style::GATE_BUTTON_ICON}));
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace

Node& BuildOutOfTicketsPanel(Node& container) {
  Node& root = GateRoot(container, "OutOfTicketsPanel");
  auto& panel = root.Add<OutOfTicketsPanel>();
  // It fades and slides in and out instead of cascading; the end of the fade out closes it.
  auto& fade = root.Add<UIFadePanel>();
  fade.OnPanelClosed.Connect(panel, [&panel] { panel.CloseUIPanel(); });
  Node& card = ModalCard(root, "card", "");
  HeadArt(card, "gate-ticket-empty.svg");
  Localized(Heading(card, "title", "Out of tickets"));
  panel.ticketCountText = &Caption(card, "ticketCountText", "", Style::GATE_COUNT_SIZE, Style::TICKET);
  panel.timerText = &Caption(card, "timerText", "", Style::CAPTION_SIZE, Style::TEXT_MUTED);

  Button& watch = PrimaryButton(card, "watchAdButton", "");
  LeadingIcon(watch, "rewardedIcon", "choice-rewarded.svg");
  TrailingIcon(watch, "ticketIcon", "hud-ticket.svg");
  panel.watchAdButton = &watch;
  panel.rvAmountLabel = &ButtonCaption(watch);
  panel.rvCountLabel = &Caption(card, "rvCountLabel", "", Style::CAPTION_SIZE, Style::TEXT_MUTED);

  Node& rest = card.AddChild("rvTimerObject", false);
  auto& restItem = rest.Add<FlexItem>();
  restItem.SetHeight(Style::GATE_TIMER_HEIGHT);
  Rounded(rest, Style::GATE_TIMER_HEIGHT / 2, Style::GATE_TIMER_FACE).SetRaycastTarget(false);
  Node& restText = rest.AddChild("rvTimerLabel");
  restText.Stretch({Style::CARD_GAP, Style::CARD_GAP, 0, 0});
  Label& restLabel = Caption(restText, "label", "", Style::CAPTION_SIZE, Style::TEXT_MUTED);
  restLabel.GetNode().Stretch();
  panel.rvTimerObject = &rest;
  panel.rvTimerLabel = &restLabel;

  Button& home = SecondaryButton(card, "homeButton", "Back");
  Localized(ButtonCaption(home));
  panel.homeButton = &home;
  return root;
}

Node& BuildOutOfDiamondPanel(Node& container) {
  Node& root = GateRoot(container, "OutOfDiamondPanel");
  auto& panel = root.Add<OutOfDiamondPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");
  HeadArt(card, "gate-diamond-pouch.svg");
  Localized(Heading(card, "title", "Out of diamonds"));
  panel.messageText = &Localized(BodyText(card, "messageText", "Get more diamonds to make this choice."));

  Button& watch = PrimaryButton(card, "watchAdButton", "");
  LeadingIcon(watch, "rewardedIcon", "choice-rewarded.svg");
  TrailingIcon(watch, "diamondIcon", "choice-gem.svg");
  panel.watchAdButton = &watch;
  panel.rvAmountLabel = &ButtonCaption(watch);
  panel.rvTimerLabel = &Caption(card, "rvTimerLabel", "", Style::CAPTION_SIZE, Style::TEXT_MUTED);
  panel.rvTimerLabel->GetNode().SetActive(false);

  Button& shop = SecondaryButton(card, "shopButton", "Shop");
  Localized(ButtonCaption(shop));
  LeadingIcon(shop, "shopIcon", "hud-shop.svg");
  panel.shopButton = &shop;
  panel.closeButton = &CloseButton(*card.Parent());
  return root;
}

Node& BuildNotEnoughStatsPanel(Node& container) {
  Node& root = GateRoot(container, "NotEnoughStatsPanel");
  auto& panel = root.Add<NotEnoughStatsPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");
  Node& head = FixedRow(card, "art", Style::GATE_ART_SIZE, Style::GATE_ART_SIZE);
  ArtImage(head, "ring", "gate-stat.svg", {Style::GATE_ART_SIZE, Style::GATE_ART_SIZE}, Color::White());
  Node& icon = head.AddChild("statIcon");
  icon.Place({0.5f, 0.5f}, {Style::GATE_STAT_ICON, Style::GATE_STAT_ICON});
  auto& iconImage = icon.Add<Image>();
  iconImage.SetSprite(ArtSprite("stat_spark.svg", {Style::GATE_STAT_ICON, Style::GATE_STAT_ICON}));
  iconImage.SetRaycastTarget(false);
  panel.statIcon = &iconImage;
  panel.titleText = &Heading(card, "titleText", "");
  panel.subtitleText = &BodyText(card, "subtitleText", "");

  Button& rv = PrimaryButton(card, "rvButton", "");
  LeadingIcon(rv, "rewardedIcon", "choice-rewarded.svg");
  panel.rvStatIcon = &TrailingIcon(rv, "rvStatIcon", "stat_spark.svg");
  panel.rvButton = &rv;
  panel.rvLabel = &ButtonCaption(rv);

  Button& gem = SecondaryButton(card, "gemButton", "");
  gem.GetNode().Get<Image>()->SetColor(Style::GATE_DIAMOND_BUTTON);
  Node& cost = gem.GetNode().AddChild("cost");
  cost.SetAnchors({0, 0.5f}, {0, 0.5f});
  cost.SetPivot({0, 0.5f});
  cost.SetSizeDelta({Style::GATE_COST_WIDTH, Style::BUTTON_HEIGHT});
  cost.SetAnchoredPosition({Style::CARD_GAP, 0});
  Node& gemIcon = cost.AddChild("gemIcon");
  gemIcon.Place({0, 0.5f}, {Style::GATE_COST_ICON, Style::GATE_COST_ICON}, {Style::GATE_COST_ICON / 2, 0});
  ArtImage(gemIcon, "art", "choice-gem.svg", {Style::GATE_COST_ICON, Style::GATE_COST_ICON}, Color::White());
  Node& costText = cost.AddChild("gemCostLabel");
  costText.Stretch({Style::GATE_COST_ICON + 3 * Style::GRID, 0, 0, 0});
  Label& costLabel = Caption(costText, "label", "", Style::BODY_SIZE, Style::TEXT);
  costLabel.GetNode().Stretch();
  costLabel.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  panel.gemCostLabel = &costLabel;
  panel.gemStatIcon = &TrailingIcon(gem, "gemStatIcon", "stat_spark.svg");
  float clearance = Style::CARD_GAP + Style::GATE_COST_WIDTH;
  gem.GetNode().FindChildPath("text")->Stretch({clearance, clearance, 0, 0});
  panel.gemButton = &gem;
  panel.gemLabel = &ButtonCaption(gem);
  panel.closeButton = &CloseButton(*card.Parent());
  return root;
}

Node& BuildRateUsPanel(Node& container) {
  Node& root = GateRoot(container, "RateUsPanel");
  auto& panel = root.Add<RateUsPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");
  HeadArt(card, "gate-rate.svg");
  Localized(Heading(card, "title", "Enjoying the story?"));
  Localized(BodyText(card, "message", "Tap a star to rate us."));

  Node& stars = card.AddChild("stars");
  auto& row = stars.Add<FlexLayout>(FlexDirection::Row);
  row.SetGap(Style::GATE_STAR_GAP);
  row.SetJustify(FlexJustify::Centre);
  stars.Add<RightToLeftRow>();
  stars.Add<FlexItem>().SetHeight(Style::GATE_STAR);
  for (int index = 0; index < RateUsPanel::STAR_COUNT; ++index) {
    Node& star = stars.AddChild("starButton" + std::to_string(index + 1));
    auto& item = star.Add<FlexItem>();
    item.SetWidth(Style::GATE_STAR);
    item.SetHeight(Style::GATE_STAR);
    // The whole touch target takes the tap; the star drawn inside it is smaller.
    star.Add<Image>().SetColor(Color::Clear());
    Button& button = TactileButton(star);
    ArtImage(star, "empty", "gate-star-empty.svg", {Style::GATE_STAR_ART, Style::GATE_STAR_ART}, Color::White());
    Image& fill =
        ArtImage(star, "fill", "gate-star-filled.svg", {Style::GATE_STAR_ART, Style::GATE_STAR_ART}, Color::White());
    fill.SetEnabled(false);
    panel.starButtons[index] = &button;
    panel.starFills[index] = &fill;
  }

  Button& rate = PrimaryButton(card, "rateButton", "Rate us");
  Localized(ButtonCaption(rate));
  panel.rateButton = &rate;
  Button& later = SecondaryButton(card, "laterButton", "Later");
  Localized(ButtonCaption(later));
  panel.laterButton = &later;
  return root;
}

Node& BuildRemoveAdsPopupPanel(Node& container) {
  Node& root = GateRoot(container, "RemoveAdsPopupPanel");
  auto& panel = root.Add<RemoveAdsPopupPanel>();
  panel.useCascadeEffect = true;
  Node& card = ModalCard(root, "card", "");
  HeadArt(card, "gate-no-ads.svg");
  Localized(Heading(card, "title", "No more ads"));
  Localized(BodyText(card, "message", "Play every chapter without interruptions."));
  panel.priceText = &Caption(card, "priceText", "", Style::GATE_PRICE_SIZE, Style::ACCENT);
  Button& buy = PrimaryButton(card, "buyButton", "Remove ads");
  Localized(ButtonCaption(buy));
  panel.buyButton = &buy;
  panel.closeButton = &CloseButton(*card.Parent());
  return root;
}

std::vector<PanelTemplate> GatePanelTemplates() {
  return {PanelTemplate::Of<OutOfTicketsPanel>(BuildOutOfTicketsPanel),
          PanelTemplate::Of<OutOfDiamondPanel>(BuildOutOfDiamondPanel),
          PanelTemplate::Of<NotEnoughStatsPanel>(BuildNotEnoughStatsPanel),
          PanelTemplate::Of<RateUsPanel>(BuildRateUsPanel),
          PanelTemplate::Of<RemoveAdsPopupPanel>(BuildRemoveAdsPopupPanel)};
}

void WireGateOffers(Node& root) {
  GameManager::OnInterstitialFinished.Connect(root, [] { RemoveAdsPopupPanel::TryShowAfterInterstitial(); });
}

}  // namespace lorimend
