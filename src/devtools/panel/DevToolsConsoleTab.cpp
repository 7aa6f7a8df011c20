/*
 * Builds the console's controls and turns the captured log into rows of elements. A tap on a chip,
 * a typed search or a tap on a row changes one piece of filter or expansion state, then throws the
 * rows away and builds them again from ConsoleLog. Build has to run first, because the chips and
 * the list are empty references until then and both refresh methods return early on them. Refresh
 * rebuilds in every case and asks for a scroll to the newest line, while Poll rebuilds only when
 * the log reports itself dirty.
 */
#include "devtools/panel/DevToolsConsoleTab.h"

#include "devtools/panel/DevToolsPanel.h"
#include "devtools/ui/DevElement.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/TextField.h"

#include <algorithm>
#include <limits>

namespace lorimend {
namespace {

using UI = DevToolsUI;

constexpr Color WHITE{1, 1, 1, 1};
constexpr float CHIP_PAD = 20;
constexpr float CLEAR_WIDTH = 170;
constexpr float SEARCH_PAD = 12;
constexpr float TIME_WIDTH = 120;
constexpr float CARET_WIDTH = 3;
// One tag is enough, anywhere in the message and in either case; the stack is not searched for
// them.
constexpr std::string_view ANALYTICS_TAGS[] = {"[AnalyticsLocal]", "GameAnalytics"};

// Both sides lower-cased by Unicode's rules, then compared byte for byte.
bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  // An empty part would be found at position 0 anyway, so returning here only saves two case
  // conversions.
  if (part.empty()) return true;
  return ToLower(text).find(ToLower(part)) != std::string::npos;
}

// Whether the element is a button or lies inside one: a tap there is the button's, not the row's.
bool InsideButton(const Node* hit, const Node& row) {
  // Climbs from the node that was hit and stops at the row without testing the row itself. A null
  // hit skips the loop and counts as outside a button.
  for (const Node* node = hit; node && node != &row; node = node->Parent()) {
    if (node->Get<Button>()) return true;
  }
  return false;
}

}  // namespace

