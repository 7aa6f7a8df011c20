/*
 * Edits a UTF-8 string in which the caret and the anchor are byte offsets, while the label shows a
 * copy with a word joiner after each "<". ToDisplayed and FromDisplayed translate between the two,
 * since the label's characters are indexed by the shown copy. Keys and typing go through Replace,
 * MoveCaret or Select, and these end in Show, which refreshes the label before measuring it to
 * place the caret and the highlight. CaretStops reads the same label, so the label has to be
 * current before the next key or press.
 */
#include "engine/ui/widgets/TextField.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

// Shown after every "<" so that typed text never reads as markup; it has no width and is no place for the caret.
constexpr std::string_view WORD_JOINER = "\u2060";

// In UTF-8 every byte after the first of a code point has the form 10xxxxxx.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

size_t CodePoints(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) { return !IsContinuation(byte); }));
}

// The bytes of the first count code points.
size_t PrefixBytes(std::string_view text, size_t count) {
  size_t index = 0;
  for (size_t seen = 0; index < text.size(); ++index) {
    // Stops at the lead byte of the code point after the last one wanted, so a sequence is never
    // split. For an accented two-byte letter followed by "!", a count of 1 gives 2 bytes.
    if (!IsContinuation(text[index]) && seen++ == count) break;
  }
  return index;
}

std::string Displayed(std::string_view text) {
  std::string shown;
  for (char byte : text) {
    shown += byte;
    if (byte == '<') shown += WORD_JOINER;
  }
  return shown;
}

// The joiner takes 3 bytes: in "a<b" the offset 2, before the "b", becomes 5.
size_t ToDisplayed(std::string_view text, size_t offset) {
  return offset + WORD_JOINER.size() * static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '<'));
}

// The inverse of ToDisplayed: in "a<b" the displayed offset 5 gives 2. An offset inside a joiner
// also lands just after its "<".
size_t FromDisplayed(std::string_view text, size_t displayed) {
  size_t at = 0;
  for (size_t index = 0; index < text.size(); ++index) {
    if (at >= displayed) return index;
    at += text[index] == '<' ? 1 + WORD_JOINER.size() : 1;
  }
  return text.size();
}

}  // namespace

void TextField::SetText(std::string_view text, bool notify) {
  std::optional<std::string> line = TextInput::SingleLine(text);
  if (!line) {
    Log::Error("[TextField] '{}' cannot show text that is not valid UTF-8", GetNode().Path());
    return;
  }
  if (_maxLength != UNLIMITED) line->resize(PrefixBytes(*line, _maxLength));
  bool changed = *line != _text;
  _text = std::move(*line);
  _caret = _anchor = _text.size();
  // Needed even when the text is the same, because the caret has moved to the end and the
  // selection is gone.
  Show();
  if (changed && notify) ValueChanged.Emit(_text);
}

void TextField::SetMaxLength(size_t length) {
  _maxLength = length;
  // SetText builds its own string before it overwrites the text, so passing the member itself
  // works. Listeners are told of the cut.
  if (length != UNLIMITED && CodePoints(_text) > length) SetText(_text);
}

void TextField::SetTextLabel(Label& label) {
  _label = label;
  Show();
}

void TextField::SetPlaceholder(Label& placeholder) {
  _placeholder = placeholder;
  Show();
}

void TextField::SetCaret(Node& caret) {
  // Show positions the caret in distances from the label's left edge, which only fits a child of
  // that label. The label must therefore be set first.
  if (!_label || caret.Parent() != &_label->GetNode()) {
    Log::Error("[TextField] The caret '{}' must be a child of the text label's node", caret.Path());
    return;
  }
  // Anchored to the label's left edge and stretched over its height; the zero height delta below
  // adds nothing to it, and the caret keeps its own width.
  caret.SetAnchors({0, 0}, {0, 1});
  caret.SetPivot({0.5f, 0.5f});
  caret.SetSizeDelta({caret.SizeDelta().x, 0});
  _caretNode = caret;
  Show();
}

void TextField::SetSelectionHighlight(Node& highlight) {
  if (!_label || highlight.Parent() != &_label->GetNode()) {
    Log::Error("[TextField] The selection highlight '{}' must be a child of the text label's node", highlight.Path());
    return;
  }
  highlight.SetAnchors({0, 0}, {0, 1});
  // With the pivot on its left edge, the highlight starts at the selection's start and its width
  // extends to the right.
  highlight.SetPivot({0, 0.5f});
  _selectionNode = highlight;
  Show();
}

bool TextField::IsFocused() const { return TextInput::Focused() == this; }

void TextField::Select(size_t from, size_t to) {
  std::vector<size_t> stops = CaretStops();
  auto nearest = [&](size_t offset) {
    // Takes the first stop at or after the offset. The text's end is always a stop, so the search
    // cannot run off the list.
    return *std::lower_bound(stops.begin(), stops.end(), std::min(offset, _text.size()));
  };
  _anchor = nearest(from);
  _caret = nearest(to);
  Show();
}

void TextField::OnPointerDown(const PointerEvent& event) {
  Selectable::OnPointerDown(event);
  if (!IsInteractable()) return;
  TextInput::Focus(this);
  if (!_label) return;
  // Measured from the label's left edge, as CaretX measures, so the two can be compared.
  float x = event.LocalPosition(_label->GetNode()).x - _label->GetNode().LocalRect().x;
  size_t closest = _text.size();
  float distance = INFINITY;
  for (size_t stop : CaretStops()) {
    float away = std::abs(CaretX(stop) - x);
    if (away < distance) {
      distance = away;
      closest = stop;
    }
  }
  MoveCaret(closest, false);
}

void TextField::OnTextInput(std::string_view text) {
  if (IsInteractable()) Replace(SelectionStart(), SelectionEnd(), text);
}

