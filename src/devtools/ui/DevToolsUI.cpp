/*
 * Builds the panel's widgets by creating nodes and setting flex, colour and text values on them in
 * code. Factories that take a parent pointer go through Make, which attaches at once or leaves the
 * element waiting; those that take a reference attach directly. Button colours rest on one shared
 * slot: Paint stores a rest and hover pair in the element's userData, and the pointer handlers
 * read it back at event time, so OutlineBtn and ConfirmBtn change the look by replacing the pair.
 * A few factories answer an inner element rather than the outer one, and ScrollViewOf depends on
 * that.
 */
#include "devtools/ui/DevToolsUI.h"

#include "engine/render/ClipRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ScrollView.h"

#include <memory>
#include <string>

namespace lorimend {
namespace {

constexpr Color WHITE{1, 1, 1, 1};
constexpr std::string_view CONFIRM_TEXT = "TAP AGAIN TO CONFIRM";
constexpr float CONFIRM_SECONDS = 3;
constexpr float BADGE_SIZE = 52;
constexpr float BADGE_ALPHA = 0.16f;
constexpr float PILL_RADIUS = 12;
constexpr float PILL_PAD_X = 18, PILL_PAD_Y = 8;
constexpr float KEY_WIDTH = 320;
// A row 1000 wide gives a tile a basis of 0.22 * 1000 = 220, equal to the minimum width; in a
// narrower row the minimum takes over. Four tiles with their right margins of 12 need 928, and
// growth shares the remaining 72, so each ends 238 wide.
constexpr float TILE_BASIS = 0.22f, TILE_MIN_WIDTH = 220;
constexpr float ACCENT_WIDTH = 6;
// The on position mirrors the inset at the other end: 96 - 40 - 6 = 50. The height leaves the same
// gap above and below, (52 - 40) / 2 = 6, so a change to one of these sizes must carry through to
// the others.
constexpr float SWITCH_WIDTH = 96, SWITCH_HEIGHT = 52, KNOB = 40, KNOB_INSET = 6, KNOB_ON = 50;

// A new element under parent, or waiting unattached when there is none.
DevElement& Make(DevElement* parent, std::string_view name) {
  if (parent) return DevElement::Create(parent->GetNode(), name);
  SceneManager& scenes = SceneManager::Get();
  // An unattached element still needs a node to find its document by; with no active scene the
  // persistent scene's root serves.
  Node& anchor = scenes.Active() ? scenes.Active()->Root() : scenes.Persistent().Root();
  return DevElement::CreateUnattached(anchor, name);
}

// Shrink is 0 so that a crowded parent does not squeeze the label; a caller that wants it to give
// way, as Kv does for its value, sets shrink again afterwards.
DevElement& TextElement(DevElement& parent, std::string_view text, const Color& color, float size,
                        std::string_view name = "label") {
  DevElement& label = DevElement::Create(parent.GetNode(), name);
  label.SetShrink(0);
  label.SetText(text);
  label.SetTextColor(color);
  label.SetFontSize(size);
  return label;
}

// The colour pair of a painted button, read at event time: whoever replaces it changes the hover look.
void ShowPair(DevElement& button, int which) {
  if (button.userData) button.SetBackground((*button.userData)[which]);
}

// Shared by a confirm button's click handler and its pending timers, so they all see the same
// armed flag. The text is an owned copy because the factory receives only a view, which may not
// outlive the call.
struct ConfirmState {
  bool armed = false;
  // Goes up on every arming and every disarming, which lets a timer tell whether the arming it was
  // started for is still the current one.
  int generation = 0;
  std::string text;
  DevToolsUI::Tone tone;
  std::function<void()> onConfirm;
};

}  // namespace

// The default branch serves Neutral and also a value outside the enum. FillHover has the same
// shape, so a new tone needs a case in both, or it falls back to the neutral colours.
Color DevToolsUI::Fill(Tone tone) {
  switch (tone) {
    case Tone::Primary:
      return Primary;
    case Tone::Success:
      return Success;
    case Tone::Warning:
      return Warning;
    case Tone::Danger:
      return Danger;
    case Tone::Purple:
      return Purple;
    default:
      return Neutral;
  }
}

Color DevToolsUI::FillHover(Tone tone) {
  switch (tone) {
    case Tone::Primary:
      return PrimaryHi;
    case Tone::Success:
      return SuccessHi;
    case Tone::Warning:
      return WarningHi;
    case Tone::Danger:
      return DangerHi;
    case Tone::Purple:
      return PurpleHi;
    default:
      return NeutralHi;
  }
}

void DevToolsUI::SetRadius(DevElement& element, float radius) { element.SetRadius(radius); }

void DevToolsUI::SetBorder(DevElement& element, float width, const Color& color) { element.SetBorder(width, color); }

DevElement& DevToolsUI::Row(DevElement* parent, float gapBelow) {
  DevElement& row = Make(parent, "row");
  row.SetDirection(FlexDirection::Row);
  row.SetShrink(0);
  row.Box().SetAlignItems(FlexAlign::Centre);
  row.SetMargin({0, 0, gapBelow, 0});
  return row;
}

DevElement& DevToolsUI::Block(DevElement* parent) {
  DevElement& block = Make(parent, "block");
  block.SetShrink(0);
  return block;
}

// Null parent gives an unattached button. The later setters are defaults that callers may
// override, as WithFlex does with the margin and OutlineBtn with the border.
DevElement& DevToolsUI::Btn(DevElement* parent, std::string_view text, Tone tone, float minHeight) {
  DevElement& button = Make(parent, text.empty() ? "button" : text);
  // The engine button's own transition is off because the colours are driven by the handlers Paint
  // connects.
  button.GetNode().Add<Button>().SetTransition(Transition::None);
  button.SetTakesInput(true);
  // With an empty text no label is made, which leaves the box free for OutlineBtn's title and
  // subtitle children.
  if (!text.empty()) button.SetText(text);
  button.SetFontSize(FontBody);
  button.SetBold(true);
  button.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  button.SetTextWrap(true);
  Paint(button, tone);
  button.SetShrink(0);
  button.SetMinHeight(minHeight);
  button.SetPadding({S2, S2, S1, S1});
  button.SetMargin({});
  button.SetBorder(0, Border);
  button.SetRadius(Radius);
  return button;
}

// Basis 0 with grow 1 makes sibling buttons equally wide whatever their texts: three in a row of
// 636 lose 36 to right margins and get 200 each. Only the right margin is replaced; the other
// sides keep what was set before.
DevElement& DevToolsUI::WithFlex(DevElement& button) {
  button.SetGrow(1);
  button.SetBasis(0);
  Insets margin = button.Item().Margin();
  margin.right = S2;
  button.SetMargin(margin);
  return button;
}

DevElement& DevToolsUI::BtnFlex(DevElement& row, std::string_view text, Tone tone, float minHeight) {
  return WithFlex(Btn(&row, text, tone, minHeight));
}

DevElement& DevToolsUI::OutlineBtn(DevElement& parent, std::string_view title, Tone tone, std::string_view subtitle,
                                   float minHeight) {
  // Built as a neutral button without text, then restyled. Btn has already run Paint, so the hover
  // handlers are connected and only the stored pair has to change below.
  DevElement& button = Btn(&parent, "", Tone::Neutral, minHeight);
  button.GetNode().SetName(std::string(title));
  button.SetBackground(Bg);
  button.SetBorder(1, tone == Tone::Neutral ? Border : Fill(tone));
  // Must come after Btn: Paint takes a filled userData as the sign that its handlers are
  // connected. A later Paint on this button would replace this pair and the dark background with a
  // solid fill.
  button.userData = DevElement::HoverPair{Bg, Raised};
  button.Box().SetJustify(FlexJustify::Centre);
  DevElement& heading = TextElement(button, title, tone == Tone::Neutral ? TextHi : FillHover(tone), FontBody, "title");
  heading.SetBold(true);
  heading.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  heading.SetTextWrap(true);
  if (!subtitle.empty()) {
    DevElement& sub = TextElement(button, subtitle, TextLow, FontCaption, "subtitle");
    sub.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
    sub.SetTextWrap(true);
  }
  return button;
}

void DevToolsUI::Paint(DevElement& button, Tone tone) {
  Color fill = Fill(tone), hover = FillHover(tone);
  button.SetBackground(fill);
  button.SetTextColor(tone == Tone::Neutral ? TextHi : WHITE);
  // An empty userData marks the first painting, so repainting, as every disarm of a confirm button
  // does, adds no second set of handlers. An element whose userData is filled before its first
  // Paint gets no hover handlers.
  if (!button.userData) {
    DevElement* target = &button;
    button.PointerEntered.Connect(button, [target](const PointerEvent&) { ShowPair(*target, 1); });
    button.PointerLeft.Connect(button, [target](const PointerEvent&) { ShowPair(*target, 0); });
    button.PointerPressed.Connect(button, [target](const PointerEvent&) { ShowPair(*target, 1); });
    // A release shows the rest colour even while the pointer is still over the button; the hover
    // colour returns with the next enter or press.
    button.PointerReleased.Connect(button, [target](const PointerEvent&) { ShowPair(*target, 0); });
  }
  button.userData = DevElement::HoverPair{fill, hover};
}

// The first tap arms the button and the second, within three seconds, runs onConfirm. Disarming
// restores the text and tone given here, so a text or colour set on the button from outside lasts
// only until the next disarm.
DevElement& DevToolsUI::ConfirmBtn(DevElement& parent, std::string_view text, Tone tone,
                                   std::function<void()> onConfirm, float minHeight) {
  DevElement& button = Btn(&parent, text, tone, minHeight);
  auto state = std::make_shared<ConfirmState>();
  state->text = std::string(text);
  state->tone = tone;
  state->onConfirm = std::move(onConfirm);
  DevElement* target = &button;
  auto disarm = [target, state] {
    state->armed = false;
    ++state->generation;
    target->SetText(state->text);
    Paint(*target, state->tone);
  };
  ButtonOf(button).Clicked.Connect(button, [target, state, disarm] {
    if (!state->armed) {
      state->armed = true;
      int generation = ++state->generation;
      target->SetText(CONFIRM_TEXT);
      target->SetBackground(DangerHi);
      // Both halves are the same, so enter, leave and release cannot bring back the old colour
      // while the button is armed.
      target->userData = DevElement::HoverPair{DangerHi, DangerHi};
      target->RunAfter(CONFIRM_SECONDS, [state, generation, disarm] {
        // Earlier timers are not cancelled, so the generation filters them. Tap at 0 s arms with
        // generation 1, tap at 1 s confirms and makes it 2, tap at 2 s arms with 3; the first
        // timer fires at 3 s, finds 3 instead of 1 and does nothing, and the third tap keeps its
        // full time until 5 s.
        if (state->armed && state->generation == generation) disarm();
      });
      return;
    }
    // Disarming comes before the callback, so the callback finds the button back at rest and may
    // change its look without being overwritten here.
    disarm();
    if (state->onConfirm) state->onConfirm();
  });
  return button;
}

DevElement& DevToolsUI::Pill(DevElement* parent, std::string_view text, const Color& background,
                             std::optional<Color> textColor) {
  DevElement& pill = Make(parent, "pill");
  pill.SetShrink(0);
  pill.SetText(text);
  pill.SetTextColor(textColor.value_or(WHITE));
  pill.SetFontSize(FontLabel);
  pill.SetBold(true);
  pill.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  pill.SetTextWrap(false);
  pill.SetBackground(background);
  // Insets run left, right, bottom, top, so the margin below puts its gap on the right, between
  // neighbouring pills.
  pill.SetPadding({PILL_PAD_X, PILL_PAD_X, PILL_PAD_Y, PILL_PAD_Y});
  pill.SetMargin({0, S2, 0, 0});
  pill.SetRadius(PILL_RADIUS);
  return pill;
}

DevElement& DevToolsUI::Hint(DevElement& parent, std::string_view text) {
  DevElement& hint = TextElement(parent, text, TextLow, FontCaption, "hint");
  hint.SetTextWrap(true);
  hint.SetMargin({0, 0, S2, 2});
  return hint;
}

DevElement& DevToolsUI::Section(DevElement& parent, std::string_view text) {
  DevElement& section = TextElement(parent, ToUpper(text), TextLow, FontCaption, "section");
  section.SetBold(true);
  section.SetLetterSpacing(3);
  section.SetMargin({0, 0, S2, S3});
  return section;
}

DevElement& DevToolsUI::EmptyState(DevElement* parent, std::string_view text) {
  DevElement& empty = Make(parent, "empty");
  empty.SetShrink(0);
  empty.SetText(text);
  empty.SetTextColor(TextLow);
  empty.SetFontSize(FontLabel);
  empty.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  empty.SetTextWrap(true);
  empty.SetPadding({S3, S3, S3, S3});
  empty.SetBackground(CardBg);
  empty.SetBorder(1, Border);
  empty.SetRadius(RadiusSm);
  empty.SetMargin({0, 0, S2, 0});
  return empty;
}

DevElement& DevToolsUI::Card(DevElement* parent, std::optional<Color> accent) {
  DevElement& card = Make(parent, "card");
  card.SetShrink(0);
  card.SetBackground(CardBg);
  card.SetPadding({S3, S3, S3, S3});
  card.SetMargin({0, 0, S3, 0});
  card.SetBorder(1, Border);
  card.SetRadius(Radius);
  // Set after the common border so that the left edge ends up with the accent's width and colour.
  if (accent) card.SetLeftBorder(ACCENT_WIDTH, *accent);
  return card;
}

// Answers the row, not the heading. Since the heading grows, whatever the caller adds to the row
// afterwards lands at its right end.
DevElement& DevToolsUI::SectionHeader(DevElement& card, std::string_view glyph, std::string_view title,
                                      const Color& accent) {
  DevElement& row = Row(&card, S2);
  DevElement& badge = TextElement(row, glyph, accent, FontBody, "badge");
  badge.SetWidth(BADGE_SIZE);
  badge.SetHeight(BADGE_SIZE);
  badge.SetTextAlign(HorizontalAlign::Center, VerticalAlign::Middle);
  badge.SetBackground(accent.WithAlpha(BADGE_ALPHA));
  badge.SetRadius(PILL_RADIUS);
  badge.SetMargin({0, S2, 0, 0});
  DevElement& heading = TextElement(row, ToUpper(title), TextMid, FontCaption, "title");
  heading.SetBold(true);
  heading.SetLetterSpacing(3);
  heading.SetGrow(1);
  return row;
}

DevElement& DevToolsUI::Kv(DevElement& parent, std::string_view key, std::string_view value) {
  DevElement& row = Row(&parent, S1);
  // Overrides Row's centring, so the key stays level with the first line when the value wraps.
  row.Box().SetAlignItems(FlexAlign::Start);
  DevElement& keyLabel = TextElement(row, key, TextLow, FontLabel, "key");
  keyLabel.SetWidth(KEY_WIDTH);
  DevElement& valueLabel = TextElement(row, value.empty() ? "—" : value, TextHi, FontLabel, "value");
  valueLabel.SetGrow(1);
  valueLabel.SetShrink(1);
  // The value takes what the fixed key column leaves, 680 in a row of 1000, and wraps inside it; a
  // basis from its own text would let a long value claim more.
  valueLabel.SetBasis(0);
  valueLabel.SetTextWrap(true);
  return valueLabel;
}

DevElement& DevToolsUI::ProgressBar(DevElement& parent, float height) {
  DevElement& track = DevElement::Create(parent.GetNode(), "progress");
  track.SetShrink(0);
  track.SetHeight(height);
  track.SetBackground(Neutral);
  track.SetClipContent(true);
  track.SetRadius(height * 0.5f);
  // Keeps the fill at the track's left edge at its own width instead of stretching it across.
  track.Box().SetAlignItems(FlexAlign::Start);
  DevElement& fill = DevElement::Create(track.GetNode(), "fill");
  // Starts empty. The caller sets this share on the answered element's Item: 0.5 in a track 300
  // wide draws 150.
  fill.Item().SetWidthShare(0);
  fill.Item().SetHeightShare(1);
  fill.SetBackground(Primary);
  fill.SetRadius(height * 0.5f);
  return fill;
}

DevElement& DevToolsUI::StatTile(DevElement& gridRow, std::string_view label, const Color& accent) {
  DevElement& tile = DevElement::Create(gridRow.GetNode(), "tile");
  tile.SetGrow(1);
  tile.SetShrink(0);
  tile.SetBasisShare(TILE_BASIS);
  tile.SetMinWidth(TILE_MIN_WIDTH);
  tile.SetMargin({0, S2, S2, 0});
  tile.SetPadding({S3, S2, S2, S2});
  tile.SetBackground(CardBg);
  tile.SetBorder(1, Border);
  tile.SetLeftBorder(ACCENT_WIDTH, accent);
  tile.SetRadius(Radius);
  DevElement& caption = TextElement(tile, ToUpper(label), TextLow, FontCaption, "label");
  caption.SetBold(true);
  caption.SetLetterSpacing(2);
  caption.SetMargin({0, 0, 4, 0});
  // Shows a dash until the caller finds this label by its name and sets a figure; the trend below
  // starts blank. Renaming either breaks those lookups.
  DevElement& value = TextElement(tile, "—", TextHi, FontDisplay, "value");
  value.SetBold(true);
  DevElement& trend = TextElement(tile, "", TextMid, FontCaption, "trend");
  trend.SetMargin({0, 0, 0, 2});
  return tile;
}

// Builds a clipping view with one content element inside and answers the content, so callers add
// their children straight to it. The view takes the height left over in the parent, and the
// content may be taller than the view.
DevElement& DevToolsUI::Scroll(DevElement& parent) {
  DevElement& view = DevElement::Create(parent.GetNode(), "scroll");
  view.SetGrow(1);
  view.SetShrink(1);
  view.SetMinHeight(0);
  view.SetTakesInput(true);
  view.SetClipContent(true);
  // The engine's scroll view draws no scroll bar; the list shows its extent by moving under the finger.
  auto& scroll = view.GetNode().Add<ScrollView>();
  scroll.SetVertical(true);
  scroll.SetHorizontal(false);

  DevElement& content = DevElement::Create(view.GetNode(), "content");
  Node& node = content.GetNode();
  // The content is left out of the view's flex layout, since its height must follow its children
  // and not the view. The anchors span the view's top edge, a zero size delta keeps the two
  // equally wide, and the pivot on that edge makes added height extend downwards.
  content.Item().SetIgnoreLayout(true);
  node.SetAnchors({0, 1}, {1, 1});
  node.SetPivot({0.5f, 1});
  node.SetSizeDelta({0, 0});
  node.Add<ContentSizeFitter>(false, true);
  content.SetShrink(0);
  content.SetPadding({S3, S3, S5, S3});
  scroll.SetContent(node);
  return content;
}

// Expects the content element that Scroll answered and steps up to the view that holds the
// component. Neither the parent nor the component is checked for null, so passing the view itself
// or an unrelated element is not allowed.
ScrollView& DevToolsUI::ScrollViewOf(DevElement& scroll) { return *scroll.GetNode().Parent()->Get<ScrollView>(); }

// Unlike TextElement it sets no shrink, so the label keeps the element's default.
DevElement& DevToolsUI::Text(DevElement& parent, std::string_view name, std::string_view text, const Color& color,
                             float fontSize, bool bold) {
  DevElement& label = parent.AddChild(name);
  label.SetText(text);
  label.SetTextColor(color);
  label.SetFontSize(fontSize);
  label.SetBold(bold);
  return label;
}

void DevToolsUI::Spacer(DevElement& parent, float height) {
  DevElement& spacer = DevElement::Create(parent.GetNode(), "spacer");
  spacer.SetShrink(0);
  spacer.SetHeight(height);
}

// Dereferences without a check, so the element must carry an engine Button; a switch track or a
// card does not.
Button& DevToolsUI::ButtonOf(DevElement& button) { return *button.GetNode().Get<Button>(); }

DevToolsUI::Switch& DevToolsUI::MakeSwitch(DevElement& parent, bool initial) {
  DevElement& track = DevElement::Create(parent.GetNode(), "switch");
  track.SetShrink(0);
  track.SetWidth(SWITCH_WIDTH);
  track.SetHeight(SWITCH_HEIGHT);
  track.SetRadius(SWITCH_HEIGHT / 2);
  track.SetTakesInput(true);
  DevElement& knob = DevElement::Create(track.GetNode(), "knob");
  knob.SetAbsoluteUnits(KNOB_INSET, KNOB_INSET, {KNOB, KNOB});
  knob.SetBackground(WHITE);
  knob.SetRadius(KNOB / 2);
  Switch& toggle = track.GetNode().Add<Switch>();
  toggle._track = track;
  toggle._knob = knob;
  toggle._value = initial;
  // Needs both references and the value in place, because Apply skips a part whose reference is
  // empty. No callback runs for the initial value.
  toggle.Apply();
  Switch* target = &toggle;
  track.Clicked.Connect(toggle, [target](const PointerEvent&) {
    target->_value = !target->_value;
    target->Apply();
    // Called last, so the callback already sees the new value and the moved knob, and may call
    // SetValue to turn the switch back without being told again.
    if (target->onChanged) target->onChanged(target->_value);
  });
  return toggle;
}

void DevToolsUI::Switch::SetValue(bool value) {
  _value = value;
  Apply();
}

void DevToolsUI::Switch::Apply() {
  if (_track) _track->SetBackground(_value ? Primary : Neutral);
  // The y is negative because positions count upwards from the knob's top anchor; it repeats the
  // top inset given in MakeSwitch, so only x changes between the two states.
  if (_knob) _knob->GetNode().SetAnchoredPosition({_value ? KNOB_ON : KNOB_INSET, -KNOB_INSET});
}

// Valid once MakeSwitch has filled the reference and while the track lives; callers use it to
// place or style the switch as an element.
DevElement& DevToolsUI::Switch::Track() const { return *_track; }

}  // namespace lorimend