// The handlers connected here capture this, so none may fire after the tab is gone.
DevElement& DevToolsConsoleTab::Build(DevElement& content) {
  DevElement& pane = _panel.MakePane(content);
  DevElement& top = UI::Block(&pane);
  top.SetPadding({UI::S3, UI::S3, UI::S1, UI::S2});

  DevElement& chips = UI::Row(&top, UI::S2);
  // Chips start with an empty text; their labels, counts and colours come from
  // RefreshConsoleChips.
  auto makeChip = [&chips](std::string_view name, auto onTap) -> DevElement& {
    DevElement& chip = UI::Btn(&chips, "", UI::Tone::Neutral, UI::TapSm);
    chip.GetNode().SetName(std::string(name));
    chip.SetMargin({0, UI::S2, 0, 0});
    chip.SetPadding({CHIP_PAD, CHIP_PAD, UI::S1, UI::S1});
    UI::ButtonOf(chip).Clicked.Connect(chip, onTap);
    return chip;
  };
  _chipLog = makeChip("ChipLog", [this] { ToggleLog(); });
  _chipWarn = makeChip("ChipWarn", [this] { ToggleWarn(); });
  _chipErr = makeChip("ChipError", [this] { ToggleErr(); });
  _chipGA = makeChip("ChipGA", [this] { ToggleGa(); });
  // An empty block that takes the spare width and so pushes Clear to the far end of the row.
  UI::Block(&chips).SetGrow(1);
  DevElement& clear = UI::Btn(&chips, "Clear", UI::Tone::Neutral, UI::TapSm);
  clear.GetNode().SetName("ConsoleClear");
  clear.SetWidth(CLEAR_WIDTH);
  UI::ButtonOf(clear).Clicked.Connect(clear, [this] { ClearConsole(); });

  DevElement& search = UI::Block(&top);
  search.GetNode().SetName("ConsoleSearch");
  search.SetMinHeight(UI::TapSm);
  search.SetBackground(UI::CardBg);
  search.SetBorder(1, UI::Border);
  search.SetRadius(UI::RadiusSm);
  search.SetPadding({SEARCH_PAD, SEARCH_PAD, 0, 0});
  search.SetTakesInput(true);
  search.SetMargin({0, 0, UI::S2, 0});
  Node& textNode = search.GetNode().AddChild("text");
  textNode.Add<FlexItem>().SetGrow(1);
  Label& typed = textNode.Add<Label>();
  typed.SetFontSize(UI::FontLabel);
  typed.SetColor(UI::TextHi);
  typed.SetWrap(false);
  typed.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  typed.SetRaycastTarget(false);
  Node& hintNode = search.GetNode().AddChild("placeholder");
  // The hint stays out of the layout and is stretched with the same side padding as the field, so
  // it lies over the place where typed text begins instead of taking space beside it.
  hintNode.Add<FlexItem>().SetIgnoreLayout(true);
  hintNode.Stretch({SEARCH_PAD, SEARCH_PAD, 0, 0});
  Label& placeholder = hintNode.Add<Label>();
  placeholder.SetText("Search");
  placeholder.SetFontSize(UI::FontLabel);
  placeholder.SetColor(UI::TextLow);
  placeholder.SetWrap(false);
  placeholder.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  placeholder.SetRaycastTarget(false);
  auto& field = search.GetNode().Add<TextField>();
  field.SetTransition(Transition::None);
  field.SetTextLabel(typed);
  field.SetPlaceholder(placeholder);
  Node& caret = textNode.AddChild("caret");
  caret.SetSizeDelta({CARET_WIDTH, 0});
  caret.Add<Image>().SetColor(UI::TextHi);
  caret.Get<Image>()->SetRaycastTarget(false);
  field.SetCaret(caret);
  field.ValueChanged.Connect(search, [this](const std::string& text) { SetSearch(text); });

  UI::Hint(top, "Search filters message and stack trace. Tap an entry for its stack + copy.");

  DevElement& scroll = UI::Scroll(pane);
  // Only the top inset is replaced; the other three keep the values UI::Scroll gave them.
  Insets padding = scroll.Box().Padding();
  padding.top = UI::S1;
  scroll.SetPadding(padding);
  _consoleScroll = scroll;
  _consoleList = UI::Block(&scroll);
  _consoleList->GetNode().SetName("ConsoleList");
  return pane;
}

void DevToolsConsoleTab::Refresh() {
  // Set before the rebuild, since RebuildConsole is what uses up the request.
  _consoleScrollToBottom = true;
  RefreshConsoleChips();
  RebuildConsole();
}

void DevToolsConsoleTab::Poll() {
  // The counts are rewritten on every poll, but rows are left alone unless the log changed.
  RefreshConsoleChips();
  if (ConsoleLog::Dirty()) RebuildConsole();
}

void DevToolsConsoleTab::ToggleLog() {
  _showLog = !_showLog;
  RefreshConsoleChips();
  RebuildConsole();
}

void DevToolsConsoleTab::ToggleWarn() {
  _showWarn = !_showWarn;
  RefreshConsoleChips();
  RebuildConsole();
}

void DevToolsConsoleTab::ToggleErr() {
  _showErr = !_showErr;
  RefreshConsoleChips();
  RebuildConsole();
}

void DevToolsConsoleTab::ToggleGa() {
  _gaOnly = !_gaOnly;
  RefreshConsoleChips();
  RebuildConsole();
}

// The chips don't depend on the search text, so only the rows are rebuilt.
void DevToolsConsoleTab::SetSearch(std::string text) {
  _consoleSearch = std::move(text);
  RebuildConsole();
}

void DevToolsConsoleTab::ClearConsole() {
  ConsoleLog::Clear();
  // The expanded ids go with their entries; chip states and the search text stay as they were.
  _consoleExpanded.clear();
  RefreshConsoleChips();
  RebuildConsole();
}

