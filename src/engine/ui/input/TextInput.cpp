/*
 * Queues typed text and edit keys on the event system and hands them to whichever handler has the
 * focus when their turn comes. Focus changes take effect at once and are announced to the old
 * handler, then to the new one. Typed and clipboard text both pass through SingleLine, so they
 * arrive in the same form. The focus and the clipboard reader live in one static state.
 */
#include "engine/ui/input/TextInput.h"

#include "engine/core/Log.h"
#include "engine/platform/Clipboard.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/Node.h"
#include "engine/ui/input/EventSystem.h"

#include <cstdint>
#include <optional>

namespace lorimend {
namespace {

struct State {
  Ref<Component> focused;
  std::function<std::string()> readClipboard;
};

State& Get() {
  static State state;
  return state;
}

// A disabled component keeps the focus but receives nothing until it is enabled again.
ITextInputHandler* FocusedHandler() {
  Component* focused = Get().focused.Get();
  return focused && focused->IsActiveAndEnabled() ? dynamic_cast<ITextInputHandler*>(focused) : nullptr;
}

}  // namespace

std::optional<std::string> TextInput::SingleLine(std::string_view text) {
  std::string kept;
  size_t index = 0;
  while (index < text.size()) {
    auto lead = static_cast<uint8_t>(text[index]);
    // The lead byte's high bits give the length. For the bytes C3 A9, 0xC3 >> 5 is 6, so the
    // length is 2, the mask leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || index + length > text.size()) return std::nullopt;
    uint32_t codepoint = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t next = 1; next < length; ++next) {
      auto continuation = static_cast<uint8_t>(text[index + next]);
      if ((continuation >> 6) != 0x2) return std::nullopt;
      codepoint = (codepoint << 6) | (continuation & 0x3F);
    }
    static constexpr uint32_t SHORTEST[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = codepoint >= 0xD800 && codepoint <= 0xDFFF;
    // Rejects overlong forms as well: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach.
    if (codepoint < SHORTEST[length] || codepoint > 0x10FFFF || surrogate) return std::nullopt;
    bool control = codepoint < 0x20 || codepoint == 0x7F;
    if (!control) kept.append(text.substr(index, length));
    index += length;
  }
  return kept;
}

void TextInput::Type(std::string_view utf8) {
  std::optional<std::string> text = SingleLine(utf8);
  if (!text) {
    Log::Error("[TextInput] Typed text is not valid UTF-8; dropped {} bytes", utf8.size());
    return;
  }
  if (text->empty()) return;
  // The handler is looked up when the event runs, so a focus change made by an event queued
  // earlier already counts.
  EventSystem::Get().Enqueue([typed = std::move(*text)] {
    if (ITextInputHandler* handler = FocusedHandler()) handler->OnTextInput(typed);
  });
}

void TextInput::Press(EditKey key, bool extendSelection) {
  EventSystem::Get().Enqueue([=] {
    if (ITextInputHandler* handler = FocusedHandler()) handler->OnEditKey(key, extendSelection);
  });
}

void TextInput::Focus(Component* component) {
  auto* handler = dynamic_cast<ITextInputHandler*>(component);
  if (component && !handler) {
    Log::Error("[TextInput] {} on '{}' does not take text", TypeName(*component), component->GetNode().Path());
    return;
  }
  if (Get().focused.Get() == component) return;
  ITextInputHandler* previous = FocusedHandler();
  // The focus moves before either callback runs, so Focused() called from one of them already
  // gives the new component.
  Get().focused = component;
  if (previous) previous->OnFocusChanged(false);
  if (handler) handler->OnFocusChanged(true);
}

Component* TextInput::Focused() { return Get().focused.Get(); }

void TextInput::SetClipboardReader(std::function<std::string()> read) { Get().readClipboard = std::move(read); }

std::string TextInput::ClipboardText() {
  std::string text = Get().readClipboard ? Get().readClipboard() : Clipboard::GetText();
  // Text that is not valid UTF-8 comes back empty, so a paste of it inserts nothing.
  return SingleLine(text).value_or(std::string());
}

void TextInput::PointerPressed(const Node* hit) {
  Component* focused = Get().focused.Get();
  if (!focused) return;
  const Node& node = focused->GetNode();
  // A press on a node below the focused one keeps the focus.
  if (!hit || (hit != &node && !hit->IsDescendantOf(node))) Focus(nullptr);
}

}  // namespace lorimend
