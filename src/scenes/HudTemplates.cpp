#include "scenes/HudTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "game/hud/CurrentChapterNameDisplayer.h"
#include "game/hud/TicketDisplayUI.h"
#include "game/hud/VoiceOverDisplayer.h"
#include "game/stats/ZB_LocalHudFeedbackBridge.h"
#include "game/themes/ThemeImageBind.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace lorimend {
namespace {

constexpr float SEPARATOR_HEIGHT = 2;

Node& Item(Node& row, std::string_view name, float width, float height) {
  Node& node = row.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetWidth(width);
  item.SetHeight(height);
  return node;
}

// A pill with the currency's icon at its left, the number, and a plus at its right; the whole pill is a button.
template <typename Counter>
std::pair<Counter*, Button*> CounterPill(Node& row, std::string_view name, float width, std::string_view icon,
                                         const Color& tint, ThemeSpriteSlotKey iconSlot, ThemeSpriteSlotKey pillSlot,
                                         ThemeSpriteSlotKey plusSlot) {
  Node& pill = Item(row, name, width, Style::TOUCH_TARGET);
  Node& face = pill.AddChild("pill");
  face.SetAnchors({0, 0.5f}, {1, 0.5f});
  // The icon sits half over the pill's left end, as a badge does.
  face.SetSizeDelta({-Style::COUNTER_ICON / 2, Style::COUNTER_PILL_HEIGHT});
  face.SetAnchoredPosition({Style::COUNTER_ICON / 4, 0});
  Rounded(face, Style::COUNTER_PILL_HEIGHT / 2, Style::COUNTER_PILL_FACE);
  face.Add<ThemeImageBind>().slotKey = pillSlot;
  auto& counter = pill.Add<Counter>();
  Button& button = TactileButton(pill);
  // The whole touch target takes the tap.
  auto& target = pill.Add<Image>();
  target.SetColor(Color::Rgb(0x000000, 0));

  Node& iconNode = pill.AddChild(std::string(icon.substr(0, icon.find('.'))));
  iconNode.Place({0, 0.5f}, {Style::COUNTER_ICON, Style::COUNTER_ICON});
  counter.iconImage = &ThemedArt(iconNode, icon, {Style::COUNTER_ICON, Style::COUNTER_ICON}, iconSlot);

  // The plus sits in the pill's round right end, centred in it; the number keeps the grid's air from the icon and
  // the plus.
  constexpr float PLUS_INSET = (Style::COUNTER_PILL_HEIGHT - Style::COUNTER_PLUS) / 2;
  constexpr float VALUE_LEFT = Style::COUNTER_ICON + Style::COUNTER_VALUE_AIR;
  constexpr float VALUE_RIGHT = PLUS_INSET + Style::COUNTER_PLUS + Style::COUNTER_VALUE_AIR;
  constexpr float FACE_INSET = (Style::TOUCH_TARGET - Style::COUNTER_PILL_HEIGHT) / 2;
  constexpr bool HAS_TIME = std::is_same_v<Counter, TicketDisplayUI>;
  // The ticket's number moves up to make room for its time inside the pill, clear of the row below.
  constexpr float VALUE_BOTTOM = HAS_TIME ? FACE_INSET + Style::COUNTER_TIME_HEIGHT : 0;
  constexpr float VALUE_TOP = HAS_TIME ? FACE_INSET : 0;
  Node& value = pill.AddChild("value");
  value.Stretch({VALUE_LEFT, VALUE_RIGHT, VALUE_BOTTOM, VALUE_TOP});
  auto& label = value.Add<Label>();
  label.SetFontSize(Style::COUNTER_TEXT_SIZE);
  label.SetColor(tint);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  // A long balance shrinks rather than runs under the icon or the plus.
  label.SetWrap(true);
  label.SetAutoSize(true, Style::COUNTER_MIN_TEXT_SIZE, Style::COUNTER_TEXT_SIZE);
  label.SetRaycastTarget(false);
  counter.valueText = &label;

  if constexpr (HAS_TIME) {
    // The small time takes all the room between icon and plus: a longer language then keeps it readable.
    Node& time = pill.AddChild("timeText");
    time.Stretch({Style::COUNTER_ICON, PLUS_INSET + Style::COUNTER_PLUS, FACE_INSET + Style::GRID / 2,
                  Style::TOUCH_TARGET - FACE_INSET - Style::COUNTER_TIME_HEIGHT - Style::GRID / 2});
    auto& timeLabel = time.Add<Label>();
    timeLabel.SetFontSize(Style::COUNTER_TIME_SIZE);
    timeLabel.SetColor(Style::TEXT_MUTED);
    timeLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
    timeLabel.SetAutoSize(true, Style::COUNTER_TIME_SIZE / 2, Style::COUNTER_TIME_SIZE);
    timeLabel.SetRaycastTarget(false);
    counter.timeText = &timeLabel;
  }

  Node& plus = pill.AddChild("plus");
  plus.Place({1, 0.5f}, {Style::COUNTER_PLUS, Style::COUNTER_PLUS}, {-PLUS_INSET, 0});
  ThemedArt(plus, "hud-plus.svg", {Style::COUNTER_PLUS, Style::COUNTER_PLUS}, plusSlot);
  return {&counter, &button};
}

struct BarButtonParts {
  Button& button;
  Node& face;
  Node& icon;
};

// The bar's round face, as tall as the counter pills, with a place for the icon at its centre.
BarButtonParts BarButton(Node& node) {
  RoundButtonParts parts = RoundButton(node, Style::COUNTER_PILL_HEIGHT, Style::COUNTER_PILL_FACE);
  Node& icon = parts.face.AddChild("icon");
  icon.Place({0.5f, 0.5f}, {Style::TOP_BAR_ICON, Style::TOP_BAR_ICON});
  return {parts.button, parts.face, icon};
}

Button& IconButton(Node& row, std::string_view name, std::string_view icon, ThemeSpriteSlotKey buttonSlot,
                   ThemeSpriteSlotKey iconSlot) {
  BarButtonParts parts = BarButton(Item(row, name, Style::TOUCH_TARGET, Style::TOUCH_TARGET));
  parts.face.Add<ThemeImageBind>().slotKey = buttonSlot;
  ThemedArt(parts.icon, icon, {Style::TOP_BAR_ICON, Style::TOP_BAR_ICON}, iconSlot);
  return parts.button;
}

// The voice-over toggle hangs below the bar's right end, where the assembler may lower it further: it shows only for
// a voiced chapter, and in the row its empty place would squeeze the chapter name. Its icon follows the saved setting.
VoiceOverDisplayer& VoiceOverButton(Node& bar) {
  Node& node = bar.AddChild("voiceOverButton");
  node.SetAnchors({1, 0}, {1, 0});
  node.SetPivot({1, 1});
  node.SetSizeDelta({Style::TOUCH_TARGET, Style::TOUCH_TARGET});
  node.SetAnchoredPosition({-Style::TOP_BAR_PADDING, 0});
  BarButtonParts parts = BarButton(node);
  auto& icon = parts.icon.Add<Image>();
  icon.SetRaycastTarget(false);
  auto& displayer = node.Add<VoiceOverDisplayer>();
  displayer.button = &parts.button;
  displayer.iconImage = &icon;
  displayer.enabledIcon = ArtSprite("hud-voice-on.svg", {Style::TOP_BAR_ICON, Style::TOP_BAR_ICON});
  displayer.disabledIcon = ArtSprite("hud-voice-off.svg", {Style::TOP_BAR_ICON, Style::TOP_BAR_ICON});
  icon.SetSprite(displayer.enabledIcon);
  return displayer;
}

}  // namespace