void DevToolsConsoleTab::ToggleExpanded(int id) {
  // erase returns 0 when the id was not in the set, meaning the row was closed, and only then is
  // it inserted.
  if (!_consoleExpanded.erase(id)) _consoleExpanded.insert(id);
  RebuildConsole();
}

void DevToolsConsoleTab::StyleChip(DevElement& chip, const std::string& text, bool on, const Color& fill,
                                   const Color& fg) {
  chip.SetText(text);
  Color background = on ? fill : Color::Clear();
  chip.SetBackground(background);
  chip.SetTextColor(on ? fg : UI::TextLow);
  chip.SetBorder(on ? 0 : 1, UI::Border);
  // A chip shows its state, not the pointer.
  chip.userData = DevElement::HoverPair{background, background};
}

void DevToolsConsoleTab::RefreshConsoleChips() {
  if (!_chipLog || !_chipWarn || !_chipErr || !_chipGA) return;
  // The counts come from the log and not from the filtered rows, so a chip that is switched off
  // still shows its number.
  ConsoleLog::Counts counts = ConsoleLog::Counters();
  StyleChip(*_chipLog, "Log " + std::to_string(counts.log), _showLog, UI::Neutral, UI::TextHi);
  StyleChip(*_chipWarn, "Warn " + std::to_string(counts.warn), _showWarn, UI::Warning, WHITE);
  StyleChip(*_chipErr, "Error " + std::to_string(counts.err), _showErr, UI::Danger, WHITE);
  StyleChip(*_chipGA, "GA", _gaOnly, UI::Primary, WHITE);
}

// An entry must pass all three filters: class, analytics and search. With the analytics chip on
// and "SENT" as the search, a log line "gameanalytics: sent" passes while the Log chip is on, and
// fails at the switch once it is off.
bool DevToolsConsoleTab::ConsolePass(const ConsoleLog::CEntry& entry) const {
  switch (ConsoleLog::ClassOf(entry.type)) {
    case ConsoleLog::Class::Warn:
      if (!_showWarn) return false;
      break;
    case ConsoleLog::Class::Log:
      if (!_showLog) return false;
      break;
    case ConsoleLog::Class::Error:
      if (!_showErr) return false;
      break;
  }
  if (_gaOnly && std::none_of(std::begin(ANALYTICS_TAGS), std::end(ANALYTICS_TAGS),
                              [&](std::string_view tag) { return ContainsIgnoringCase(entry.msg, tag); })) {
    return false;
  }
  // A match in the stack alone is enough, so a row can be listed although its visible message
  // lacks the search text.
  if (!_consoleSearch.empty() && !ContainsIgnoringCase(entry.msg, _consoleSearch) &&
      !ContainsIgnoringCase(entry.stack, _consoleSearch)) {
    return false;
  }
  return true;
}

void DevToolsConsoleTab::RebuildConsole() {
  if (!_consoleList) return;
  // Cleared before the copy, so that a line arriving afterwards can mark the log dirty again for
  // the next poll.
  ConsoleLog::ClearDirty();
  std::vector<ConsoleLog::CEntry> shown;
  size_t buffered = ConsoleLog::CopyNewest([this](const ConsoleLog::CEntry& entry) { return ConsolePass(entry); },
                                           CONSOLE_SHOW, shown);
  // The copy comes newest first and the list reads downwards in time. With 300 passing entries,
  // the 51st to the 300th are shown in that order.
  std::reverse(shown.begin(), shown.end());
  _consoleList->RemoveChildren();
  // The buffered total tells an empty log from one whose entries were all filtered out. Returning
  // here leaves a pending scroll request set, so it is served by the first rebuild that has rows.
  if (shown.empty()) {
    UI::EmptyState(_consoleList.Get(), buffered == 0 ? "No log entries yet." : "Nothing matches the current filters.");
    return;
  }
  for (const ConsoleLog::CEntry& entry : shown) AddRow(entry);
  if (_consoleScrollToBottom && _consoleScroll) {
    _consoleScrollToBottom = false;
    DevElement* scroll = _consoleScroll.Get();
    // The rows were only just added, so the scroll waits a moment for the layout to take in their
    // heights.
    scroll->RunAfter(SCROLL_DELAY_SECONDS, [scroll] { UI::ScrollViewOf(*scroll).ScrollToBottom(); });
  }
}

