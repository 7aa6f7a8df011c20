/*
 * These tests build elements with the static factories of DevToolsUI under the fixture's document,
 * step frames so that layout and input take effect, and read the result back from the element or
 * its DevBox. Pointer looks run through a pair of colours in userData, the first for rest and the
 * second for hover and press. Several tests replace or read that pair directly, so its order
 * matters here. Sizes and pointer hits need a stepped frame after an element is made or changed.
 */
#include "devtools/DevToolsScene.h"

#include "devtools/ui/DevBox.h"
#include "devtools/ui/DevToolsUI.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

using UI = DevToolsUI;

constexpr Color WHITE{1, 1, 1, 1};

class DevToolsUITest : public testing::DevToolsScene {};

// Adds up the handlers on the four pointer events. One handler on each gives 4, while a repaint
// that added a second set instead of replacing the first would give 8.
size_t HandlerCount(DevElement& button) {
  return button.PointerEntered.Size() + button.PointerLeft.Size() + button.PointerPressed.Size() +
         button.PointerReleased.Size();
}

TEST_F(DevToolsUITest, RepaintingKeepsOneHandlerSetAndHoversInTheNewTone) {
  DevElement& doc = Document();
  DevElement& button = UI::Btn(&doc, "Go", UI::Tone::Primary);
  // The button already got a tone from Btn, so this is a repaint and the case in which handlers
  // could pile up.
  UI::Paint(button, UI::Tone::Success);
  frames.Step();
  EXPECT_EQ(HandlerCount(button), 4u);
  EXPECT_EQ(button.Background(), UI::Success);
  Hover(button.GetNode());
  EXPECT_EQ(button.Background(), UI::SuccessHi);
  Away();
  EXPECT_EQ(button.Background(), UI::Success);

  // A pair replaced after painting rules the hover look, whatever the tone.
  button.userData = DevElement::HoverPair{UI::Bg, UI::Raised};
  // Nothing repaints the button after the pair is assigned, so the handlers have to look the pair
  // up when the pointer enters and leaves.
  Hover(button.GetNode());
  EXPECT_EQ(button.Background(), UI::Raised);
  Away();
  EXPECT_EQ(button.Background(), UI::Bg);
}

// The colours are read from the pair when the pointer goes down and up, not remembered from the last hover.
TEST_F(DevToolsUITest, APressShowsTheSecondColourAndTheReleaseTheFirst) {
  DevElement& button = UI::Btn(&Document(), "Go", UI::Tone::Danger);
  frames.Step();
  Hover(button.GetNode());
  // The swap comes while the pointer is already over the button. A press that reused the colour of
  // the earlier hover would fail the Raised check below.
  button.userData = DevElement::HoverPair{UI::Bg, UI::Raised};
  PointerInput::Press(Window(button.GetNode().WorldRect().Center()));
  frames.Step();
  EXPECT_EQ(button.Background(), UI::Raised);
  PointerInput::Release();
  frames.Step();
  // The pointer has not been moved away, yet the release shows the first colour of the pair and
  // not the second.
  EXPECT_EQ(button.Background(), UI::Bg);
}

