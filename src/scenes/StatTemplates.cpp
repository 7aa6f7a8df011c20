/*
 * Builds node trees for the story stats and for two managers, each under a parent the caller
 * gives, and returns a reference to the main component. The stat row creates no widgets itself: it
 * hands the widget builder to its HUD as a function, along with the node to fill. A widget's
 * builder lays out its nodes first and then wires the parts into the display component's fields.
 * Every widget starts with the same shared icon.
 */
#include "scenes/StatTemplates.h"

#include "engine/io/Folders.h"
#include "engine/media/AudioSource.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "game/audio/AudioManager.h"
#include "game/state/GameManager.h"
#include "game/stats/ZB_StatHud.h"
#include "game/stats/ZB_VariableDisplay.h"
#include "scenes/FeedbackTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <memory>
#include <string>

namespace lorimend {
namespace {

constexpr float PIXELS_PER_UNIT = 1;
constexpr const char* STAT_ICON_FILE = "stat_spark.svg";
constexpr float TEXT_GAP = Style::GRID;
// Insets the icon on all four sides of its ring: 72 - 2 * 8 leaves a 56-unit square.
constexpr float ICON_RING_INSET = Style::GRID;

// The icon a stat shows until its chapter gives it one of its own; drawn once and shared by every widget.
std::shared_ptr<Sprite> FallbackStatIcon() {
  // A function-local static, so the file is read on the first call and not at program start; the
  // sprite then stays in memory until exit, even with no widget left.
  static std::shared_ptr<Sprite> icon = [] {
    std::string path = (Folders::Get().Assets() / "art" / STAT_ICON_FILE).string();
    return Sprite::LoadSvg(path, {Style::STAT_ICON_SIZE, Style::STAT_ICON_SIZE}, PIXELS_PER_UNIT, {});
  }();
  return icon;
}

Label& StatLabel(Node& node, float size, const Color& color) {
  auto& label = node.Add<Label>();
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(false);
  // Text too long for its box shrinks to three quarters of its size at most, since wrapping is
  // off: a name goes from 28 down to 21, a value from 34 down to 25.5.
  label.SetAutoSize(true, size * 0.75f, size);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace

ZB_VariableDisplay& BuildStatDisplay(Node& parent) {
  Node& root = parent.AddChild("statDisplay");
  auto& item = root.Add<FlexItem>();
  item.SetBasis(Style::STAT_WIDGET_WIDTH);
  // The width may give way from 240 to 176 while the height stays 104. Five widgets at the minimum
  // need 5 * 176 + 4 gaps of 16 + 32 of padding = 976, within the 1080 canvas.
  item.SetMinSize(Vec2{Style::STAT_WIDGET_MIN_WIDTH, Style::STAT_WIDGET_HEIGHT});
  item.SetHeight(Style::STAT_WIDGET_HEIGHT);
  auto& display = root.Add<ZB_VariableDisplay>();

  // The icon sits in a soft ring at the left; flying icons land on it.
  Node& iconRing = root.AddChild("iconRing");
  iconRing.SetAnchors({0, 0.5f}, {0, 0.5f});
  iconRing.SetPivot({0, 0.5f});
  iconRing.SetSizeDelta({Style::STAT_ICON_SIZE, Style::STAT_ICON_SIZE});
  auto& ring = iconRing.Add<Image>();
  ring.SetSprite(Shapes::Circle(Style::STAT_ICON_SIZE, PIXELS_PER_UNIT));
  ring.SetColor(Style::STAT_PILL_BG);
  ring.SetRaycastTarget(false);
  Node& iconNode = iconRing.AddChild("icon");
  iconNode.Stretch({ICON_RING_INSET, ICON_RING_INSET, ICON_RING_INSET, ICON_RING_INSET});
  auto& icon = iconNode.Add<Image>();
  icon.SetSprite(FallbackStatIcon());
  icon.SetPreserveAspect(true);
  icon.SetRaycastTarget(false);

  // To the right: the stat's name above its value on the pill.
  Node& text = root.AddChild("text");
  // Starts 72 + 8 = 80 units in, clear of the ring, and takes the remaining width: 160 at the full
  // widget width, 96 at the narrowest.
  text.Stretch({Style::STAT_ICON_SIZE + TEXT_GAP, 0, 0, 0});
  Node& name = text.AddChild("nameText");
  name.SetAnchors({0, 1}, {1, 1});
  name.SetPivot({0.5f, 1});
  // The name gets what the pill leaves of the height, 104 - 48 = 56, so the two meet without
  // overlapping.
  name.SetSizeDelta({0, Style::STAT_WIDGET_HEIGHT - Style::STAT_PILL_HEIGHT});
  Label& nameLabel = StatLabel(name, Style::STAT_NAME_SIZE, Style::TEXT);

  Node& pill = text.AddChild("statValuePillBg");
  pill.SetAnchors({0, 0}, {1, 0});
  pill.SetPivot({0.5f, 0});
  pill.SetSizeDelta({0, Style::STAT_PILL_HEIGHT});
  Image& pillImage = Rounded(pill, Style::STAT_PILL_RADIUS, Style::STAT_PILL_BG);
  pillImage.SetRaycastTarget(false);
  Node& value = pill.AddChild("valueText");
  value.Stretch();
  Label& valueLabel = StatLabel(value, Style::CAPTION_SIZE, Style::TEXT);
  valueLabel.SetText("0");

  display.valueText = valueLabel;
  display.nameText = nameLabel;
  display.iconImage = icon;
  display.statValuePillBg = pillImage;
  display.iconTarget = iconRing;
  // The text node holds both name and pill, so they move as one while the icon ring, the landing
  // point, stays still.
  display.shakeTarget = text;
  AddStatFeedback(root);
  return display;
}

ZB_StatHud& BuildStatHud(Node& parent) {
  Node& root = parent.AddChild("statHud");
  auto& row = root.Add<FlexLayout>(FlexDirection::Row);
  row.SetPadding({Style::STAT_HUD_PADDING, Style::STAT_HUD_PADDING, Style::STAT_HUD_PADDING, Style::STAT_HUD_PADDING});
  row.SetGap(Style::STAT_HUD_GAP);
  row.SetAlignItems(FlexAlign::Centre);
  // Its own size where it stands alone; in the top bar's slot, as wide as the slot allows.
  root.Add<ContentSizeFitter>(true, true);
  root.Add<FlexItem>();

  Node& background = root.AddChild("statsBg");
  // Outside the row's layout, or it would take a place and a gap among the widgets instead of
  // covering the whole panel.
  background.Add<FlexItem>().SetIgnoreLayout(true);
  background.Stretch();
  Image& backgroundImage = Rounded(background, Style::STAT_HUD_RADIUS, Style::STAT_HUD_BG);
  backgroundImage.SetRaycastTarget(false);

  auto& hud = root.Add<ZB_StatHud>();
  // The container is the row itself, so its children include the background as well as the
  // widgets; code that clears or counts them must allow for that.
  hud.container = root;
  hud.statsBackground = backgroundImage;
  hud.statDisplayTemplate = BuildStatDisplay;
  return hud;
}

AudioManager& BuildAudioManager(Node& parent) {
  Node& root = parent.AddChild("AudioManager");
  auto& audio = root.Add<AudioManager>();
  // One source for each kind of sound, so a voice or an effect need not cut off the music; none
  // starts by itself.
  auto& music = root.AddChild("bgSource").Add<AudioSource>();
  music.SetPlayOnAwake(false);
  auto& effects = root.AddChild("sfxSource").Add<AudioSource>();
  effects.SetPlayOnAwake(false);
  auto& voice = root.AddChild("voiceSource").Add<AudioSource>();
  voice.SetPlayOnAwake(false);
  audio.bgSource = music;
  audio.sfxSource = effects;
  audio.voiceSource = voice;
  return audio;
}

GameManager& BuildGameManager(Node& parent) { return parent.AddChild("GameManager").Add<GameManager>(); }

}  // namespace lorimend
