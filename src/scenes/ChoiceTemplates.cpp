/*
 * Assembles the choice UI as trees of nodes in code: each builder adds its layout, images and
 * labels, then stores the parts in its component's fields so that the component can fill and show
 * them later. The handler receives the button and panel builders as templates, and a button
 * receives the chip builder the same way, so further copies come from calling these functions
 * again. Template roots are created inactive and returned that way; only the handler's node is
 * switched on here, after its fields are set. Sizes come from shared constants, so the label
 * insets, the costs column and the positions handed to the button have to change together.
 */
#include "scenes/ChoiceTemplates.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/choices/CostChip.h"
#include "game/choices/ZB_ChoiceButton.h"
#include "game/choices/ZB_ChoiceHandler.h"
#include "game/choices/ZB_ChoiceIconPanel.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <memory>
#include <string>

namespace lorimend {
namespace {

// Art is drawn at the reference density; the canvas scales it with everything else.
constexpr float PIXELS_PER_UNIT = 1;
constexpr std::string_view GEM_ART = "choice-gem.svg";
constexpr std::string_view REWARDED_ART = "choice-rewarded.svg";

// ---- Classic button: the costs sit in a trailing column on the right, the label is centred clear of it.
constexpr float TRAILING_WIDTH = 26 * Style::GRID;
// Used on both sides of the label, though the costs take up only the right, so the text stays
// centred on the whole button and still ends where the costs column begins.
constexpr float LABEL_INSET = TRAILING_WIDTH + Style::CHOICE_SIDE_PADDING;
constexpr float LABEL_VERTICAL_INSET = 2 * Style::GRID;
// The badge, marker and chip are all narrower than the 26 GRID column (22, 12 and 21), so aligned
// to its right edge they fit without reaching the label.
constexpr Vec2 GEM_BADGE_SIZE{22 * Style::GRID, Style::CHOICE_BADGE_HEIGHT};
constexpr Vec2 RV_MARKER_SIZE{12 * Style::GRID, Style::CHOICE_BADGE_HEIGHT};
constexpr Vec2 CHIP_SIZE{21 * Style::GRID, 8 * Style::GRID};
// The stacked costs keep clear of the button's edges, however many parts a price has.
constexpr float COSTS_HEIGHT = Style::CHOICE_BUTTON_HEIGHT - 2 * Style::GRID;
constexpr float BADGE_PADDING = 1.5f * Style::GRID;
constexpr float BADGE_GAP = Style::GRID;
constexpr float BUTTON_EDGE_WIDTH = 3;
constexpr float HIGHLIGHT_ALPHA = 0.3f;
constexpr float DESC_SIZE = Style::CAPTION_SIZE;

// ---- Icon panel: the question on top, two illustrated tiles side by side.
constexpr float PANEL_PADDING = 4 * Style::GRID;
constexpr float QUESTION_HEIGHT = 16 * Style::GRID;
constexpr float QUESTION_SIZE = Style::BODY_SIZE;
constexpr float TILE_GAP = 3 * Style::GRID;
constexpr float TILE_LABEL_HEIGHT = 16 * Style::GRID;
constexpr float TILE_LABEL_SIZE = Style::BODY_SIZE;
constexpr float TILE_LABEL_MIN_SIZE = Style::CAPTION_SIZE;
constexpr float TILE_ART_Y = 5 * Style::GRID;
constexpr float TILE_GLOW_SIZE = 1.5f * Style::CHOICE_ICON_ART;
constexpr float TILE_GLOW_FALLOFF = 1.4f;
constexpr float TILE_INSET = 2 * Style::GRID;
constexpr float TILE_GLOW_ALPHA = 0.22f;
// What is left of the panel under the question: two paddings (8 GRID), the question (16) and one
// gap (3) come off, so a tile is 27 GRID shorter than the panel. Raising any of these shrinks the
// tiles, while the art, label and cost inside keep their sizes.
constexpr float TILE_HEIGHT = Style::CHOICE_ICON_PANEL_HEIGHT - 2 * PANEL_PADDING - QUESTION_HEIGHT - TILE_GAP;

// Labels and icons do not take raycasts, so a press on them falls to the button face behind.
// Wrapping is on by default; callers that need a single line turn it off afterwards.
Label& AddLabel(Node& node, float size, const Color& color, HorizontalAlign align) {
  auto& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(align, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

// A null sprite is allowed: the image is then a placeholder whose picture is set later through the
// field that keeps it.
Image& Icon(Node& node, const std::shared_ptr<Sprite>& sprite) {
  auto& image = node.Add<Image>();
  image.SetSprite(sprite);
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  return image;
}

// A dark pill with a thin edge in the colour of what it prices.
Image& Pill(Node& node, const Color& edge) {
  Image& face = Rounded(node, Style::CHOICE_BADGE_HEIGHT / 2, Style::CHOICE_BADGE_FACE);
  face.SetOutline(Image::Outline{.color = edge, .width = 2});
  face.SetRaycastTarget(false);
  return face;
}

// An item of a badge's row of a fixed size.
Node& RowItem(Node& row, std::string_view name, Vec2 size) {
  Node& node = row.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetWidth(size.x);
  item.SetHeight(size.y);
  return node;
}

// Turns the node itself into the row and returns that same node. Children added afterwards are
// centred in both directions, in the order they are added.
Node& BadgeRow(Node& node) {
  auto& row = node.Add<FlexLayout>(FlexDirection::Row);
  row.SetAlignItems(FlexAlign::Centre);
  row.SetJustify(FlexJustify::Centre);
  row.SetGap(BADGE_GAP);
  row.SetPadding({BADGE_PADDING, BADGE_PADDING, 0, 0});
  return node;
}

// Only the height is fixed. The width follows the text, which does not wrap, so a longer number
// widens its item instead of breaking onto a second line.
Label& BadgeText(Node& row, std::string_view name) {
  Node& node = row.AddChild(std::string(name));
  node.Add<FlexItem>().SetHeight(Style::CHOICE_BADGE_HEIGHT);
  Label& label = AddLabel(node, Style::CHOICE_BADGE_TEXT_SIZE, Style::TEXT, HorizontalAlign::Center);
  label.SetWrap(false);
  return label;
}

// anchorX is the left edge of the tile's half of the panel: 0 for the left tile, 0.5 for the
// right. The returned slot points at the parts of the tile that the panel component fills in.
ResponseSlot BuildTile(Node& panel, std::string_view name, float anchorX) {
  ResponseSlot slot;
  Node& tile = panel.AddChild(std::string(name));
  tile.SetAnchors({anchorX, 0}, {anchorX + 0.5f, 0});
  tile.SetPivot({0.5f, 0});
  // Despite the names, inner is the left margin and outer the right one. The left tile gets 4 GRID
  // at the panel's edge and 1.5 towards its neighbour; the right tile gets the reverse, so the two
  // halves of the gap add up to 3.
  const float inner = anchorX == 0 ? PANEL_PADDING : TILE_GAP / 2;
  const float outer = anchorX == 0 ? TILE_GAP / 2 : PANEL_PADDING;
  tile.SetSizeDelta({-(inner + outer), TILE_HEIGHT});
  // Unequal margins move the centre by half their difference: for the left tile (4 - 1.5) / 2 =
  // 1.25 GRID to the right, for the right tile as much to the left.
  tile.SetAnchoredPosition({(inner - outer) / 2, PANEL_PADDING});
  Image& face = Rounded(tile, Style::CARD_RADIUS, Style::CHOICE_BUTTON_FACE);
  face.SetOutline(Image::Outline{.color = Style::CHOICE_BUTTON_EDGE, .width = BUTTON_EDGE_WIDTH});
  Button& button = TactileButton(tile);
  button.SetTransition(Transition::Tint);
  button.SetTintTarget(face);
  slot.root = tile;
  slot.button = button;

  Node& glow = tile.AddChild("glow");
  // The glow is 1.5 times the art's size and both hang from the tile's top, so it is raised by
  // half the difference, a quarter of the art's size, to share the art's centre.
  glow.Place({0.5f, 1}, {TILE_GLOW_SIZE, TILE_GLOW_SIZE},
             {0, -TILE_ART_Y + (TILE_GLOW_SIZE - Style::CHOICE_ICON_ART) / 2});
  auto& glowImage = glow.Add<Image>();
  glowImage.SetSprite(Shapes::RadialGlow(TILE_GLOW_SIZE, TILE_GLOW_FALLOFF, PIXELS_PER_UNIT));
  glowImage.SetColor(Style::ACCENT.WithAlpha(TILE_GLOW_ALPHA));
  glowImage.SetRaycastTarget(false);
  Node& art = tile.AddChild("choiceIcon");
  art.Place({0.5f, 1}, {Style::CHOICE_ICON_ART, Style::CHOICE_ICON_ART}, {0, -TILE_ART_Y});
  slot.choiceIcon = Icon(art, nullptr);

  Node& text = tile.AddChild("choiceText");
  text.SetAnchors({0, 0}, {1, 0});
  text.SetPivot({0.5f, 0});
  text.SetSizeDelta({-2 * TILE_INSET, TILE_LABEL_HEIGHT});
  // Stacks the label over the cost pill: one inset below the pill, the pill's height, and one
  // inset between them.
  text.SetAnchoredPosition({0, TILE_INSET + Style::CHOICE_BADGE_HEIGHT + TILE_INSET});
  Label& label = AddLabel(text, TILE_LABEL_SIZE, Style::TEXT, HorizontalAlign::Center);
  label.SetAutoSize(true, TILE_LABEL_MIN_SIZE, TILE_LABEL_SIZE);
  slot.choiceText = label;

  Node& cost = tile.AddChild("costBg");
  cost.SetAnchors({0.5f, 0}, {0.5f, 0});
  cost.SetPivot({0.5f, 0});
  cost.SetAnchoredPosition({0, TILE_INSET});
  cost.SetSizeDelta({GEM_BADGE_SIZE.x, Style::CHOICE_BADGE_HEIGHT});
  // Fits the width only, so the pill closes round whatever its row holds, while the height set
  // above stays. The row layout added below supplies the width to fit.
  cost.Add<ContentSizeFitter>(true, false);
  Pill(cost, Style::CHOICE_DIAMOND_EDGE);
  BadgeRow(cost);
  slot.costBg = cost;
  // The row holds every kind of cost marker at once, each kept in the slot, so the panel can
  // choose which to show. The marker's box is 1.3 times as wide as it is high, and its art is
  // requested at the same proportions.
  Node& rv = RowItem(cost, "rvIcon", {Style::CHOICE_BADGE_ICON * 1.3f, Style::CHOICE_BADGE_ICON});
  Icon(rv, ArtSprite(REWARDED_ART, {Style::CHOICE_BADGE_ICON * 1.3f, Style::CHOICE_BADGE_ICON}));
  slot.rvIcon = rv;
  Node& gem = RowItem(cost, "gem", {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON});
  slot.gemsIcon = Icon(gem, ArtSprite(GEM_ART, {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON}));
  Node& skill = RowItem(cost, "skillIcon", {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON});
  slot.skillIcon = Icon(skill, nullptr);
  slot.costCountText = BadgeText(cost, "costCountText");
  return slot;
}

}  // namespace

ZB_ChoiceHandler& BuildChoiceHandler(Node& parent, Node& choiceParent) {
  // Created inactive so that the component does not wake before its parent and templates are set;
  // activating it comes last for that reason.
  Node& node = parent.AddChild("ZB_ChoiceHandler", false);
  auto& handler = node.Add<ZB_ChoiceHandler>();
  handler.choiceParent = choiceParent;
  handler.choiceTemplate = BuildChoiceButton;
  handler.choiceWithIconTemplate = BuildChoiceIconPanel;
  node.SetActive(true);
  return handler;
}

ZB_ChoiceButton& BuildChoiceButton(Node& parent) {
  Node& root = parent.AddChild("choiceButton", false);
  root.SetSizeDelta({Style::CONTENT_WIDTH, Style::CHOICE_BUTTON_HEIGHT});
  auto& item = root.Add<FlexItem>();
  item.SetHeight(Style::CHOICE_BUTTON_HEIGHT);
  // Half the gap goes above and half below, so two neighbouring choices stand one full CHOICE_GAP
  // apart from their margins. The icon panel uses the same margins, so both kinds can be mixed in
  // one column.
  item.SetMargin({Style::CHOICE_SIDE_INSET, Style::CHOICE_SIDE_INSET, Style::CHOICE_GAP / 2, Style::CHOICE_GAP / 2});
  Image& face = Rounded(root, Style::CHOICE_BUTTON_RADIUS, Style::CHOICE_BUTTON_FACE);
  // The pick's outline brightens and thickens as it is held.
  face.SetOutline(Image::Outline{.color = Style::CHOICE_BUTTON_EDGE, .width = BUTTON_EDGE_WIDTH});
  root.Add<CanvasGroup>();
  Button& button = TactileButton(root);
  button.SetTransition(Transition::Tint);
  // The tint goes to the face alone, so label and costs keep their colours while the button is
  // pressed.
  button.SetTintTarget(face);
  auto& choice = root.Add<ZB_ChoiceButton>();
  choice.button = button;

  Node& highlight = root.AddChild("HighLight");
  highlight.Stretch();
  Rounded(highlight, Style::CHOICE_BUTTON_RADIUS, Style::ACCENT.WithAlpha(HIGHLIGHT_ALPHA)).SetRaycastTarget(false);
  choice.HighLight = highlight;

  Node& text = root.AddChild("label");
  text.Stretch({LABEL_INSET, LABEL_INSET, LABEL_VERTICAL_INSET, LABEL_VERTICAL_INSET});
  Label& label = AddLabel(text, Style::CHOICE_LABEL_SIZE, Style::TEXT, HorizontalAlign::Center);
  label.SetAutoSize(true, Style::CHOICE_LABEL_MIN_SIZE, Style::CHOICE_LABEL_SIZE);
  choice.label = label;
  // Starts hidden and takes the same rectangle as the main label.
  Node& second = root.AddChild("desc", false);
  second.Stretch({LABEL_INSET, LABEL_INSET, LABEL_VERTICAL_INSET, LABEL_VERTICAL_INSET});
  choice.desc = AddLabel(second, DESC_SIZE, Style::TEXT_MUTED, HorizontalAlign::Center);

  // The costs' column; the button stacks its badge, marker and chips in it by their runtime geometry.
  Node& trailing = root.AddChild("costs");
  trailing.SetAnchors({1, 0}, {1, 1});
  trailing.SetPivot({1, 0.5f});
  trailing.SetSizeDelta({TRAILING_WIDTH, 0});
  trailing.SetAnchoredPosition({-Style::CHOICE_SIDE_PADDING, 0});
  // The positions below are measured from the column's centre, so its right edge is at half its
  // width, 13 GRID. Subtracting half an item's width aligns it right: the gem badge is centred at
  // 13 - 11 = 2, the marker at 13 - 6 = 7 and a chip at 13 - 10.5 = 2.5.
  const float rightEdge = TRAILING_WIDTH / 2;

  Node& badge = trailing.AddChild("gemBadge", false);
  Pill(badge, Style::CHOICE_DIAMOND_EDGE);
  BadgeRow(badge);
  Node& gem = RowItem(badge, "gem", {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON});
  Icon(gem, ArtSprite(GEM_ART, {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON}));
  choice.gemBadgeRoot = badge;
  choice.gemCostText = BadgeText(badge, "gemCostText");
  // Badge, marker and chips get their place and size as data rather than on their nodes, because
  // the button stacks them according to which costs a choice has.
  choice.runtimeGemBadgeAnchoredPosition = {rightEdge - GEM_BADGE_SIZE.x / 2, 0};
  choice.runtimeGemBadgeSize = GEM_BADGE_SIZE;

  Node& rv = trailing.AddChild("rvIcon", false);
  Icon(rv, ArtSprite(REWARDED_ART, RV_MARKER_SIZE));
  choice.rvIcon = rv;
  choice.runtimeRvAnchoredPosition = {rightEdge - RV_MARKER_SIZE.x / 2, 0};
  choice.runtimeRvSize = RV_MARKER_SIZE;

  Node& chips = trailing.AddChild("chips");
  // Fills the column exactly, so chip positions share the centre that the badge and marker are
  // measured from.
  chips.Stretch();
  choice.chipContainer = chips;
  choice.chipTemplate = BuildCostChip;
  choice.runtimeChipAnchoredPosition = {rightEdge - CHIP_SIZE.x / 2, 0};
  choice.runtimeChipSize = CHIP_SIZE;
  choice.runtimeCostsHeight = COSTS_HEIGHT;
  return choice;
}

ZB_ChoiceIconPanel& BuildChoiceIconPanel(Node& parent) {
  Node& root = parent.AddChild("choiceIconPanel", false);
  root.SetSizeDelta({Style::CONTENT_WIDTH, Style::CHOICE_ICON_PANEL_HEIGHT});
  auto& item = root.Add<FlexItem>();
  item.SetHeight(Style::CHOICE_ICON_PANEL_HEIGHT);
  item.SetMargin({Style::CHOICE_SIDE_INSET, Style::CHOICE_SIDE_INSET, Style::CHOICE_GAP / 2, Style::CHOICE_GAP / 2});
  ShadowBehind(root, Style::CARD_RADIUS);
  Node& surface = root.AddChild("surface");
  surface.Add<FlexItem>().SetIgnoreLayout(true);
  surface.Stretch();
  Rounded(surface, Style::CARD_RADIUS, Style::SURFACE).SetRaycastTarget(false);
  auto& panel = root.Add<ZB_ChoiceIconPanel>();

  Node& question = root.AddChild("questionText");
  question.SetAnchors({0, 1}, {1, 1});
  question.SetPivot({0.5f, 1});
  question.SetSizeDelta({-2 * PANEL_PADDING, QUESTION_HEIGHT});
  question.SetAnchoredPosition({0, -PANEL_PADDING});
  Label& label = AddLabel(question, QUESTION_SIZE, Style::TEXT, HorizontalAlign::Center);
  label.SetAutoSize(true, Style::CAPTION_SIZE, QUESTION_SIZE);
  panel.questionText = label;
  // A braced list is evaluated from left to right, so response0 is both the first entry and the
  // left tile. Keep that order, as the index is what ties a response to its side.
  panel.responses = {BuildTile(root, "response0", 0), BuildTile(root, "response1", 0.5f)};
  return panel;
}

CostChip& BuildCostChip(Node& parent) {
  Node& root = parent.AddChild("costChip", false);
  // The same constant is given to the button as its runtime chip size, so the template and the
  // stacking agree.
  root.SetSizeDelta(CHIP_SIZE);
  auto& chip = root.Add<CostChip>();
  // Twice the highlight's alpha gives the edge 0.6, so changing the highlight changes the chips'
  // edges too.
  chip.backgroundImage = Pill(root, Style::ACCENT.WithAlpha(HIGHLIGHT_ALPHA * 2));
  BadgeRow(root);
  Node& icon = RowItem(root, "icon", {Style::CHOICE_BADGE_ICON, Style::CHOICE_BADGE_ICON});
  chip.iconImage = Icon(icon, nullptr);
  chip.valueText = BadgeText(root, "value");
  return chip;
}

}  // namespace lorimend