void DevToolsConsoleTab::AddRow(const ConsoleLog::CEntry& entry) {
  ConsoleLog::Class kind = ConsoleLog::ClassOf(entry.type);
  DevElement& card = UI::Block(_consoleList.Get());
  card.GetNode().SetName("ConsoleRow" + std::to_string(entry.id));
  card.SetBackground(UI::CardBg);
  card.SetRadius(UI::RadiusSm);
  // Error is the fallback here and in the message colour below, after Warn and Log are ruled out.
  card.SetLeftBorder(UI::S1, kind == ConsoleLog::Class::Warn  ? UI::Warning
                             : kind == ConsoleLog::Class::Log ? UI::Raised
                                                              : UI::Danger);
  card.SetPadding({UI::S2, UI::S2, UI::S2, UI::S2});
  card.SetMargin({0, 0, UI::S1, 0});
  card.SetTakesInput(true);

  DevElement& row = UI::Row(&card, 0);
  row.Box().SetAlignItems(FlexAlign::Start);
  DevElement& time = DevElement::Create(row.GetNode(), "time");
  time.SetShrink(0);
  time.SetWidth(TIME_WIDTH);
  time.SetText(entry.time);
  time.SetTextColor(UI::TextLow);
  time.SetFontSize(UI::FontCaption);
  DevElement& message = DevElement::Create(row.GetNode(), "message");
  message.SetGrow(1);
  message.SetShrink(1);
  // With a basis of 0 and a grow of 1, the message gets the width left beside the time column and
  // wraps within it, however long it is.
  message.SetBasis(0);
  message.SetTextWrap(true);
  message.SetFontSize(UI::FontLabel);
  message.SetTextColor(kind == ConsoleLog::Class::Warn  ? UI::WarningHi
                       : kind == ConsoleLog::Class::Log ? UI::TextHi
                                                        : UI::DangerHi);
  message.SetText(entry.msg);

  // Expansion is looked up by entry id, so an open row stays open when the list is rebuilt.
  if (_consoleExpanded.contains(entry.id)) {
    DevElement& stack = DevElement::Create(card.GetNode(), "stack");
    stack.SetShrink(0);
    stack.SetTextWrap(true);
    stack.SetTextColor(UI::TextMid);
    stack.SetFontSize(UI::FontCaption);
    stack.SetMargin({0, 0, 0, UI::S1});
    stack.SetText(entry.stack.empty() ? "(no stack trace)" : entry.stack);
    DevElement& copy = UI::Btn(&card, "Copy", UI::Tone::Neutral, UI::TapSm);
    copy.GetNode().SetName("ConsoleCopy");
    copy.SetWidth(CLEAR_WIDTH);
    copy.SetMargin({0, 0, 0, UI::S1});
    copy.Item().SetAlignSelf(FlexAlign::Start);
    // Built from the entry itself, so an empty stack copies as the message and a line break,
    // without the "(no stack trace)" text shown on screen.
    std::string text = entry.msg + "\n" + entry.stack;
    UI::ButtonOf(copy).Clicked.Connect(copy, [text] { Clipboard::SetText(text); });
  }

  // The handler runs long after this call, when the entry, which belongs to the rebuild's local
  // vector, no longer exists; so the id is copied out.
  int id = entry.id;
  Node* cardNode = &card.GetNode();
  card.Clicked.Connect(card, [this, id, cardNode](const PointerEvent& event) {
    // Without this check, a tap on Copy that reaches the card would also close the row.
    if (InsideButton(event.hit, *cardNode)) return;
    ToggleExpanded(id);
  });
}

}  // namespace lorimend
