#pragma once
// A single line of text the player types: a press focuses it and puts the caret there, typing replaces the
// selection, and the edit keys move the caret (by whole characters, as the label shapes them), extend the
// selection, delete, paste and submit. Markup is shown as typed. The caret and the selection highlight are nodes
// under the text label's node, which the field moves; the placeholder label shows while the text is empty.

#include "engine/core/Signal.h"
#include "engine/ui/input/TextInput.h"
#include "engine/ui/widgets/Selectable.h"

#include <string>
#include <vector>

namespace lorimend {

class Label;

class TextField : public Selectable, public ITextInputHandler {
 public:
  static constexpr size_t UNLIMITED = 0;

  Signal<const std::string&> ValueChanged;
  Signal<const std::string&> Submitted;

  const std::string& Text() const { return _text; }
  // Text that is not valid UTF-8 is refused with an error; it is cut to the maximum length.
  void SetText(std::string_view text, bool notify = true);
  // In code points; UNLIMITED for none.
  size_t MaxLength() const { return _maxLength; }
  void SetMaxLength(size_t length);

  void SetTextLabel(Label& label);
  void SetPlaceholder(Label& placeholder);
  void SetCaret(Node& caret);
  void SetSelectionHighlight(Node& highlight);

  bool IsFocused() const;
  // Bytes of the text; the selection runs between the anchor and the caret.
  size_t Caret() const { return _caret; }
  size_t SelectionStart() const { return std::min(_anchor, _caret); }
  size_t SelectionEnd() const { return std::max(_anchor, _caret); }
  void Select(size_t from, size_t to);

  void OnPointerDown(const PointerEvent& event) override;
  void OnTextInput(std::string_view text) override;
  void OnEditKey(EditKey key, bool extendSelection) override;
  void OnFocusChanged(bool focused) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Where the caret may stand: the start of each character and the end of the text.
  std::vector<size_t> CaretStops() const;
  size_t StopBefore(size_t offset) const;
  size_t StopAfter(size_t offset) const;
  void Replace(size_t from, size_t to, std::string_view text);
  void MoveCaret(size_t offset, bool extendSelection);
  float CaretX(size_t offset) const;
  void Show();

  std::string _text;
  size_t _caret = 0;
  size_t _anchor = 0;
  size_t _maxLength = UNLIMITED;
  Ref<Label> _label;
  Ref<Label> _placeholder;
  Ref<Node> _caretNode;
  Ref<Node> _selectionNode;
};

}  // namespace lorimend
