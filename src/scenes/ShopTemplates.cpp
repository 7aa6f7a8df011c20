/*
 * Builds the shop page, the limited-time offers card and the timer badge for the game's screens.
 * The shop's builder makes a scrolling column and passes it to one function per section; each adds
 * its cards and stores references to their buttons in the fields of the component that runs the
 * section. Amounts on the shop's packs are read from the reward service while building, whereas
 * price labels start empty. The table of bundles serves both the shop and the offers card, so its
 * order matters to both. Within a pack's card the price pill has to come before the other texts.
 */
#include "scenes/ShopTemplates.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/ClipRect.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/locale/RightToLeftRow.h"
#include "game/store/ads/BannerClearance.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/DiamondPackPanel.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "game/store/shop/LimitedTimerDisplayer.h"
#include "game/store/shop/ShopPanel.h"
#include "game/store/shop/ShopRvSection.h"
#include "game/store/shop/StandardPacksPanel.h"
#include "game/store/shop/SubscriptionPanel.h"
#include "game/store/shop/TicketPackPanel.h"
#include "scenes/PanelCards.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <array>
#include <string>

namespace lorimend {
namespace {

// The card's coloured rim shows this thick around its face.
constexpr float RIM = 3;
constexpr float CREST_GLOW_ALPHA = 0.12f;

// A node of a fixed size in a row that does not shrink.
FlexItem& FixedItem(Node& node, Vec2 size) {
  auto& item = node.Add<FlexItem>();
  item.SetWidth(size.x);
  item.SetHeight(size.y);
  item.SetShrink(0);
  return item;
}

// A card of a fixed size that is one button: a soft shadow, a rim in the currency's colour and the face.
Node& CardButton(Node& parent, std::string_view name, Vec2 size, const Color& rim) {
  Node& card = parent.AddChild(std::string(name));
  FixedItem(card, size);
  // The shadow, rim and face are made first, then the whole node is turned into the button.
  // Callers fetch that button later with Get on the card, so it has to sit on this node and not on
  // a child.
  RimmedCard(card, Style::CARD_RADIUS, RIM, rim, Style::SHOP_CELL_FACE);
  WholeNodeButton(card);
  return card;
}

// The words beside a wide card's picture: a column that takes the room the row leaves.
Node& Words(Node& row) {
  Node& words = row.AddChild("words");
  words.Add<FlexLayout>(FlexDirection::Column).SetGap(Style::GRID);
  auto& item = words.Add<FlexItem>();
  // A basis of zero makes the width depend on the free room and not on the length of the text: in
  // a row of 300 with a picture of 100 and a gap of 10, the words get 190, and longer text wraps
  // inside it. With a basis from the text, a long translation would press on its neighbours.
  item.SetGrow(1);
  item.SetShrink(1);
  item.SetBasis(0);
  return words;
}

// A picture of a fixed size at the leading end of a row.
Node& RowArt(Node& row, std::string_view name, std::string_view art, float size) {
  Node& node = row.AddChild(std::string(name));
  FixedItem(node, {size, size});
  ArtImage(node, "image", art, {size, size}, Color::White());
  return node;
}

// The price pill at the foot of a card. It is built before the card's other texts, so that its label is the first
// one under the card's button and receives the price.
Label& PricePill(Node& card, float width) {
  Node& pill = card.AddChild("price");
  // The pill is taken out of the card's column and anchored to the bottom edge. Its place among
  // the children can therefore be early, as the label order needs, while it still shows at the
  // foot.
  pill.Add<FlexItem>().SetIgnoreLayout(true);
  pill.SetAnchors({0.5f, 0}, {0.5f, 0});
  pill.SetPivot({0.5f, 0});
  pill.SetSizeDelta({width, Style::SHOP_PRICE_HEIGHT});
  pill.SetAnchoredPosition({0, Style::SHOP_CELL_PADDING});
  Rounded(pill, Style::SHOP_PRICE_RADIUS, Style::ACCENT).SetRaycastTarget(false);
  return FittedText(pill, "text", "", Style::BODY_SIZE, Style::CAPTION_SIZE, Style::ON_ACCENT, Style::GRID);
}

// The column above a card's price pill.
Node& CardColumn(Node& card) {
  auto& column = card.Add<FlexLayout>(FlexDirection::Column);
  constexpr float PAD = Style::SHOP_CELL_PADDING;
  // The bottom padding keeps the column clear of the pill, which the layout ignores. With a
  // padding of 10 and a pill 40 high, the pill covers 10 to 50 above the edge and the column ends
  // at 60, which leaves one more padding between them.
  column.SetPadding({PAD, PAD, 2 * PAD + Style::SHOP_PRICE_HEIGHT, PAD});
  column.SetGap(Style::GRID);
  column.SetAlignItems(FlexAlign::Stretch);
  return card;
}

Node& Art(Node& parent, std::string_view file, float size) {
  // Returns the parent of the node that EmblemHead hands back, which is the holder around the
  // picture.
  return *EmblemHead(parent, "art", file, size, "image").GetNode().Parent();
}

// A pack of one currency: its pile, how many and of what, and its price.
Button& CurrencyCell(Node& grid, std::string_view name, std::string_view art, int amount, std::string_view unit,
                     const Color& tint, const Color& rim) {
  Node& card = CardButton(grid, name, {Style::SHOP_CELL_WIDTH, Style::SHOP_CELL_HEIGHT}, rim);
  CardColumn(card);
  Art(card, art, Style::SHOP_CELL_ART);
  // Must stay ahead of the amount and the unit below. If one of them were made first, it would be
  // the first label under the button and the price would overwrite it.
  PricePill(card, Style::SHOP_CELL_WIDTH - 2 * Style::SHOP_CELL_PADDING);
  Label& figure = TextRow(card, "amount", std::to_string(amount), Style::FIGURE_SIZE, tint);
  // The figure stays on one line and shrinks to fit instead, so a long number is not broken in
  // two. It is not localized, unlike the unit under it.
  figure.SetWrap(false);
  figure.SetAutoSize(true, Style::SHOP_CELL_TEXT_MIN_SIZE, Style::FIGURE_SIZE);
  Localized(TextRow(card, "unit", unit, Style::CAPTION_SIZE, Style::TEXT_MUTED))
      .SetAutoSize(true, Style::SHOP_CELL_TEXT_MIN_SIZE, Style::CAPTION_SIZE);
  return *card.Get<Button>();
}

// One line of what a bundle gives: the currency's icon and its amount.
Label& GrantLine(Node& parent, std::string_view name, std::string_view icon, const Color& tint) {
  // Returns the label and not the line. Code that needs the line itself takes the label's parent,
  // as BuildRewardedCard does, so the label must remain a direct child of the line.
  Node& line = parent.AddChild(std::string(name));
  auto& row = line.Add<FlexLayout>(FlexDirection::Row);
  row.SetGap(Style::GRID);
  row.SetJustify(FlexJustify::Centre);
  row.SetAlignItems(FlexAlign::Centre);
  line.Add<RightToLeftRow>();
  line.Add<FlexItem>().SetHeight(Style::SHOP_BUNDLE_ICON + Style::GRID);
  Node& iconNode = line.AddChild("icon");
  auto& iconItem = iconNode.Add<FlexItem>();
  iconItem.SetWidth(Style::SHOP_BUNDLE_ICON);
  iconItem.SetHeight(Style::SHOP_BUNDLE_ICON);
  ArtImage(iconNode, "image", icon, {Style::SHOP_BUNDLE_ICON, Style::SHOP_BUNDLE_ICON}, Color::White());
  // The zero is a placeholder until the caller or the panel sets the real amount.
  Label& amount = TextRow(line, "amount", "0", Style::BODY_SIZE, tint, HorizontalAlign::Left);
  amount.SetWrap(false);
  return amount;
}

// The parts of a finished bundle card that callers wire up. The members are references into the
// node tree, which owns the widgets. Taking the address of a member gives the widget's own
// address, so it stays valid after this struct is gone and for as long as the card lives.
struct BundleCell {
  Button& button;
  Label& price;
  Label& gems;
  Label& tickets;
};

// Makes the card for both the shop's bundles and the limited-time offers, which differ here in
// their width. It sets neither the price nor the amounts: the price label is returned empty and
// the two grant labels read "0", so each caller decides how they are filled.
BundleCell Bundle(Node& row, std::string_view name, std::string_view art, std::string_view title, float width,
                  const Color& rim) {
  Node& card = CardButton(row, name, {width, Style::SHOP_BUNDLE_HEIGHT}, rim);
  CardColumn(card);
  Art(card, art, Style::SHOP_CELL_ART);
  // Made before the title for the same reason as in a currency cell: the first label under the
  // button is the one that receives the price.
  Label& price = PricePill(card, width - 2 * Style::SHOP_CELL_PADDING);
  Label& heading = Localized(TextRow(card, "title", title, Style::BODY_SIZE, Style::TEXT));
  heading.SetAutoSize(true, Style::CAPTION_SIZE, Style::BODY_SIZE);
  // The title takes the room its card leaves, so that what the packs give lines up across the row however the
  // titles wrap.
  heading.GetNode().Add<FlexItem>().SetGrow(1);
  Label& gems = GrantLine(card, "gems", "choice-gem.svg", Style::DIAMOND);
  Label& tickets = GrantLine(card, "tickets", "hud-ticket.svg", Style::TICKET);
  return {*card.Get<Button>(), price, gems, tickets};
}

Node& Row(Node& parent, std::string_view name, float gap) {
  Node& row = parent.AddChild(std::string(name));
  auto& layout = row.Add<FlexLayout>(FlexDirection::Row);
  layout.SetGap(gap);
  // Cards that do not fit start a new line, and each line is centred. The offers card turns this
  // off for its own row.
  layout.SetWrap(true);
  layout.SetJustify(FlexJustify::Centre);
  // Cards keep their own height instead of being stretched to the tallest in the line.
  layout.SetAlignItems(FlexAlign::Start);
  // In a right-to-left language each line starts at the right, and the packs keep their order line by line.
  row.Add<RightToLeftRow>();
  return row;
}

// A section of the list: its heading and what follows it, laid out top to bottom.
Node& Section(Node& list, std::string_view name, std::string_view title) {
  // Returns the section's node, on which the caller places the component that runs the section.
  // The heading is already the first child by then, so whatever the caller adds follows it.
  Node& section = list.AddChild(std::string(name));
  auto& column = section.Add<FlexLayout>(FlexDirection::Column);
  column.SetGap(Style::SHOP_CELL_GAP);
  Localized(TextRow(section, "heading", title, Style::HEADING_SIZE, Style::TEXT, HorizontalAlign::Left));
  return section;
}

// A negative answer from the reward service is shown as 0: -1 becomes 0, and 500 stays 500. Both
// helpers keep a minus sign off the cards in this way.
int Diamonds(std::string_view id) { return std::max(0, RewardService::Diamonds(id)); }
int Tickets(std::string_view id) { return std::max(0, RewardService::Tickets(id)); }

// What sets one bundle apart from another. The id is the key for the reward service's amounts, and
// the name is the node's name in the shop; the offers card uses names of its own.
struct BundleSpec {
  std::string_view id;
  std::string_view name;
  std::string_view art;
  std::string_view title;
};

// The order is part of the wiring. BuildBundles matches entries to the panel's fields by index,
// and the offers card takes entries 0, 1 and 2 as its starter, power and ultimate packs. Swapping
// two entries would put one pack's picture and title on another pack's button.
constexpr std::array<BundleSpec, 3> BUNDLES{{
    {StandardPacksPanel::ID_STARTER, "starterButton", "offer-starter.svg", "Starter pack"},
    {StandardPacksPanel::ID_MID, "midButton", "offer-power.svg", "Power pack"},
    {StandardPacksPanel::ID_PREMIUM, "premiumButton", "offer-ultimate.svg", "Ultimate pack"},
}};

void BuildBundles(Node& list) {
  Node& section = Section(list, "StandardPacksPanel", "Bundles");
  auto& packs = section.Add<StandardPacksPanel>();
  Node& row = Row(section, "packs", Style::SHOP_CELL_GAP);
  // Pointers to the panel's own fields, in the order of BUNDLES, so that the loop can fill them by
  // index. The two arrays must have the same length: a fourth bundle without a fourth field would
  // make the loop read past the end of this one.
  std::array<Ref<Button>*, 3> fields{&packs.starterButton, &packs.midButton, &packs.premiumButton};
  for (size_t index = 0; index < BUNDLES.size(); ++index) {
    const BundleSpec& spec = BUNDLES[index];
    BundleCell cell = Bundle(row, spec.name, spec.art, spec.title, Style::SHOP_CELL_WIDTH, Style::SHOP_WARM_EDGE);
    // The amounts are fixed at this moment, when the panel is built. The price label is not
    // touched here, as the price comes by way of the button.
    cell.gems.SetText(std::to_string(Diamonds(spec.id)));
    cell.tickets.SetText(std::to_string(Tickets(spec.id)));
    *fields[index] = &cell.button;
  }
}

// A label and a pill that read "SUBSCRIBED" while the subscription runs.
Node& SubscribedIndicator(Node& card, std::string_view name) {
  // Starts inactive, so that a card first appears without the badge until the panel activates it.
  Node& pill = card.AddChild(std::string(name), false);
  // The badge lies in the card's top right corner outside the column, so showing or hiding it
  // moves nothing else on the card.
  pill.Add<FlexItem>().SetIgnoreLayout(true);
  pill.SetAnchors({1, 1}, {1, 1});
  pill.SetPivot({1, 1});
  pill.SetSizeDelta({Style::SHOP_WATCH_WIDTH, Style::SHOP_BADGE_HEIGHT});
  pill.SetAnchoredPosition({-Style::SHOP_CELL_PADDING, -Style::SHOP_CELL_PADDING});
  Rounded(pill, Style::SHOP_BADGE_HEIGHT / 2, Style::SHOP_SUBSCRIBED).SetRaycastTarget(false);
  FittedText(pill, "text", "SUBSCRIBED", Style::CAPTION_SIZE, Style::CAPTION_SIZE / 2, Style::ON_ACCENT, Style::GRID);
  return pill;
}

// The parts of a membership card that the subscription panel needs. As in BundleCell, they refer
// to widgets owned by the tree, and their addresses outlive this struct.
struct SubscriptionCard {
  Button& button;
  Label& price;
  Node& indicator;
};

// Builds one membership card. Unlike a pack, the card itself is not a button: only the button at
// its foot buys, and the price has a label of its own among the words, which the panel reaches
// through a field.
SubscriptionCard Membership(Node& section, std::string_view name, std::string_view art, std::string_view title,
                            std::string_view buttonName) {
  Node& card = section.AddChild(std::string(name));
  auto& item = card.Add<FlexItem>();
  // Only the height is fixed; the width follows from the section's column.
  item.SetHeight(Style::SHOP_SUB_CARD_HEIGHT);
  RimmedCard(card, Style::CARD_RADIUS, RIM, Style::SHOP_WARM_EDGE, Style::SHOP_CELL_FACE);
  auto& column = card.Add<FlexLayout>(FlexDirection::Column);
  constexpr float PAD = Style::SHOP_CELL_PADDING;
  column.SetPadding({PAD, PAD, PAD, PAD});
  column.SetGap(Style::GRID);

  Node& top = card.AddChild("top");
  auto& topRow = top.Add<FlexLayout>(FlexDirection::Row);
  topRow.SetGap(Style::SHOP_CELL_GAP);
  topRow.SetAlignItems(FlexAlign::Centre);
  top.Add<RightToLeftRow>();
  // The upper part takes all the height that the button leaves, so the button rests at the foot of
  // the card whatever the length of the words.
  top.Add<FlexItem>().SetGrow(1);
  Node& crest = RowArt(top, "art", art, Style::SHOP_SUB_ART);
  // The glow is added after the picture and would be drawn over it, so it is moved to the front of
  // the children to lie behind.
  Disc(crest, "glow", Style::SHOP_SUB_ART, Style::ACCENT.WithAlpha(CREST_GLOW_ALPHA)).GetNode().SetAsFirstSibling();
  Node& words = Words(top);
  Localized(TextRow(words, "title", title, Style::HEADING_SIZE, Style::TEXT, HorizontalAlign::Left));
  Localized(TextRow(words, "perks", "No ads. Renews weekly until cancelled.", Style::CAPTION_SIZE, Style::TEXT_MUTED,
                    HorizontalAlign::Left));
  Label& price = TextRow(words, "price", "", Style::BODY_SIZE, Style::ACCENT, HorizontalAlign::Left);
  price.SetWrap(false);

  Button& buy = PrimaryButton(card, buttonName, "Subscribe");
  LocalizedCaption(buy);
  // A running subscription cannot be bought again; its button rests dimmed.
  buy.SetTransition(Transition::Tint);
  // The tint is applied to the button's own image, so that image has to exist by now;
  // PrimaryButton is expected to have put one on the node, and the result is not checked.
  buy.SetTintTarget(*buy.GetNode().Get<Image>());
  // Added last so that the badge is drawn above the rest of the card. Its name is derived from the
  // card's: "weekly" gives "weeklySubscribedIndicator".
  Node& indicator = SubscribedIndicator(card, std::string(name) + "SubscribedIndicator");
  return {buy, price, indicator};
}

Button& LinkButton(Node& row, std::string_view name, std::string_view text) {
  Node& node = row.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  // Each link has a fixed width, so the row wraps whole links to the next line and does not
  // squeeze them.
  item.SetWidth(Style::SHOP_LINK_WIDTH);
  item.SetHeight(Style::TOUCH_TARGET);
  Button& button = WholeNodeButton(node);
  Label& label = Localized(TextRow(node, "text", text, Style::CAPTION_SIZE, Style::TEXT_MUTED));
  // The node has no layout of its own, so the label is stretched over it by hand, one grid step in
  // from either side.
  label.GetNode().Stretch({Style::GRID, Style::GRID, 0, 0});
  label.SetAutoSize(true, Style::SHOP_LINK_MIN_SIZE, Style::CAPTION_SIZE);
  return button;
}

// Returns the component because its wiring is not finished here: the fields for the three links
// are filled by BuildLinks, once the sections between have been added.
SubscriptionPanel& BuildMemberships(Node& list) {
  Node& section = Section(list, "SubscriptionPanel", "Memberships");
  auto& subscriptions = section.Add<SubscriptionPanel>();
  SubscriptionCard weekly = Membership(section, "weekly", "shop-weekly.svg", "Weekly pass", "weeklyButton");
  subscriptions.weeklyButton = &weekly.button;
  subscriptions.weeklyPriceLabel = &weekly.price;
  subscriptions.weeklySubscribedIndicator = &weekly.indicator;
  SubscriptionCard pro = Membership(section, "weeklyPro", "shop-weekly-pro.svg", "Weekly pass Pro", "weeklyProButton");
  subscriptions.weeklyProButton = &pro.button;
  subscriptions.weeklyProPriceLabel = &pro.price;
  subscriptions.weeklyProSubscribedIndicator = &pro.indicator;
  return subscriptions;
}

// The links under the whole list, where store pages expect them.
void BuildLinks(Node& list, SubscriptionPanel& subscriptions) {
  // The links stand outside the section that holds the subscription component, at the end of the
  // list, although their buttons belong to that component's fields.
  Node& links = Row(list, "links", Style::SHOP_CELL_GAP);
  subscriptions.privacyPolicyBtn = &LinkButton(links, "privacyPolicyBtn", "Privacy policy");
  subscriptions.termsOfUseBtn = &LinkButton(links, "termsOfUseBtn", "Terms of use");
  subscriptions.manageSubscriptionBtn = &LinkButton(links, "manageSubscriptionBtn", "Manage subscriptions");
}

// Adds the wide card for the rewarded diamonds to the diamonds section. Its component goes on the
// same node as the one for the diamond packs, and the two are wired apart from each other.
void BuildRewardedCard(Node& section) {
  auto& rewarded = section.Add<ShopRvSection>();
  Node& card = CardButton(section, "gemCardButton", {Style::SHOP_LIST_WIDTH, Style::SHOP_WIDE_CARD_HEIGHT},
                          Style::SHOP_WARM_EDGE);
  // CardButton fixes both sides, but this card should be as wide as the section. Clearing the
  // width leaves it to the column, while the height stays fixed.
  card.Get<FlexItem>()->SetWidth(std::nullopt);
  auto& row = card.Add<FlexLayout>(FlexDirection::Row);
  constexpr float PAD = Style::SHOP_CELL_PADDING;
  row.SetPadding({PAD, PAD, PAD, PAD});
  row.SetGap(Style::SHOP_CELL_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  card.Add<RightToLeftRow>();
  Node& art = RowArt(card, "art", "shop-rv-diamonds.svg", Style::SHOP_WIDE_ART);
  Node& words = Words(card);
  Localized(TextRow(words, "title", "Free diamonds", Style::BODY_SIZE, Style::TEXT, HorizontalAlign::Left));
  Label& amount = GrantLine(words, "reward", "choice-gem.svg", Style::DIAMOND);
  // GrantLine centres its icon and amount, which suits the narrow packs. Here the title above
  // starts at the leading edge, so the line is moved to start there too.
  amount.GetNode().Parent()->Get<FlexLayout>()->SetJustify(FlexJustify::Start);
  // Looks like a button but is only a picture of one: it takes no touches, and a tap on it counts
  // for the card, which is the real button.
  Node& watch = card.AddChild("watch");
  FixedItem(watch, {Style::SHOP_WATCH_WIDTH, Style::SHOP_PRICE_HEIGHT});
  Rounded(watch, Style::SHOP_PRICE_RADIUS, Style::ACCENT).SetRaycastTarget(false);
  Localized(
      FittedText(watch, "text", "Watch", Style::BODY_SIZE, Style::CAPTION_SIZE, Style::ON_ACCENT, Style::CARD_GAP));
  rewarded.gemCard.button = card.Get<Button>();
  rewarded.gemCard.amountLabel = &amount;
  // The picture's node is handed over as the source for the reward's effect.
  rewarded.gemCard.fxSource = &art;
}

// One pack of a single currency: the id looks up the amount, the name goes to the node and the art
// to its picture. Both currencies use the same type, and the unit and colours come from the
// section.
struct CurrencyPack {
  std::string_view id;
  std::string_view name;
  std::string_view art;
};

// Listed in the order in which the cards appear. BuildDiamonds pairs them with the panel's fields
// by index, so the two orders must agree.
constexpr std::array<CurrencyPack, 5> DIAMOND_PACKS{{
    {DiamondPackPanel::ID_DIAMOND1, "diamond1Button", "shop-diamonds-1.svg"},
    {DiamondPackPanel::ID_DIAMOND2, "diamond2Button", "shop-diamonds-2.svg"},
    {DiamondPackPanel::ID_DIAMOND3, "diamond3Button", "shop-diamonds-3.svg"},
    {DiamondPackPanel::ID_DIAMOND4, "diamond4Button", "shop-diamonds-4.svg"},
    {DiamondPackPanel::ID_DIAMOND5, "diamond5Button", "shop-diamonds-5.svg"},
}};

// Paired by index with the fields in BuildTickets, in the same way as the diamond packs.
constexpr std::array<CurrencyPack, 6> TICKET_PACKS{{
    {TicketPackPanel::ID_TICKET1, "ticket1Button", "shop-tickets-1.svg"},
    {TicketPackPanel::ID_TICKET2, "ticket2Button", "shop-tickets-2.svg"},
    {TicketPackPanel::ID_TICKET3, "ticket3Button", "shop-tickets-3.svg"},
    {TicketPackPanel::ID_TICKET4, "ticket4Button", "shop-tickets-4.svg"},
    {TicketPackPanel::ID_TICKET5, "ticket5Button", "shop-tickets-5.svg"},
    {TicketPackPanel::ID_TICKET6, "ticket6Button", "shop-tickets-6.svg"},
}};

void BuildDiamonds(Node& list) {
  Node& section = Section(list, "DiamondPackPanel", "Diamonds");
  // Called before the grid is made, so the free diamonds stand between the heading and the packs
  // on sale.
  BuildRewardedCard(section);
  auto& packs = section.Add<DiamondPackPanel>();
  Node& grid = Row(section, "packs", Style::SHOP_CELL_GAP);
  // One field per entry of DIAMOND_PACKS, in the same order and number, as the loop's bound comes
  // from the table and not from this array.
  std::array<Ref<Button>*, 5> fields{&packs.diamond1Button, &packs.diamond2Button, &packs.diamond3Button,
                                     &packs.diamond4Button, &packs.diamond5Button};
  for (size_t index = 0; index < DIAMOND_PACKS.size(); ++index) {
    const CurrencyPack& pack = DIAMOND_PACKS[index];
    *fields[index] =
        &CurrencyCell(grid, pack.name, pack.art, Diamonds(pack.id), "Diamonds", Style::DIAMOND, Style::SHOP_CELL_EDGE);
  }
  // Joins the same grid as the sixth card, after the five packs. It gives no amount, so it is put
  // together here from the same pieces as a currency cell, with a title in place of the figure and
  // the pill again ahead of the texts.
  Node& removeAds =
      CardButton(grid, "removeAdsButton", {Style::SHOP_CELL_WIDTH, Style::SHOP_CELL_HEIGHT}, Style::SHOP_WARM_EDGE);
  CardColumn(removeAds);
  Art(removeAds, "shop-remove-ads.svg", Style::SHOP_CELL_ART);
  PricePill(removeAds, Style::SHOP_CELL_WIDTH - 2 * Style::SHOP_CELL_PADDING);
  Label& title = Localized(TextRow(removeAds, "title", "Remove ads", Style::BODY_SIZE, Style::TEXT));
  title.SetAutoSize(true, Style::CAPTION_SIZE, Style::BODY_SIZE);
  Localized(TextRow(removeAds, "unit", "Forever", Style::CAPTION_SIZE, Style::TEXT_MUTED))
      .SetAutoSize(true, Style::SHOP_CELL_TEXT_MIN_SIZE, Style::CAPTION_SIZE);
  packs.removeAdsButton = removeAds.Get<Button>();
  // The button and the row are the same node here, so hiding the row removes the whole offer and
  // the remaining cards close up.
  packs.removeAdsRow = &removeAds;
}

void BuildTickets(Node& list) {
  Node& section = Section(list, "TicketPackPanel", "Tickets");
  auto& packs = section.Add<TicketPackPanel>();
  Node& grid = Row(section, "packs", Style::SHOP_CELL_GAP);
  // The fields follow the order of TICKET_PACKS; a pack added to the table needs its field added
  // here as well.
  std::array<Ref<Button>*, 6> fields{&packs.ticket1Button, &packs.ticket2Button, &packs.ticket3Button,
                                     &packs.ticket4Button, &packs.ticket5Button, &packs.ticket6Button};
  for (size_t index = 0; index < TICKET_PACKS.size(); ++index) {
    const CurrencyPack& pack = TICKET_PACKS[index];
    *fields[index] =
        &CurrencyCell(grid, pack.name, pack.art, Tickets(pack.id), "Tickets", Style::TICKET, Style::SHOP_TICKET_EDGE);
  }
}

// A balance of the header; it follows the currency manager by itself.
void Balance(Node& row, std::string_view name, std::string_view icon, CurrencyType currency, const Color& tint) {
  Node& pill = row.AddChild(std::string(name));
  FixedItem(pill, {Style::SHOP_BALANCE_WIDTH, Style::SHOP_BALANCE_HEIGHT});
  Rounded(pill, Style::SHOP_BALANCE_HEIGHT / 2, Style::PILL_FACE).SetRaycastTarget(false);
  Node& iconNode = pill.AddChild("icon");
  iconNode.Place({0, 0.5f}, {Style::SHOP_BALANCE_ICON, Style::SHOP_BALANCE_ICON}, {Style::SHOP_BALANCE_ICON / 2, 0});
  Image& iconImage =
      ArtImage(iconNode, "image", icon, {Style::SHOP_BALANCE_ICON, Style::SHOP_BALANCE_ICON}, Color::White());
  Label& value = TextRow(pill, "value", "0", Style::COUNTER_TEXT_SIZE, tint);
  // The left inset keeps the value clear of the icon, and the right one keeps it out of the pill's
  // round end. A large balance shrinks within what is left, since wrapping is off.
  value.GetNode().Stretch({Style::SHOP_BALANCE_ICON + Style::GRID, 2 * Style::GRID, 0, 0});
  value.SetWrap(false);
  value.SetAutoSize(true, Style::COUNTER_MIN_TEXT_SIZE, Style::COUNTER_TEXT_SIZE);
  // The counter gets its currency, label and icon here, and the "0" above shows only until it
  // writes a value.
  auto& counter = pill.Add<CurrencyDisplayUI>();
  counter.currencyType = currency;
  counter.valueText = &value;
  counter.iconImage = &iconImage;
}

void BuildHeader(Node& root, ShopPanel& panel) {
  Node& header = root.AddChild("header");
  // The header hangs from the top edge across the full width. Its height matches the inset that
  // BuildShopPanel leaves above the list, so the two have to change together.
  header.SetAnchors({0, 1}, {1, 1});
  header.SetPivot({0.5f, 1});
  header.SetSizeDelta({0, Style::SHOP_HEADER_HEIGHT});
  header.Add<Image>().SetColor(Style::BAR_FACE);
  auto& row = header.Add<FlexLayout>(FlexDirection::Row);
  // The right padding is wider by one touch target, which keeps the words and balances from
  // running under the close button. That button is placed by its anchors below and not by this
  // row.
  row.SetPadding({Style::SHOP_PADDING, Style::SHOP_PADDING + Style::TOUCH_TARGET, 0, 0});
  row.SetGap(Style::SHOP_CELL_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  header.Add<RightToLeftRow>();
  RowArt(header, "emblem", "shop-emblem.svg", Style::SHOP_EMBLEM);
  Node& words = Words(header);
  Label& title = Localized(TextRow(words, "title", "Shop", Style::HEADING_SIZE, Style::TEXT, HorizontalAlign::Left));
  title.SetWrap(false);
  Node& balances = words.AddChild("balances");
  auto& balanceRow = balances.Add<FlexLayout>(FlexDirection::Row);
  balanceRow.SetGap(Style::GRID);
  balances.Add<RightToLeftRow>();
  Balance(balances, "diamondBalance", "choice-gem.svg", CurrencyType::Diamond, Style::DIAMOND);
  Balance(balances, "ticketBalance", "hud-ticket.svg", CurrencyType::Ticket, Style::TICKET);
  // The shop plays its own click as it closes.
  Button& close = CloseButton(header, PressFeedback::Silent);
  close.GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
  close.GetNode().SetPivot({1, 0.5f});
  close.GetNode().SetAnchoredPosition({-Style::SHOP_PADDING / 2, 0});
  // The lambda holds the panel by reference. The panel is on the root and the button is further
  // down in the same tree, so they belong together.
  close.Clicked.Connect(panel, [&panel] { panel.CloseUIPanel(); });
}

}  // namespace

// Builds the whole shop page. The list is filled section by section, and the header is added last,
// as a sibling of the list, so that it stays in place and is drawn above the cards while they
// scroll.
Node& BuildShopPanel(Node& container) {
  Node& root = PanelRoot(container, "ShopPanel", Style::INK);
  auto& panel = root.Add<ShopPanel>();

  Node& view = root.AddChild("list");
  view.Stretch({0, 0, 0, Style::SHOP_HEADER_HEIGHT});
  // The list ends above the banner, so that its last row (the subscription links) can be reached.
  auto& clearance = view.Add<BannerClearance>();
  clearance.keepTop = true;
  clearance.margin = Style::BANNER_CLEARANCE_MARGIN;
  // The whole view takes drags, between the cards too.
  view.Add<Image>().SetColor(Color::Clear());
  // Cuts the cards off at the edges of the view; without it, rows scrolled out of the list would
  // show behind the header and below the list's end.
  view.Add<ClipRect>();
  auto& scroll = view.Add<ScrollView>();
  scroll.SetVertical(true);
  scroll.SetHorizontal(false);
  Node& content = view.AddChild("content");
  // Anchored and pivoted at the top, so the content grows downward as sections are added and the
  // list opens at its first one.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 0});
  auto& column = content.Add<FlexLayout>(FlexDirection::Column);
  constexpr float PAD = Style::SHOP_PADDING;
  column.SetPadding({PAD, PAD, PAD, PAD});
  column.SetGap(Style::SHOP_SECTION_GAP);
  // Fits the height to the sections and leaves the width to the anchors. Both vertical anchors lie
  // on the top edge and the size is zero, so without the fitter the content would have no height
  // and nothing to scroll.
  content.Add<ContentSizeFitter>(false, true);
  scroll.SetContent(content);
  panel.scrollRect = &scroll;

  // The shortcuts' positions land on the diamonds and on the tickets: the memberships lie above them and the links
  // below.
  BuildBundles(content);
  // Kept until the links are built at the end of the list, as they fill the last fields of this
  // component.
  SubscriptionPanel& subscriptions = BuildMemberships(content);
  BuildDiamonds(content);
  BuildTickets(content);
  BuildLinks(content, subscriptions);

  BuildHeader(root, panel);
  return root;
}

Node& BuildLimitedTimeOffersPanel(Node& container) {
  Node& root = PanelRoot(container, "LimitedTimeOffersPanel", Style::SCRIM);
  auto& panel = root.Add<LimitedTimeOffersPanel>();
  panel.useCascadeEffect = true;

  Node& content = ModalCard(root, "card", "");
  Node& card = *content.Parent();
  // Only the card's width is replaced; the height is passed back as it was.
  card.SetSizeDelta({Style::OFFER_CARD_WIDTH, card.SizeDelta().y});
  // The sides get a padding of their own, while the bottom and top keep the usual one, so that
  // three packs find room next to each other.
  content.Get<FlexLayout>()->SetPadding(
      {Style::OFFER_CARD_PADDING, Style::OFFER_CARD_PADDING, Style::CARD_PADDING, Style::CARD_PADDING});
  Art(content, "offer-emblem.svg", Style::EMBLEM_SIZE);
  Localized(Heading(content, "title", "Limited-time offer"));

  // The caption sits above the countdown, so neither direction of reading puts them in the wrong order.
  Localized(TextRow(content, "endsIn", "Ends in", Style::CAPTION_SIZE, Style::TEXT_MUTED));
  Node& timer = PillRow(content, "timer", {Style::OFFER_TIMER_WIDTH, Style::TIMER_PILL_HEIGHT}, Style::SURFACE_RAISED);
  panel.timerText =
      &FittedText(timer, "timerText", "", Style::HEADING_SIZE, Style::BODY_SIZE, Style::ACCENT, Style::CARD_GAP);

  Node& row = Row(content, "offers", Style::SHOP_CELL_GAP);
  // Row allows wrapping, but the three offers must stay on a single line.
  row.Get<FlexLayout>()->SetWrap(false);
  // The packs stand apart from the countdown, as the sections of the shop stand apart.
  row.Add<FlexItem>().SetMargin({0, 0, 0, Style::CARD_GAP});
  // Ties one entry of the table to the panel's fields for that offer. The fields are held by
  // reference, so an assignment through this struct in the loop changes the panel itself and not a
  // copy.
  struct Card {
    const BundleSpec& spec;
    std::string_view name;
    Ref<Button>& button;
    Ref<Label>& price;
    Ref<Label>& gems;
    Ref<Label>& tickets;
  };
  // The offers share the shop's art and titles but have node names of their own. Their ids are not
  // read here: the amounts and prices are left to the panel, which gets the labels for them.
  for (const Card& offer : {Card{BUNDLES[0], "starterBuyButton", panel.starterBuyButton, panel.starterPriceText,
                                 panel.starterGemText, panel.starterTicketText},
                            Card{BUNDLES[1], "powerBuyButton", panel.powerBuyButton, panel.powerPriceText,
                                 panel.powerGemText, panel.powerTicketText},
                            Card{BUNDLES[2], "ultimateBuyButton", panel.ultimateBuyButton, panel.ultimatePriceText,
                                 panel.ultimateGemText, panel.ultimateTicketText}}) {
    BundleCell cell =
        Bundle(row, offer.name, offer.spec.art, offer.spec.title, Style::OFFER_CELL_WIDTH, Style::SHOP_WARM_EDGE);
    // The cell is local to one pass of the loop, but its members refer to widgets in the tree, so
    // the stored addresses remain good after the pass.
    offer.button = &cell.button;
    offer.price = &cell.price;
    offer.gems = &cell.gems;
    offer.tickets = &cell.tickets;
  }
  panel.closeButton = &CloseButton(card);
  return root;
}

// Builds the badge in the parent's top right corner and activates it once it is wired. The top
// edge is a distance down from the parent's top, so it is negated for the upward axis: 80 places
// the badge at -80.
LimitedTimerDisplayer& BuildLimitedTimerBadge(Node& parent, float topEdge) {
  Node& badge = parent.AddChild("limitedTimerBadge", false);
  badge.SetAnchors({1, 1}, {1, 1});
  badge.SetPivot({1, 1});
  badge.SetSizeDelta({Style::OFFER_BADGE_WIDTH, Style::OFFER_BADGE_HEIGHT});
  badge.SetAnchoredPosition({-Style::OFFER_BADGE_MARGIN, -topEdge});
  ShadowBehind(badge, Style::OFFER_BADGE_HEIGHT / 2);
  Node& face = badge.AddChild("face");
  face.Stretch();
  // This face keeps taking touches, unlike the decorative ones elsewhere, so that a tap on it
  // reaches the badge's button.
  Rounded(face, Style::OFFER_BADGE_HEIGHT / 2, Style::ACCENT);
  Button& button = TactileButton(badge);
  Node& icon = badge.AddChild("icon");
  icon.Place({0, 0.5f}, {Style::INLINE_ICON, Style::INLINE_ICON}, {Style::OFFER_BADGE_ICON_X, 0});
  ArtImage(icon, "image", "offer-hourglass.svg", {Style::INLINE_ICON, Style::INLINE_ICON}, Color::White());
  Label& timer = FittedText(badge, "timerText", "", Style::BODY_SIZE, Style::CAPTION_SIZE, Style::ON_ACCENT, 0);
  // Replaces the placement that FittedText gave the label, so the countdown begins after the
  // hourglass and ends short of the round end.
  timer.GetNode().Stretch({Style::OFFER_BADGE_ICON_X + Style::INLINE_ICON, 3 * Style::GRID, 0, 0});
  auto& group = badge.Add<CanvasGroup>();
  auto& displayer = badge.Add<LimitedTimerDisplayer>();
  displayer.button = &button;
  displayer.timerText = &timer;
  displayer.canvasGroup = &group;
  displayer.slideDuration = Style::OFFER_SLIDE_SECONDS;
  // The same value as the horizontal position set above, so the badge slides back to exactly where
  // it was built.
  displayer.visibleX = -Style::OFFER_BADGE_MARGIN;
  // Measured at the badge's right edge, where its pivot is. A badge 120 wide with a shadow of 12
  // moves to 132, which puts its left edge 12 past the parent's edge, so the soft shadow is out of
  // view as well.
  displayer.hiddenX = Style::OFFER_BADGE_WIDTH + Style::SHADOW_SOFTNESS;
  // Activated only now, as the displayer should find its button, label, group and positions in
  // place when it wakes.
  badge.SetActive(true);
  return displayer;
}

// The badge is absent from this list because it is not a managed panel: a screen builds it
// directly on its own node.
std::vector<PanelTemplate> ShopPanelTemplates() {
  return {PanelTemplate::Of<ShopPanel>(BuildShopPanel),
          PanelTemplate::Of<LimitedTimeOffersPanel>(BuildLimitedTimeOffersPanel)};
}

}  // namespace lorimend