TopBar BuildTopBar(Node& parent) {
  constexpr float HEIGHT = Style::TOP_BAR_ROW_HEIGHT + Style::TOP_BAR_STATS_HEIGHT + Style::TOP_BAR_PADDING;
  Node& root = parent.AddChild("TopBar");
  root.SetAnchors({0, 1}, {1, 1});
  root.SetPivot({0.5f, 1});
  root.SetSizeDelta({0, HEIGHT});
  root.Add<Image>().SetColor(Style::TOP_BAR_FACE);
  root.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::TopPanelBg;

  Node& separator = root.AddChild("separator");
  separator.SetAnchors({0, 0}, {1, 0});
  separator.SetPivot({0.5f, 0});
  separator.SetSizeDelta({0, SEPARATOR_HEIGHT});
  auto& line = separator.Add<Image>();
  line.SetColor(Style::TOP_BAR_SEPARATOR);
  line.SetRaycastTarget(false);
  separator.Add<ThemeImageBind>().slotKey = ThemeSpriteSlotKey::TopPanelSeparator;

  Node& rowNode = root.AddChild("row");
  rowNode.SetAnchors({0, 1}, {1, 1});
  rowNode.SetPivot({0.5f, 1});
  rowNode.SetSizeDelta({0, Style::TOP_BAR_ROW_HEIGHT});
  auto& row = rowNode.Add<FlexLayout>(FlexDirection::Row);
  row.SetPadding({Style::TOP_BAR_PADDING, Style::TOP_BAR_PADDING, 0, 0});
  row.SetGap(Style::TOP_BAR_GAP);
  row.SetAlignItems(FlexAlign::Centre);

  Node& title = rowNode.AddChild("chapterName");
  auto& titleItem = title.Add<FlexItem>();
  titleItem.SetGrow(1);
  titleItem.SetShrink(1);
  titleItem.SetBasis(0);
  titleItem.SetHeight(Style::TOUCH_TARGET);
  auto& titleLabel = title.Add<Label>();
  titleLabel.SetFontSize(Style::TOP_BAR_TITLE_SIZE);
  titleLabel.SetColor(Style::TEXT);
  // One line, as the bar holds one: the counters leave the title little width, so a long title shrinks, then ends
  // in an ellipsis.
  titleLabel.SetWrap(false);
  titleLabel.SetOverflow(TextOverflow::Ellipsis);
  titleLabel.SetAutoSize(true, Style::TOP_BAR_TITLE_MIN_SIZE, Style::TOP_BAR_TITLE_SIZE);
  titleLabel.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  titleLabel.SetRaycastTarget(false);
  auto& chapterName = title.Add<CurrentChapterNameDisplayer>();
  chapterName.CurrentChapterNameDisplayerTxt = &titleLabel;

  auto [tickets, ticketsButton] = CounterPill<TicketDisplayUI>(
      rowNode, "ticketCounter", Style::COUNTER_PILL_WIDTH, "hud-ticket.svg", Style::TICKET,
      ThemeSpriteSlotKey::TicketIcon, ThemeSpriteSlotKey::TicketPill, ThemeSpriteSlotKey::TicketPlus);
  auto [diamonds, diamondsButton] = CounterPill<CurrencyDisplayUI>(
      rowNode, ZB_LocalHudFeedbackBridge::DIAMOND_COUNTER_NAME, Style::DIAMOND_PILL_WIDTH, "choice-gem.svg",
      Style::DIAMOND, ThemeSpriteSlotKey::DiamondIcon, ThemeSpriteSlotKey::DiamondPill,
      ThemeSpriteSlotKey::DiamondPlus);
  diamonds->currencyType = CurrencyType::Diamond;
  Button& shop =
      IconButton(rowNode, "shopButton", "hud-shop.svg", ThemeSpriteSlotKey::ShopButton, ThemeSpriteSlotKey::ShopIcon);
  Button& settings = IconButton(rowNode, "settingsButton", "hud-settings.svg", ThemeSpriteSlotKey::SettingsButton,
                                ThemeSpriteSlotKey::SettingsIcon);

  Node& stats = root.AddChild("statsSlot");
  stats.SetAnchors({0, 0}, {1, 0});
  stats.SetPivot({0.5f, 0});
  stats.SetSizeDelta({-2 * Style::TOP_BAR_PADDING, Style::TOP_BAR_STATS_HEIGHT});
  stats.SetAnchoredPosition({0, Style::TOP_BAR_PADDING / 2});
  // The stats stand in the middle and, when many, narrow to the slot's width rather than run off the screen.
  auto& statsRow = stats.Add<FlexLayout>(FlexDirection::Row);
  statsRow.SetJustify(FlexJustify::Centre);
  statsRow.SetAlignItems(FlexAlign::Centre);
  VoiceOverDisplayer& voiceOver = VoiceOverButton(root);
  return {root, stats, chapterName, *tickets, *diamonds, *ticketsButton, *diamondsButton, shop, settings, voiceOver};
}

}  // namespace lorimend
