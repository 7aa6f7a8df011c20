/*
 * Drives a TextField with simulated taps, typing and edit keys and checks its text, caret,
 * placeholder and events. The fixture builds a field from a text label, a placeholder label and a
 * caret node, then wires them together. Input goes in through PointerInput and TextInput, and the
 * tests step the frames before they read the outcome. A field needs a tap to gain focus before
 * typing reaches it, so the tests start with one.
 */
#include "engine/platform/Clipboard.h"
#include "engine/text/Label.h"
#include "engine/ui/input/TextInput.h"
#include "engine/ui/widgets/TextField.h"
#include "testing/LogCapture.h"
#include "testing/UiScene.h"

namespace lorimend {
namespace {

class TextFieldTest : public testing::UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    Node& node = AddBox(*canvasNode, "nameField", {100, 100, 600, 80});
    Node& text = node.AddChild("text");
    text.Stretch();
    label = &text.Add<Label>();
    Node& hint = node.AddChild("placeholder");
    hint.Stretch();
    hint.Add<Label>().SetText("Your name");
    field = &node.Add<TextField>();
    field->SetTextLabel(*label);
    field->SetPlaceholder(*hint.Get<Label>());
    caret = &text.AddChild("caret");
    field->SetCaret(*caret);
    // Each report carries the whole text, not the characters added, so typing "Ana" in one go
    // records a single "Ana".
    field->ValueChanged.Connect(*field, [this](const std::string& value) { values.push_back(value); });
  }
  void Focus() { Tap({150, 140}); }
  // Presses all the keys within one frame, with the same extend flag for each. Sequences that mix
  // plain and extending presses call TextInput::Press directly instead.
  void Keys(std::initializer_list<EditKey> keys, bool extend = false) {
    for (EditKey key : keys) TextInput::Press(key, extend);
    frames.Step();
  }
  void Type(std::string_view text) {
    TextInput::Type(text);
    frames.Step();
  }

  Label* label = nullptr;
  TextField* field = nullptr;
  Node* caret = nullptr;
  std::vector<std::string> values;
};

TEST_F(TextFieldTest, TypingAfterATapInTheSameFrameReachesTheField) {
  EXPECT_FALSE(caret->ActiveSelf());
  PointerInput::Tap(Window({150, 140}));
  TextInput::Type("Ana");
  frames.Step();
  EXPECT_EQ(field->Text(), "Ana");
  EXPECT_TRUE(caret->ActiveSelf());
  EXPECT_FALSE(canvasNode->FindChildPath("nameField/placeholder")->ActiveSelf());
  EXPECT_EQ(values, (std::vector<std::string>{"Ana"}));
}

TEST_F(TextFieldTest, EditKeysMoveSelectAndDelete) {
  struct Case {
    const char* name;
    std::vector<std::pair<EditKey, bool>> keys;
    const char* typed;  // after the keys
    const char* expected;
  };
  using K = EditKey;
  // SetText leaves the caret at the end, which the cases count from: one Left in "abcde" stands
  // before the e, so Backspace removes the d. Two extending Lefts select "de", and a plain Left
  // then drops to offset 3 without moving one further, giving "abc_de".
  const Case cases[] = {
      {"backspace before the caret", {{K::Left, false}, {K::Backspace, false}}, "", "abce"},
      {"delete after it", {{K::Home, false}, {K::Delete, false}}, "", "bcde"},
      {"typing in the middle", {{K::Left, false}, {K::Left, false}}, "X", "abcXde"},
      {"a selection is replaced", {{K::Home, false}, {K::Right, true}, {K::Right, true}}, "Z", "Zcde"},
      {"left ends a selection at its start", {{K::Left, true}, {K::Left, true}, {K::Left, false}}, "_", "abc_de"},
      {"select all, then delete", {{K::SelectAll, false}, {K::Backspace, false}}, "", ""},
      {"backspace at the start does nothing", {{K::Home, false}, {K::Backspace, false}}, "", "abcde"},
  };
  Focus();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    field->SetText("abcde");
    for (auto [key, extend] : test.keys) TextInput::Press(key, extend);
    TextInput::Type(test.typed);
    frames.Step();
    EXPECT_EQ(field->Text(), test.expected);
  }
}

TEST_F(TextFieldTest, MovesByWholeCharactersAndShowsMarkupAsTyped) {
  Focus();
  // Caret offsets count bytes: e takes one and U+0301 two, so the first Right lands on 3. The "<"
  // and "b" take one each, which makes 5.
  Type("e\u0301<b>");
  EXPECT_EQ(field->Text(), "e\u0301<b>");
  Keys({EditKey::Home, EditKey::Right});
  EXPECT_EQ(field->Caret(), 3u);  // the e and its accent are one character
  Keys({EditKey::Right, EditKey::Right});
  EXPECT_EQ(field->Caret(), 5u);  // past "<" in one step
  Keys({EditKey::End, EditKey::Backspace, EditKey::Backspace});
  EXPECT_EQ(field->Text(), "e\u0301<");
  EXPECT_GT(caret->AnchoredPosition().x, 0);
}

TEST_F(TextFieldTest, KeepsToItsLengthPastesAndSubmits) {
  std::string submitted;
  field->Submitted.Connect(*field, [&](const std::string& text) { submitted = text; });
  field->SetMaxLength(5);
  TextInput::SetClipboardReader([] { return std::string("pasted\nline"); });
  Focus();
  Type("ab");
  Keys({EditKey::Paste});
  // "ab" leaves room for three more characters, so the paste is cut to "pas" rather than refused
  // whole.
  EXPECT_EQ(field->Text(), "abpas");
  Keys({EditKey::Submit});
  EXPECT_EQ(submitted, "abpas");
}

TEST_F(TextFieldTest, PastesFromTheSystemClipboardUnlessToldOtherwise) {
  Clipboard::SetText("system");
  Focus();
  Keys({EditKey::Paste});
  EXPECT_EQ(field->Text(), "system");
}

TEST_F(TextFieldTest, APressElsewhereEndsTheFocusAndBadTextIsRefused) {
  Focus();
  Type("ok");
  Tap({900, 900});
  Type("lost");
  EXPECT_EQ(field->Text(), "ok");
  EXPECT_FALSE(caret->ActiveSelf());

  testing::LogCapture log;
  Focus();
  // 0xC3 announces a two-byte character, but 0x28 cannot continue one.
  Type("\xC3\x28");
  EXPECT_EQ(field->Text(), "ok");
  EXPECT_TRUE(log.Contains("[TextInput] Typed text is not valid UTF-8"));
}

}  // namespace
}  // namespace lorimend
