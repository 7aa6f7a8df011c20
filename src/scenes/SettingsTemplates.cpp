/*
 * Builds the settings panel as an inactive tree and hands its controls to the panel component
 * through that component's fields. Small helpers each make one kind of row (switch, slider,
 * language list, link) on a shared base of icon tile and label, and return the widget that the
 * panel needs. Children are laid out in the order they are added, so the order of calls in the
 * builder is the order on the card. Sizes and colours come from Style, and captions pass through
 * Localized, except the version texts and the languages' own names.
 */
#include "scenes/SettingsTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Dropdown.h"
#include "engine/ui/widgets/Slider.h"
#include "game/locale/LanguageDropdown.h"
#include "game/locale/RightToLeftRow.h"
#include "game/panels/settings/BuildVersionLabel.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/panels/settings/ToggleButton.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>

namespace lorimend {
namespace {

// How far the knob's centre lies from the middle of the track when it rests at an end. There the
// knob shares its centre with the track's round end: a track of 50 by 30 would give 10, which
// leaves 15, half the height, between the centre and the edge.
constexpr float KNOB_TRAVEL = (Style::SETTINGS_TRACK_WIDTH - Style::SETTINGS_TRACK_HEIGHT) / 2;
// A link's caption keeps clear of the pill's round ends, so that a long word still reads as inside it.
constexpr float LINK_CAPTION_INSET = 4 * Style::GRID;

// An empty width or height leaves that direction to the parent's layout; a number fixes it.
Node& Item(Node& parent, std::string_view name, std::optional<float> width, std::optional<float> height) {
  Node& node = parent.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetWidth(width);
  item.SetHeight(height);
  return node;
}

// A rounded group of rows on the card, like a section of a phone's own settings.
Node& Group(Node& content, std::string_view name) {
  Node& group = content.AddChild(std::string(name));
  auto& layout = group.Add<FlexLayout>(FlexDirection::Column);
  layout.SetPadding({Style::SETTINGS_GROUP_PADDING, Style::SETTINGS_GROUP_PADDING, Style::GRID, Style::GRID});
  Node& face = group.AddChild("face");
  // The face is left out of the column and stretched over the whole group, so it grows with the
  // rows without taking a place among them. It is added before the rows so that it is drawn behind
  // them.
  face.Add<FlexItem>().SetIgnoreLayout(true);
  face.Stretch();
  Rounded(face, Style::SETTINGS_GROUP_RADIUS, Style::SETTINGS_GROUP_FACE).SetRaycastTarget(false);
  return group;
}

// A row of the group: the drawn icon on its tile, then the label taking the room that is left.
Node& Row(Node& group, std::string_view name, std::string_view art, std::string_view text) {
  Node& row = Item(group, name, std::nullopt, Style::SETTINGS_ROW_HEIGHT);
  auto& layout = row.Add<FlexLayout>(FlexDirection::Row);
  layout.SetGap(Style::SETTINGS_ROW_GAP);
  layout.SetAlignItems(FlexAlign::Centre);
  // Mirrors the row in a right-to-left language, so the icon still leads and the control still
  // ends it.
  row.Add<RightToLeftRow>();
  Node& tile = Item(row, "icon", Style::SETTINGS_ICON_TILE, Style::SETTINGS_ICON_TILE);
  Rounded(tile, Style::SETTINGS_ICON_RADIUS, Style::SURFACE_RAISED).SetRaycastTarget(false);
  ArtImage(tile, "art", art, {Style::SETTINGS_ICON, Style::SETTINGS_ICON}, Color::White());
  Node& caption = Item(row, "label", std::nullopt, Style::SETTINGS_ROW_HEIGHT);
  // The label is the one part that grows and shrinks. Whatever control a caller adds next keeps
  // its own width at the far end, and a long translation wraps or gets smaller within what
  // remains.
  caption.Get<FlexItem>()->SetGrow(1);
  caption.Get<FlexItem>()->SetShrink(1);
  auto& label = caption.Add<Label>();
  label.SetText(text);
  label.SetFontSize(Style::SETTINGS_LABEL_SIZE);
  label.SetAutoSize(true, Style::SETTINGS_LABEL_MIN_SIZE, Style::SETTINGS_LABEL_SIZE);
  label.SetColor(Style::TEXT);
  label.SetWrap(true);
  label.SetAlignment(HorizontalAlign::Left, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  Localized(label);
  return row;
}

// One face of the switch: its track and its knob at one end.
Node& SwitchFace(Node& track, std::string_view name, bool on) {
  // Both faces start inactive, so nothing of the switch shows until one of them is activated. They
  // lie over each other on the same track, and just one is meant to be active at a time.
  Node& face = track.AddChild(std::string(name), false);
  face.Stretch();
  Rounded(face, Style::SETTINGS_TRACK_HEIGHT / 2, on ? Style::ACCENT : Style::SETTINGS_TRACK_OFF)
      .SetRaycastTarget(false);
  Disc(face, "knob", Style::SETTINGS_KNOB, on ? Style::ON_ACCENT : Style::SETTINGS_KNOB_OFF,
       {on ? KNOB_TRAVEL : -KNOB_TRAVEL, 0});
  return face;
}

ToggleButton& ToggleRow(Node& group, std::string_view rowName, std::string_view name, std::string_view art,
                        std::string_view text) {
  // The switch's node becomes a direct child of the row. BuildSettingPanel relies on this when it
  // takes the voice-over switch's parent as the whole row.
  Node& row = Row(group, rowName, art, text);
  Node& node = Item(row, name, Style::SETTINGS_SWITCH_WIDTH, Style::SETTINGS_ROW_HEIGHT);
  // The whole touch target takes the tap; only the track shows.
  node.Add<Image>().SetColor(Color::Clear());
  // The switch squashes under the finger; its toggle plays the sound.
  TactileButton(node, PressFeedback::Silent);
  Node& track = node.AddChild("track");
  track.Place({0.5f, 0.5f}, {Style::SETTINGS_TRACK_WIDTH, Style::SETTINGS_TRACK_HEIGHT});
  auto& toggle = node.Add<ToggleButton>();
  toggle.onObject = &SwitchFace(track, "on", true);
  toggle.offObject = &SwitchFace(track, "off", false);
  return toggle;
}

Slider& SliderRow(Node& group) {
  Node& row = Row(group, "readingSpeedRow", "settings-speed.svg", "Reading speed");
  Node& node = Item(row, "readingSpeedSlider", Style::SETTINGS_SLIDER_WIDTH, Style::SETTINGS_ROW_HEIGHT);
  node.Add<Image>().SetColor(Color::Clear());
  Node& track = node.AddChild("track");
  track.SetAnchors({0, 0.5f}, {1, 0.5f});
  // The track is shorter than its node by one handle width, half of it on each side. The handle
  // can then stand centred on either end without leaving the touch area: a node of 200 with a
  // handle of 28 gives a track of 172, inset by 14 at both ends.
  track.SetSizeDelta({-Style::SETTINGS_SLIDER_HANDLE, Style::SETTINGS_SLIDER_TRACK});
  Rounded(track, Style::SETTINGS_SLIDER_TRACK / 2, Style::SETTINGS_TRACK_OFF).SetRaycastTarget(false);
  Node& fill = track.AddChild("fill");
  fill.SetSizeDelta({0, 0});
  Rounded(fill, Style::SETTINGS_SLIDER_TRACK / 2, Style::ACCENT).SetRaycastTarget(false);
  // The fill and the handle area are children of the track, so both are measured along the track
  // and not along the wider touch area.
  Node& handleArea = track.AddChild("handleArea");
  handleArea.Stretch();
  Node& handle = handleArea.AddChild("handle");
  // The height is given as a difference to the track's own: for a handle of 28 on a track of 6 it
  // is 22, and a handle that spans the track's height comes out at 6 + 22 = 28, a full circle.
  handle.SetSizeDelta({Style::SETTINGS_SLIDER_HANDLE, Style::SETTINGS_SLIDER_HANDLE - Style::SETTINGS_SLIDER_TRACK});
  Disc(handle, "knob", Style::SETTINGS_SLIDER_HANDLE, Style::TEXT);
  auto& slider = node.Add<Slider>();
  slider.SetRange(0, 1);
  // The fill and the handle must exist before this point, as the slider takes references to both
  // and moves them with its value.
  slider.SetFill(fill);
  slider.SetHandle(handle);
  return slider;
}

// The list's rows: the language's own name on a raised face, as tall as a touch target.
Button& LanguageOption(Node& list, const std::string& text, Vec2 size) {
  Node& row = list.AddChild("option");
  // Of the given size only the height is used; the width is left to the list's layout.
  row.Add<FlexItem>().SetHeight(size.y);
  // Rows meet edge to edge, so that the list reads as one opaque sheet over the panel, a hairline between them.
  row.Add<Image>().SetColor(Style::SETTINGS_LIST_FACE);
  Node& rule = row.AddChild("rule");
  rule.SetAnchors({0, 0}, {1, 0});
  rule.SetPivot({0.5f, 0});
  // The rule spans the row less one gap at each side, and it lies along the row's bottom edge
  // because its pivot is at the bottom.
  rule.SetSizeDelta({-2 * Style::SETTINGS_ROW_GAP, Style::SETTINGS_LIST_RULE});
  auto& ruleImage = rule.Add<Image>();
  ruleImage.SetColor(Style::SETTINGS_LIST_EDGE);
  ruleImage.SetRaycastTarget(false);
  Node& caption = row.AddChild("text");
  caption.Stretch({Style::SETTINGS_ROW_GAP, Style::SETTINGS_ROW_GAP, 0, 0});
  auto& label = caption.Add<Label>();
  label.SetText(text);
  label.SetFontSize(Style::SETTINGS_LABEL_SIZE);
  label.SetAutoSize(true, Style::SETTINGS_LABEL_MIN_SIZE, Style::SETTINGS_LABEL_SIZE);
  label.SetColor(Style::TEXT);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  // The language dropdown plays the pick's click and haptic itself.
  return TactileButton(row, PressFeedback::Silent);
}

void LanguageRow(Node& group) {
  Node& row = Row(group, "languageRow", "settings-language.svg", "Language");
  Node& node = Item(row, "languageDropdown", Style::SETTINGS_DROPDOWN_WIDTH, Style::SETTINGS_ROW_HEIGHT);
  node.Add<Image>().SetColor(Color::Clear());
  Node& face = node.AddChild("face");
  // The visible face is a strip across the middle of the taller node, so the touch target can be
  // higher than what is drawn. The clear image above is what takes the tap.
  face.SetAnchors({0, 0.5f}, {1, 0.5f});
  face.SetSizeDelta({0, Style::SETTINGS_DROPDOWN_FACE});
  Rounded(face, Style::SETTINGS_DROPDOWN_FACE / 2, Style::SURFACE_RAISED).SetRaycastTarget(false);
  Node& chevron = face.AddChild("chevron");
  chevron.Place({1, 0.5f}, {Style::SETTINGS_CHEVRON, Style::SETTINGS_CHEVRON}, {-Style::SETTINGS_ROW_GAP, 0});
  ArtImage(chevron, "art", "settings-chevron.svg", {Style::SETTINGS_CHEVRON, Style::SETTINGS_CHEVRON}, Color::White());
  Node& captionNode = face.AddChild("caption");
  // Insets run left, right, bottom, top. The right one leaves room for the chevron and a gap on
  // both sides of it, so a long language name shrinks before it reaches the chevron.
  captionNode.Stretch({Style::SETTINGS_ROW_GAP, 2 * Style::SETTINGS_ROW_GAP + Style::SETTINGS_CHEVRON, 0, 0});
  auto& caption = captionNode.Add<Label>();
  caption.SetFontSize(Style::SETTINGS_LABEL_SIZE);
  caption.SetAutoSize(true, Style::SETTINGS_LABEL_MIN_SIZE, Style::SETTINGS_LABEL_SIZE);
  caption.SetColor(Style::TEXT);
  caption.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  caption.SetRaycastTarget(false);
  auto& dropdown = node.Add<Dropdown>();
  dropdown.SetCaption(caption);
  // The dropdown is given the function itself and calls it to make a row for an option, so the
  // signature of LanguageOption has to match what the dropdown expects.
  dropdown.SetOptionTemplate(LanguageOption);
  dropdown.SetListMaxHeight(Style::SETTINGS_LIST_MAX_HEIGHT);
  // The language component sits on the same node as the dropdown and shares its caption label. No
  // text is set here; the label stays empty until one of the two fills it.
  node.Add<LanguageDropdown>().caption = &caption;
}

Button& LinkButton(Node& row, std::string_view name, std::string_view text) {
  Button& button = SecondaryButton(row, name, text);
  auto* item = button.GetNode().Get<FlexItem>();
  item->SetGrow(1);
  // With a basis of zero and equal growth, the links of a row share its width evenly, however long
  // their captions are: two links in a row of 300 with a gap of 20 get 140 each, and a single link
  // gets the full 300.
  item->SetBasis(0);
  item->SetMargin({});
  // Relies on SecondaryButton giving its node a flex item and a child named "text"; neither result
  // is checked for null, so a change to that name there must be made here too.
  Node& caption = *button.GetNode().FindChildPath("text");
  caption.Stretch({LINK_CAPTION_INSET, LINK_CAPTION_INSET, 0, 0});
  auto* label = caption.Get<Label>();
  label->SetAutoSize(true, Style::SETTINGS_LABEL_MIN_SIZE, Style::SETTINGS_LINK_SIZE);
  Localized(*label);
  return button;
}

Node& LinkRow(Node& content, std::string_view name) {
  Node& row = content.AddChild(std::string(name));
  auto& layout = row.Add<FlexLayout>(FlexDirection::Row);
  layout.SetGap(Style::SETTINGS_ROW_GAP);
  row.Add<RightToLeftRow>();
  return row;
}

}  // namespace

Node& BuildSettingPanel(Node& container) {
  // The root stays inactive while it is built, so the panel component wakes only after its fields
  // below have been set.
  Node& root = container.AddChild("SettingPanel", false);
  root.Stretch();
  Scrim(root, Style::SCRIM);
  auto& panel = root.Add<SettingPanel>();
  panel.useCascadeEffect = true;

  // ModalCard returns the column inside the card, not the card itself; the card is that column's
  // parent.
  Node& content = ModalCard(root, "card", "");
  Node& emblem = FixedRow(content, "emblem", Style::SETTINGS_EMBLEM_SIZE, Style::SETTINGS_EMBLEM_SIZE);
  ArtImage(emblem, "art", "settings-emblem.svg", {Style::SETTINGS_EMBLEM_SIZE, Style::SETTINGS_EMBLEM_SIZE},
           Color::White());
  Localized(Heading(content, "title", "Settings"));

  Node& switches = Group(content, "switches");
  panel.audioToggle = &ToggleRow(switches, "musicRow", "audioToggle", "settings-music.svg", "Music");
  panel.soundToggle = &ToggleRow(switches, "soundRow", "soundToggle", "settings-sound.svg", "Sound effects");
  panel.vibrationToggle =
      &ToggleRow(switches, "vibrationRow", "vibrationToggle", "settings-vibration.svg", "Vibration");
  ToggleButton& voiceOver = ToggleRow(switches, "voiceOverRow", "voiceOverToggle", "settings-voice.svg", "Voice-over");
  panel.voiceOverToggle = &voiceOver;
  // The panel gets the whole row here, so that hiding it takes the icon and the label away
  // together with the switch.
  panel.voiceOverObject = voiceOver.GetNode().Parent();
  panel.autoPlayToggle = &ToggleRow(switches, "autoPlayRow", "autoPlayToggle", "settings-autoplay.svg", "Auto-play");

  Node& reading = Group(content, "reading");
  panel.readingSpeedSlider = &SliderRow(reading);
  LanguageRow(reading);

  Node& links = LinkRow(content, "links");
  panel.privacyPolicyButton = &LinkButton(links, "privacyPolicyButton", "Privacy policy");
  panel.termsOfServiceButton = &LinkButton(links, "termsOfServiceButton", "Terms of service");
  Node& help = LinkRow(content, "help");
  panel.manageConsentsButton = &LinkButton(help, "manageConsentsButton", "Manage consents");
  panel.supportButton = &LinkButton(help, "supportButton", "Contact support");
  Node& restore = LinkRow(content, "restoreRow");
  LinkButton(restore, "restoreButton", "Restore purchases");
  // Despite its name this field holds the row around the button, and not the button. Hiding the
  // row also removes its place in the column, so no gap remains.
  panel.restoreButton = &restore;

  Node& version = content.AddChild("versionText");
  auto& versionLabel = version.Add<Label>();
  versionLabel.SetFontSize(Style::SETTINGS_VERSION_SIZE);
  versionLabel.SetColor(Style::TEXT_MUTED);
  versionLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  versionLabel.SetRaycastTarget(false);
  panel.versionText = &versionLabel;
  // The build's number under the version the player reads, so that a support reply can name the exact build. It
  // shares the version's size and colour, which read on the card.
  Node& build = content.AddChild("buildText");
  auto& buildLabel = build.Add<Label>();
  buildLabel.SetFontSize(Style::SETTINGS_VERSION_SIZE);
  buildLabel.SetColor(Style::TEXT_MUTED);
  buildLabel.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  buildLabel.SetRaycastTarget(false);
  auto& buildVersion = build.Add<BuildVersionLabel>();
  buildVersion.versionLabel = &buildLabel;
  buildVersion.showBundleVersionCode = true;

  // The close button goes on the card and not into the column, where it would be laid out as one
  // more row.
  panel.closeButton = &CloseButton(*content.Parent());
  return root;
}

// Pairs the panel's type with its builder, so the tree is made when the builder is called and not
// when the list is.
std::vector<PanelTemplate> SettingsPanelTemplates() { return {PanelTemplate::Of<SettingPanel>(BuildSettingPanel)}; }

}  // namespace lorimend
