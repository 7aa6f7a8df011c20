#pragma once
// The one way typing enters the program: the window's text input and keys and the playtest driver's typing all
// call these. Input is queued with pointer input, so a tap that focuses a field and the typing after it arrive in
// order. Text goes to the focused handler; a press anywhere outside it ends the focus.

#include "engine/scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Node;

enum class EditKey { Backspace, Delete, Left, Right, Home, End, SelectAll, Paste, Submit };

class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  // Valid UTF-8, one line.
  virtual void OnTextInput(std::string_view text) = 0;
  virtual void OnEditKey(EditKey key, bool extendSelection) = 0;
  virtual void OnFocusChanged(bool focused) = 0;
};

class TextInput {
 public:
  // Text that is not valid UTF-8 is refused with an error; line breaks and other control characters are dropped.
  static void Type(std::string_view utf8);
  static void Press(EditKey key, bool extendSelection = false);

  // A component that is also an ITextInputHandler, or null for none.
  static void Focus(Component* handler);
  static Component* Focused();

  // Where paste reads from: the system clipboard unless set.
  static void SetClipboardReader(std::function<std::string()> read);
  static std::string ClipboardText();

  // The text as one line of valid UTF-8, control characters dropped; none when it is not valid UTF-8.
  static std::optional<std::string> SingleLine(std::string_view text);

  // The event system calls this for every press.
  static void PointerPressed(const Node* hit);
};

}  // namespace lorimend