void TextField::OnEditKey(EditKey key, bool extendSelection) {
  if (!IsInteractable()) return;
  bool selected = _anchor != _caret;
  switch (key) {
    case EditKey::Backspace:
      // Without a selection, SelectionEnd is the caret, so this removes the character before it.
      // At the start of the text both ends are 0 and Replace does nothing.
      Replace(selected ? SelectionStart() : StopBefore(_caret), SelectionEnd(), "");
      return;
    case EditKey::Delete:
      Replace(SelectionStart(), selected ? SelectionEnd() : StopAfter(_caret), "");
      return;
    case EditKey::Left:
      // Without extending, an arrow key first collapses a selection to its edge on that side
      // instead of stepping past it.
      MoveCaret(selected && !extendSelection ? SelectionStart() : StopBefore(_caret), extendSelection);
      return;
    case EditKey::Right:
      MoveCaret(selected && !extendSelection ? SelectionEnd() : StopAfter(_caret), extendSelection);
      return;
    case EditKey::Home:
      MoveCaret(0, extendSelection);
      return;
    case EditKey::End:
      MoveCaret(_text.size(), extendSelection);
      return;
    case EditKey::SelectAll:
      Select(0, _text.size());
      return;
    case EditKey::Paste:
      OnTextInput(TextInput::ClipboardText());
      return;
    case EditKey::Submit:
      Submitted.Emit(_text);
      return;
  }
}

void TextField::OnFocusChanged(bool focused) {
  if (!focused) _anchor = _caret;
  Show();
}

void TextField::OnEnable() {
  Selectable::OnEnable();
  Show();
}

void TextField::OnDisable() {
  if (IsFocused()) TextInput::Focus(nullptr);
  Selectable::OnDisable();
}

std::vector<size_t> TextField::CaretStops() const {
  std::vector<size_t> stops;
  Label* label = _label.Get();
  int count = label ? label->CharacterCount() : 0;
  if (count > 0) {
    const std::string& shown = label->PlainText();
    for (int index = 0; index < count; ++index) {
      auto start = static_cast<size_t>(label->Character(index).start);
      // A joiner that the label counts as a character is left out, or an arrow key would seem to
      // stand still after each "<".
      if (shown.compare(start, WORD_JOINER.size(), WORD_JOINER) != 0) stops.push_back(FromDisplayed(_text, start));
    }
  } else {
    // Not shaped (no label, or no font): code points stand in for characters.
    for (size_t index = 0; index < _text.size(); ++index) {
      if (!IsContinuation(_text[index])) stops.push_back(index);
    }
  }
  stops.push_back(_text.size());
  // Select, StopBefore and StopAfter search by halving, which needs ascending stops; duplicates
  // would make a step go nowhere.
  std::sort(stops.begin(), stops.end());
  stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
  return stops;
}

size_t TextField::StopBefore(size_t offset) const {
  std::vector<size_t> stops = CaretStops();
  auto found = std::lower_bound(stops.begin(), stops.end(), offset);
  return found == stops.begin() ? 0 : *(found - 1);
}

size_t TextField::StopAfter(size_t offset) const {
  std::vector<size_t> stops = CaretStops();
  auto found = std::upper_bound(stops.begin(), stops.end(), offset);
  return found == stops.end() ? _text.size() : *found;
}

void TextField::Replace(size_t from, size_t to, std::string_view text) {
  std::string inserted(text);
  if (_maxLength != UNLIMITED) {
    // Code points outside the replaced part count against the limit. With a limit of 5 and two of
    // the five letters in "hello" selected, 3 are kept and at most 2 go in.
    size_t kept = CodePoints(_text) - CodePoints(std::string_view(_text).substr(from, to - from));
    inserted.resize(PrefixBytes(inserted, kept >= _maxLength ? 0 : _maxLength - kept));
  }
  // An empty insertion still goes on when there is a range to delete.
  if (inserted.empty() && from == to) return;
  _text.replace(from, to - from, inserted);
  _caret = _anchor = from + inserted.size();
  Show();
  ValueChanged.Emit(_text);
}

void TextField::MoveCaret(size_t offset, bool extendSelection) {
  _caret = std::min(offset, _text.size());
  if (!extendSelection) _anchor = _caret;
  Show();
}

float TextField::CaretX(size_t offset) const {
  Label* label = _label.Get();
  if (!label) return 0;
  float left = label->GetNode().LocalRect().x;
  int count = label->CharacterCount();
  auto shown = static_cast<int>(ToDisplayed(_text, offset));
  for (int index = 0; index < count; ++index) {
    // An offset inside a character takes the left edge of the next one; one past all of them falls
    // through to the right edge of the last.
    if (label->Character(index).start >= shown) return label->CharacterBounds(index).x - left;
  }
  if (count == 0) return 0;
  Rect last = label->CharacterBounds(count - 1);
  return last.x + last.width - left;
}

void TextField::Show() {
  if (!IsActiveAndEnabled()) return;
  // Must come before the calls to CaretX below, which measure the label's characters.
  if (_label) _label->SetText(Displayed(_text));
  if (_placeholder) _placeholder->GetNode().SetActive(_text.empty());
  bool focused = IsFocused();
  if (_caretNode) {
    _caretNode->SetActive(focused);
    _caretNode->SetAnchoredPosition({CaretX(_caret), 0});
  }
  if (_selectionNode) {
    _selectionNode->SetActive(focused && _anchor != _caret);
    float start = CaretX(SelectionStart()), end = CaretX(SelectionEnd());
    _selectionNode->SetAnchoredPosition({start, 0});
    _selectionNode->SetSizeDelta({end - start, 0});
  }
}

}  // namespace lorimend