TEST_F(DevToolsUITest, OutlineButtonsTakeTheirToneOnBorderAndTitleOnly) {
  // An empty subtitle means that no subtitle element is expected at all, not one with empty text.
  struct Case {
    UI::Tone tone;
    std::string subtitle;
    Color border, title;
  };
  // The neutral row breaks the pattern of the others: its border and title are Border and TextHi,
  // not Neutral and NeutralHi.
  const Case cases[] = {{UI::Tone::Neutral, "", UI::Border, UI::TextHi},
                        {UI::Tone::Danger, "erases the save", UI::Danger, UI::DangerHi},
                        {UI::Tone::Purple, "", UI::Purple, UI::PurpleHi}};
  DevElement& doc = Document();
  for (const Case& test : cases) {
    // The tone number tells apart the two rows whose subtitle is empty.
    SCOPED_TRACE(test.subtitle + std::to_string(static_cast<int>(test.tone)));
    DevElement& button = UI::OutlineBtn(doc, "Reset", test.tone, test.subtitle);
    frames.Step();
    // This refers to a component of the button's node, so it must not be used after the Destroy at
    // the end of the loop body.
    const DevBox& look = *button.GetNode().Get<DevBox>();
    EXPECT_EQ(look.BorderColor(), test.border);
    EXPECT_EQ(look.BorderWidths().top, 1);
    EXPECT_EQ(button.FindByName("title")->TextColor(), test.title);
    DevElement* subtitle = button.FindByName("subtitle");
    EXPECT_EQ(subtitle != nullptr, !test.subtitle.empty());
    if (subtitle) EXPECT_EQ(subtitle->Text(), test.subtitle);
    // The fill is the same for every row, at rest and on hover, because the tone reaches only the
    // border and the title.
    EXPECT_EQ(button.Background(), UI::Bg);
    Hover(button.GetNode());
    EXPECT_EQ(button.Background(), UI::Raised);
    Away();
    // Each row removes its button and steps a frame before the next row builds one in the same
    // document.
    button.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(DevToolsUITest, PillsAreWhiteUnlessToldAndAnAccentedCardHasAWideLeftEdge) {
  DevElement& doc = Document();
  // Without a fourth argument the text is white, whatever the fill; the next line passes a text
  // colour that replaces it.
  EXPECT_EQ(UI::Pill(&doc, "DEV", UI::Primary).TextColor(), WHITE);
  EXPECT_EQ(UI::Pill(&doc, "STORY", UI::Raised, UI::TextHi).TextColor(), UI::TextHi);
  const DevBox& accented = *UI::Card(&doc, UI::Success).GetNode().Get<DevBox>();
  // An accent widens the left edge from 1 to 6 and colours it, while the right edge keeps the
  // width of 1.
  EXPECT_EQ(accented.BorderWidths().left, 6);
  EXPECT_EQ(accented.BorderWidths().right, 1);
  EXPECT_EQ(accented.LeftBorderColor(), UI::Success);
  const DevBox& plain = *UI::Card(&doc).GetNode().Get<DevBox>();
  EXPECT_EQ(plain.BorderWidths().left, 1);
  EXPECT_EQ(plain.LeftBorderColor(), UI::Border);
}

TEST_F(DevToolsUITest, AConfirmButtonWithoutACallbackOnlyDisarms) {
  DevElement& button = UI::ConfirmBtn(Document(), "Wipe", UI::Tone::Danger, nullptr);
  frames.Step();
  // The first tap arms the button and the second confirms. With a null callback the second has
  // nothing to call, but must still bring back the title and the tone's fill.
  TapNode(button.GetNode());
  TapNode(button.GetNode());
  EXPECT_EQ(button.Text(), "Wipe");
  EXPECT_EQ(button.Background(), UI::Danger);
  // A third tap arms the button again, which shows that the second one really ended the armed
  // state.
  TapNode(button.GetNode());
  EXPECT_EQ(button.Text(), "TAP AGAIN TO CONFIRM");
}

TEST_F(DevToolsUITest, ConfirmButtonArmsConfirmsAndDisarmsAfterThreeSeconds) {
  DevElement& doc = Document();
  int confirmed = 0;
  DevElement& button = UI::ConfirmBtn(doc, "Wipe", UI::Tone::Warning, [&] { ++confirmed; });
  frames.Step();

  TapNode(button.GetNode());
  EXPECT_EQ(button.Text(), "TAP AGAIN TO CONFIRM");
  EXPECT_EQ(button.Background(), UI::DangerHi);
  TapNode(button.GetNode());
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(button.Text(), "Wipe");
  // The resting colour is read from the pair and not from the background, so the check does not
  // depend on where the pointer was left.
  EXPECT_EQ((*button.userData)[0], UI::Warning);

  TapNode(button.GetNode());
  // Steps just past the three seconds, so the armed state runs out without a second tap.
  frames.StepSeconds(3.05);
  EXPECT_EQ(button.Text(), "Wipe");
  EXPECT_EQ(confirmed, 1);
  // This is the second tap since the last confirmation, but the time ran out between them. It has
  // to arm the button afresh, and the count stays at 1.
  TapNode(button.GetNode());
  EXPECT_EQ(button.Text(), "TAP AGAIN TO CONFIRM");
  EXPECT_EQ(confirmed, 1);
}

TEST_F(DevToolsUITest, SwitchSetValueIsSilentAndAClickTells) {
  DevElement& doc = Document();
  UI::Switch& toggle = UI::MakeSwitch(doc, false);
  std::vector<bool> told;
  toggle.onChanged = [&](bool value) { told.push_back(value); };
  // The value goes from false to true here, a real change, so the empty list below shows silence
  // and not merely a call that had nothing to do.
  toggle.SetValue(true);
  frames.Step();
  EXPECT_TRUE(told.empty());
  EXPECT_EQ(toggle.Track().Background(), UI::Primary);
  // The knob rests at x = 50 when the switch is on and at x = 6 when it is off.
  EXPECT_EQ(toggle.Track().FindByName("knob")->GetNode().AnchoredPosition().x, 50);
  // The tap flips the value that SetValue left, so the callback hears the new value, false.
  TapNode(toggle.Track().GetNode());
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_EQ(toggle.Track().Background(), UI::Neutral);
  EXPECT_EQ(toggle.Track().FindByName("knob")->GetNode().AnchoredPosition().x, 6);
}

TEST_F(DevToolsUITest, TonesOutsideTheTableAreNeutral) {
  struct Case {
    int tone;
    Color fill, hover;
  };
  // Tones 0 to 5 each have their own pair of colours. The casts of 7 and -1 go past both ends and
  // must fall back to the neutral pair.
  const Case cases[] = {{0, UI::Primary, UI::PrimaryHi}, {1, UI::Success, UI::SuccessHi},
                        {2, UI::Warning, UI::WarningHi}, {3, UI::Danger, UI::DangerHi},
                        {4, UI::Purple, UI::PurpleHi},   {5, UI::Neutral, UI::NeutralHi},
                        {7, UI::Neutral, UI::NeutralHi}, {-1, UI::Neutral, UI::NeutralHi}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.tone);
    EXPECT_EQ(UI::Fill(static_cast<UI::Tone>(test.tone)), test.fill);
    EXPECT_EQ(UI::FillHover(static_cast<UI::Tone>(test.tone)), test.hover);
  }
}

TEST_F(DevToolsUITest, FactoriesShapeTheirElements) {
  DevElement& doc = Document();
  // ProgressBar returns the fill, not the track around it, so the track is reached through Parent.
  // The height of 18 gives both a radius of 9, half of it, for fully rounded ends.
  DevElement& fill = UI::ProgressBar(doc, 18);
  DevElement& track = *fill.Parent();
  EXPECT_EQ(fill.GetNode().Get<DevBox>()->Radius(), 9);
  EXPECT_EQ(track.GetNode().Get<DevBox>()->Radius(), 9);
  EXPECT_EQ(fill.Item().WidthShare(), 0.f);
  // An empty value is shown as a dash, so the row does not look blank.
  EXPECT_EQ(UI::Kv(doc, "Key", "").Text(), "—");
  EXPECT_EQ(UI::Kv(doc, "Key", "v1").Text(), "v1");
  // Upper case by Unicode's rules, whatever the script.
  EXPECT_EQ(UI::Section(doc, "état du cache").Text(), "ÉTAT DU CACHE");
  DevElement& tiles = UI::Row(&doc);
  // The ß turns into two letters, so five letters become six; mapping one character to one
  // character could not do this.
  EXPECT_EQ(UI::StatTile(tiles, "größe", UI::Primary).FindByName("label")->Text(), "GRÖSSE");
  frames.Step();
  EXPECT_EQ(fill.GetNode().Size().x, 0);
  // The share is a fraction of the track's width: 0 gave a width of 0 above, and 0.5 gives half
  // once the next frame has laid it out.
  fill.Item().SetWidthShare(0.5f);
  frames.Step();
  EXPECT_FLOAT_EQ(fill.GetNode().Size().x, track.GetNode().Size().x / 2);

  // A button made without a parent waits until it is attached, and then takes taps.
  DevElement& loose = UI::Btn(nullptr, "Later");
  EXPECT_FALSE(loose.GetNode().ActiveInHierarchy());
  int clicks = 0;
  // The handler is connected while the button is still inactive, and must survive the attaching.
  UI::ButtonOf(loose).Clicked.Connect(loose, [&] { ++clicks; });
  loose.Attach(doc);
  frames.Step();
  TapNode(loose.GetNode());
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lorimend
