/*
 * Builds the sandbox's modal cards in code, on one canvas in the persistent scene. A SandboxCard
 * replaces any screen of the same name, then stacks rows downwards, with _cursor holding the top
 * of the next one. Finish must come last: it sizes the card from the cursor and shows the screen.
 * Text goes through ShowText, which localizes it when a localizer is set.
 */
#include "vendors/sandbox/SandboxScreens.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"

#include <algorithm>

namespace lorimend {

namespace {

using namespace SandboxStyle;

constexpr const char* LAYER_NAME = "SandboxCanvas";
// Marks a closed screen's node so that its old name is free at once.
constexpr const char* CLOSING_SUFFIX = ".closing";
constexpr float BADGE_WIDTH = 240;
constexpr float BADGE_HEIGHT = 64;
constexpr float TITLE_HEIGHT = 96;
constexpr float SWITCH_WIDTH = 200;
constexpr float TRACK_WIDTH = 18 * GRID;
constexpr float TRACK_HEIGHT = 10 * GRID;
constexpr float KNOB_SIZE = 8 * GRID;
// Half the track is 9 grid units and half the knob 4, so a shift of 4 leaves 1 unit between knob
// and track end, the same as above and below it.
constexpr float KNOB_TRAVEL = (TRACK_WIDTH - TRACK_HEIGHT) / 2;
constexpr float PROGRESS_HEIGHT = 2 * GRID;
// A little more air above the first action than between the lines of text.
constexpr float BUTTON_LEAD = 2 * GRID;
constexpr float SHADOW_DROP = 2 * GRID;
constexpr float CONTENT_WIDTH = CARD_WIDTH - 2 * CARD_PADDING;

// Slicing keeps the corners at their radius whatever size the node takes. The image is left as it
// is for taps, so decorative callers switch its raycast target off themselves.
Image& Rounded(Node& node, float radius, const Color& color) {
  auto& image = node.Add<Image>();
  image.SetSprite(Shapes::RoundedRect(radius, 1));
  image.SetType(Image::Type::Sliced);
  image.SetColor(color);
  return image;
}

Label& AddLabel(Node& node, std::string_view text, float size, const Color& color, HorizontalAlign align,
                std::initializer_list<TextArg> args = {}) {
  auto& label = node.Add<Label>();
  SandboxScreens::ShowText(label, text, args);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(align, VerticalAlign::Middle);
  // Captions lie over buttons and would otherwise take their taps.
  label.SetRaycastTarget(false);
  return label;
}

// A node hung from the top centre of its parent, its own top at y below the parent's.
Node& HangFromTop(Node& parent, std::string_view name, Vec2 size, float y, float x = 0) {
  Node& node = parent.AddChild(std::string(name));
  node.SetAnchors({0.5f, 1}, {0.5f, 1});
  node.SetPivot({0.5f, 1});
  node.SetSizeDelta(size);
  node.SetAnchoredPosition({x, -y});
  return node;
}

}  // namespace

void SandboxScreens::ShowText(Label& label, std::string_view english, std::initializer_list<TextArg> args) {
  // The pattern is localized before the arguments go in, so a translation can place them where its
  // own word order needs them.
  const std::string text = localize ? localize(label, english) : std::string(english);
  label.SetText(FormatText(text, args));
}

// Created on first use and found by name afterwards. It hangs in the persistent scene, apart from
// the scenes the game loads.
Node& SandboxScreens::Layer() {
  Node& root = SceneManager::Get().Persistent().Root();
  if (Node* layer = root.FindChildPath(LAYER_NAME)) return *layer;
  Node& layer = root.AddChild(LAYER_NAME);
  layer.Stretch();
  auto& canvas = layer.Add<Canvas>();
  canvas.SetSortOrder(SORT_ORDER);
  return layer;
}

void SandboxScreens::Close(std::string_view screenName) {
  Node* screen = Layer().FindChildPath(screenName);
  if (!screen) return;
  // Renamed before Destroy, so even a node that lingers for a while cannot be found in place of a
  // new screen with this name. Deactivating it hides it at once.
  screen->SetName(std::string(screenName) + CLOSING_SUFFIX);
  screen->SetActive(false);
  screen->Destroy();
}

SandboxCard::SandboxCard(std::string_view screenName, std::string_view title) {
  SandboxScreens::Close(screenName);
  Node& layer = SandboxScreens::Layer();
  // Built inactive, so the half-laid-out card is not seen; Finish activates it.
  _screen = &layer.AddChild(std::string(screenName), false);
  _screen->Stretch();
  // The scrim is a raycast target over the whole screen, so nothing below can be touched.
  _screen->Add<Image>().SetColor(SCRIM);

  Node& shadow = _screen->AddChild("shadow");
  auto& shadowImage = shadow.Add<Image>();
  shadowImage.SetSprite(Shapes::SoftShadow(CARD_RADIUS, SHADOW_SOFTNESS, 1));
  shadowImage.SetType(Image::Type::Sliced);
  shadowImage.SetColor(Color::Black().WithAlpha(0.7f));
  shadowImage.SetRaycastTarget(false);

  // The card has no size until Finish. Its rows hang from its top centre, so their positions hold
  // whatever height it gets.
  _card = &_screen->AddChild("card");
  Rounded(*_card, CARD_RADIUS, SURFACE);

  // Placed by hand because NextRow would make it as wide as the content; the cursor then moves on
  // by the same rule as there.
  Node& badge = HangFromTop(*_card, "sandboxBadge", {BADGE_WIDTH, BADGE_HEIGHT}, _cursor);
  Rounded(badge, BADGE_HEIGHT / 2, ACCENT.WithAlpha(0.18f)).SetRaycastTarget(false);
  Node& badgeText = badge.AddChild("text");
  badgeText.Stretch();
  AddLabel(badgeText, "SANDBOX", BADGE_SIZE, ACCENT, HorizontalAlign::Center);
  _cursor += BADGE_HEIGHT + GAP;

  Node& titleNode = NextRow("title", TITLE_HEIGHT);
  AddLabel(titleNode, title, TITLE_SIZE, TEXT, HorizontalAlign::Center);
}

// The cursor moves by the height plus a gap, so after the last row it stands one GAP too low,
// which Finish takes back.
Node& SandboxCard::NextRow(std::string_view name, float height) {
  Node& row = HangFromTop(*_card, name, {CONTENT_WIDTH, height}, _cursor);
  _cursor += height + GAP;
  return row;
}

Label& SandboxCard::Text(std::string_view name, std::string_view text, const Color& color, float size) {
  return TextRow(name, text, color, size, {});
}

Label& SandboxCard::FormattedText(std::string_view name, std::string_view english,
                                  std::initializer_list<TextArg> args) {
  return TextRow(name, english, TEXT_MUTED, BODY_SIZE, args);
}

// The wrapped height is known once the label exists, so the row starts one font size high and is
// corrected. At size 40 with text 120 high, NextRow adds 40 and the correction 80. Text changed
// later is not measured again, so longer text does not push the rows below it down.
Label& SandboxCard::TextRow(std::string_view name, std::string_view text, const Color& color, float size,
                            std::initializer_list<TextArg> args) {
  Node& row = NextRow(name, size);
  Label& label = AddLabel(row, text, size, color, HorizontalAlign::Center, args);
  // Measured at the width NextRow gives the row; another width would wrap the text differently.
  float height = label.PreferredHeight(CONTENT_WIDTH);
  _cursor += height - size;
  row.SetHeight(height);
  return label;
}

// Returns the fill, not the track, as that is the node ShowProgress expects.
Node& SandboxCard::ProgressBar(std::string_view name) {
  Node& track = NextRow(name, PROGRESS_HEIGHT);
  Rounded(track, PROGRESS_HEIGHT / 2, TRACK_OFF).SetRaycastTarget(false);
  Node& fill = track.AddChild("fill");
  Rounded(fill, PROGRESS_HEIGHT / 2, ACCENT).SetRaycastTarget(false);
  ShowProgress(fill, 0);
  return fill;
}

// The right anchor sits at the share of the track's width, so 0.25 fills a quarter. With no size
// delta the fill spans exactly between its anchors and follows the track's size. Shares outside 0
// to 1 are clamped.
void SandboxCard::ShowProgress(Node& fill, float share) {
  fill.SetAnchors({0, 0}, {std::clamp(share, 0.f, 1.f), 1});
  fill.SetSizeDelta({0, 0});
}

Button& SandboxCard::AddButton(std::string_view name, std::string_view text, const Color& fill,
                               const Color& textColor) {
  // The extra space goes above the first button alone; later ones follow at the normal gap.
  if (!_hasButton) _cursor += BUTTON_LEAD;
  _hasButton = true;
  Node& row = NextRow(name, BUTTON_HEIGHT);
  Rounded(row, BUTTON_RADIUS, fill);
  auto& button = row.Add<Button>();
  button.SetTransition(Transition::Scale);
  Node& caption = row.AddChild("text");
  caption.Stretch();
  AddLabel(caption, text, BODY_SIZE, textColor, HorizontalAlign::Center);
  return button;
}

Button& SandboxCard::PrimaryButton(std::string_view name, std::string_view text) {
  return AddButton(name, text, ACCENT, ON_ACCENT);
}

Button& SandboxCard::SecondaryButton(std::string_view name, std::string_view text) {
  return AddButton(name, text, SURFACE_RAISED, TEXT);
}

Button& SandboxCard::SwitchRow(std::string_view name, std::string_view label) {
  // The row gets the suffix because the plain name belongs to the switch node, which carries the
  // button.
  Node& row = NextRow(std::string(name) + "Row", BUTTON_HEIGHT);
  Node& caption = row.AddChild("name");
  // Leaves room for the switch, so a long name wraps before reaching it.
  caption.Stretch({0, SWITCH_WIDTH + GAP, 0, 0});
  AddLabel(caption, label, BODY_SIZE, TEXT, HorizontalAlign::Left);

  // The whole end of the row takes the tap; the track inside it shows the state.
  Node& switchNode = row.AddChild(std::string(name));
  switchNode.SetAnchors({1, 0}, {1, 1});
  switchNode.SetPivot({1, 0.5f});
  switchNode.SetSizeDelta({SWITCH_WIDTH, 0});
  switchNode.SetAnchoredPosition({0, 0});
  // An invisible image gives the button an area to tap that is larger than the track.
  switchNode.Add<Image>().SetColor(Color::Clear());
  auto& button = switchNode.Add<Button>();
  button.SetTransition(Transition::Scale);
  Node& track = switchNode.AddChild("track");
  track.Place({1, 0.5f}, {TRACK_WIDTH, TRACK_HEIGHT});
  Rounded(track, TRACK_HEIGHT / 2, TRACK_OFF).SetRaycastTarget(false);
  Node& knob = track.AddChild("knob");
  // The knob starts at the off end, matching the track's colour; callers set the real state with
  // ShowSwitch.
  knob.Place({0.5f, 0.5f}, {KNOB_SIZE, KNOB_SIZE}, {-KNOB_TRAVEL, 0});
  auto& knobImage = knob.Add<Image>();
  knobImage.SetSprite(Shapes::Circle(KNOB_SIZE, 1));
  knobImage.SetColor(TEXT_MUTED);
  knobImage.SetRaycastTarget(false);
  return button;
}

// Changes the look alone; the caller keeps the state. The button must come from SwitchRow, because
// the "track" and "knob" children are used without a null check.
void SandboxCard::ShowSwitch(Button& button, bool on) {
  Node& track = *button.GetNode().FindChildPath("track");
  track.Get<Image>()->SetColor(on ? ACCENT : TRACK_OFF);
  Node& knob = *track.FindChildPath("knob");
  knob.SetAnchoredPosition({on ? KNOB_TRAVEL : -KNOB_TRAVEL, 0});
  knob.Get<Image>()->SetColor(on ? ON_ACCENT : TEXT_MUTED);
}

Node& SandboxCard::Finish() {
  // Swaps the gap after the last row for the bottom padding. If the cursor stood at 500 with a gap
  // of 20 and a padding of 40, the card would be 520 high.
  float height = _cursor - GAP + CARD_PADDING;
  _card->Place({0.5f, 0.5f}, {CARD_WIDTH, height});
  Node& shadow = *_screen->FindChildPath("shadow");
  // The shadow is larger by its softness on every side, so the blur falls outside the card's edge,
  // and it sits a little lower than the card.
  shadow.Place({0.5f, 0.5f}, {CARD_WIDTH + 2 * SHADOW_SOFTNESS, height + 2 * SHADOW_SOFTNESS}, {0, -SHADOW_DROP});
  _screen->SetActive(true);
  return *_screen;
}

}  // namespace lorimend
