/*
 * Builds interface pieces by adding child nodes and components to a node the caller passes in,
 * then hands back a reference to the part the caller will go on to use. Small private helpers
 * carry the common settings: text goes through one label helper, both pill buttons through one
 * builder, and press behaviour through TactileButton. ModalCard stacks a shadow, a surface and a
 * content column, and the column's height drives the card's. The one piece of state kept between
 * calls is ArtSprite's map of drawn pictures, which holds them weakly, so the images showing a
 * picture keep it alive.
 */
#include "scenes/Widgets.h"

#include "engine/io/Folders.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/layout/FlexLayout.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/locale/LocalizedText.h"
#include "game/store/ads/BannerClearance.h"
#include "game/themes/ThemeImageBind.h"
#include "scenes/PolishTemplates.h"
#include "scenes/Style.h"

#include <map>
#include <string>
#include <utility>

namespace lorimend {
namespace {

// Shapes are drawn at the reference density; the canvas scales them with everything else.
constexpr float PIXELS_PER_UNIT = 1;
// A blurred edge loses nothing drawn from half the pixels, and takes a quarter of the time to make.
constexpr float SHADOW_PIXELS_PER_UNIT = 0.5f;
constexpr float CLOSE_SIZE = Style::TOUCH_TARGET;
constexpr float CLOSE_STROKE = 1.25f * Style::GRID;
constexpr float CLOSE_ARM = 6 * Style::GRID;
// Counts twice in CloseButton: it moves the touch area in from the card's corner and also trims
// the face on each side. The visible disc therefore starts 4 grid units from the card's top and
// right edges.
constexpr float CLOSE_INSET = 2 * Style::GRID;
constexpr float CROSS_DEGREES = 45;
constexpr float BUTTON_LEAD = 2 * Style::GRID;
constexpr float CENTRED_SHARE = 0.5f;

// Wrapping is on, so long text takes more lines. The label is no raycast target, so a tap on a
// button's caption goes to the button beneath it.
Label& AddLabel(Node& node, std::string_view text, float size, const Color& color, HorizontalAlign align) {
  auto& label = node.Add<Label>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetWrap(true);
  label.SetAlignment(align, VerticalAlign::Middle);
  label.SetRaycastTarget(false);
  return label;
}

// A layer of the card that its column does not place: it fills the card.
Node& CardLayer(Node& card, std::string_view name) {
  // Only takes the node out of the column's flow, so it adds nothing to the card's measured
  // height. Each caller must still set its position and size.
  Node& node = card.AddChild(std::string(name));
  node.Add<FlexItem>().SetIgnoreLayout(true);
  return node;
}

// The height is fixed, so a long caption cannot grow the button; the label shrinks from body size
// towards caption size instead. Rounded leaves its image open to touches, which gives the button
// an area to be tapped.
Button& PillButton(Node& parent, std::string_view name, std::string_view text, const Color& fill,
                   const Color& textColor) {
  Node& node = parent.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetHeight(Style::BUTTON_HEIGHT);
  // A little more air above the action than between the lines of text.
  item.SetMargin({0, 0, 0, BUTTON_LEAD});
  Rounded(node, Style::BUTTON_RADIUS, fill);
  Button& button = TactileButton(node);
  Node& caption = node.AddChild("text");
  caption.Stretch({Style::CARD_GAP, Style::CARD_GAP, 0, 0});
  Label& label = AddLabel(caption, text, Style::BODY_SIZE, textColor, HorizontalAlign::Center);
  label.SetAutoSize(true, Style::CAPTION_SIZE, Style::BODY_SIZE);
  return button;
}

}  // namespace

// The sprite depends on the radius alone, and slicing fits it to whatever size the node has. The
// image still takes touches; a purely decorative use has to turn that off, as the arms of the
// close cross do.
Image& Rounded(Node& node, float radius, const Color& color) {
  auto& image = node.Add<Image>();
  image.SetSprite(Shapes::RoundedRect(radius, PIXELS_PER_UNIT));
  image.SetType(Image::Type::Sliced);
  image.SetColor(color);
  return image;
}

Image& ShadowBehind(Node& parent, float radius) {
  Node& node = CardLayer(parent, "shadow");
  constexpr float REACH = Style::SHADOW_SOFTNESS;
  // Insets run left, right, bottom, top, and negative ones reach outside the parent. With a
  // softness of 20 and a drop of 6, the bottom gets -26 and the top -14: the shadow is 40 taller
  // than the card and sits 6 lower.
  node.Stretch({-REACH, -REACH, -REACH - Style::SHADOW_DROP, -REACH + Style::SHADOW_DROP});
  auto& image = node.Add<Image>();
  image.SetSprite(Shapes::SoftShadow(radius, Style::SHADOW_SOFTNESS, SHADOW_PIXELS_PER_UNIT));
  image.SetType(Image::Type::Sliced);
  image.SetColor(Style::SHADOW);
  image.SetRaycastTarget(false);
  return image;
}

Image& Scrim(Node& root, const Color& color) {
  auto& image = root.Add<Image>();
  image.SetColor(color);
  return image;
}

Node& ModalCard(Node& root, std::string_view name, std::string_view title) {
  Node& card = root.AddChild(std::string(name));
  card.Place({0.5f, 0.5f}, {Style::CARD_WIDTH, Style::CARD_WIDTH});
  card.Add<FlexLayout>(FlexDirection::Column);
  // Fits the height only. The width stays at CARD_WIDTH, and the equal height given to Place is
  // just a starting value.
  card.Add<ContentSizeFitter>(false, true);
  card.Add<CanvasGroup>();
  // While the banner shows, the card stays centred in the room above it.
  auto& clearance = card.Add<BannerClearance>();
  clearance.margin = Style::BANNER_CLEARANCE_MARGIN;
  clearance.share = CENTRED_SHARE;
  // Children are added back to front: shadow, surface, then content. Changing this order would put
  // the surface over the shadow's place or over the text.
  ShadowBehind(card, Style::CARD_RADIUS);
  Node& surface = CardLayer(card, "surface");
  surface.Stretch();
  Rounded(surface, Style::CARD_RADIUS, Style::SURFACE);

  Node& content = card.AddChild("content");
  auto& column = content.Add<FlexLayout>(FlexDirection::Column);
  column.SetPadding({Style::CARD_PADDING, Style::CARD_PADDING, Style::CARD_PADDING, Style::CARD_PADDING});
  column.SetGap(Style::CARD_GAP);
  if (!title.empty()) Heading(content, "title", title);
  return content;
}

Label& Heading(Node& parent, std::string_view name, std::string_view text) {
  Node& node = parent.AddChild(std::string(name));
  Label& label = AddLabel(node, text, Style::HEADING_SIZE, Style::TEXT, HorizontalAlign::Center);
  // Runs after AddLabel, so whatever it sets on the label wins over the settings made there.
  TitleLook(label);
  return label;
}

Label& BodyText(Node& parent, std::string_view name, std::string_view text) {
  Node& node = parent.AddChild(std::string(name));
  return AddLabel(node, text, Style::BODY_SIZE, Style::TEXT_MUTED, HorizontalAlign::Center);
}

Button& PrimaryButton(Node& parent, std::string_view name, std::string_view text) {
  return PillButton(parent, name, text, Style::ACCENT, Style::ON_ACCENT);
}

Button& SecondaryButton(Node& parent, std::string_view name, std::string_view text) {
  return PillButton(parent, name, text, Style::SURFACE_RAISED, Style::TEXT);
}

Button& CloseButton(Node& card, PressFeedback feedback) {
  Node& node = CardLayer(card, "closeButton");
  // Anchors and pivot all sit at the top right corner, so the negative offset moves the button
  // inwards and it keeps its place as the card grows.
  node.SetAnchors({1, 1}, {1, 1});
  node.SetPivot({1, 1});
  node.SetSizeDelta({CLOSE_SIZE, CLOSE_SIZE});
  node.SetAnchoredPosition({-CLOSE_INSET, -CLOSE_INSET});
  RoundButtonParts parts = RoundButton(node, CLOSE_SIZE - 2 * CLOSE_INSET, Style::SURFACE_RAISED, feedback);
  // The cross is one bar built twice, turned 45 degrees each way about the face's centre. A radius
  // of half the stroke makes the bar's ends fully round.
  for (float degrees : {CROSS_DEGREES, -CROSS_DEGREES}) {
    Node& arm = parts.face.AddChild("arm");
    arm.Place({0.5f, 0.5f}, {CLOSE_ARM, CLOSE_STROKE});
    arm.SetRotation(degrees);
    Rounded(arm, CLOSE_STROKE / 2, Style::TEXT).SetRaycastTarget(false);
  }
  return parts.button;
}

Button& TactileButton(Node& node, PressFeedback feedback) {
  auto& button = node.GetOrAdd<Button>();
  // Leaves before the transition is touched, so an Own button keeps the one it has. It also does
  // not remove a press effect that an earlier call added.
  if (feedback == PressFeedback::Own) return button;
  button.SetTransition(Transition::None);
  node.GetOrAdd<BtnClickEffect>().useAudioEffect = feedback == PressFeedback::Click;
  return button;
}

RoundButtonParts RoundButton(Node& node, float faceSize, const Color& faceColor, PressFeedback feedback) {
  // The whole node takes the tap; only the round face shows.
  auto& target = node.Add<Image>();
  // Invisible but still a raycast target, unlike the face, so the touch area is the node's size
  // and not faceSize.
  target.SetColor(Color::Clear());
  Button& button = TactileButton(node, feedback);
  Node& face = node.AddChild("face");
  face.Place({0.5f, 0.5f}, {faceSize, faceSize});
  auto& image = face.Add<Image>();
  image.SetSprite(Shapes::Circle(faceSize, PIXELS_PER_UNIT));
  image.SetColor(faceColor);
  image.SetRaycastTarget(false);
  return {button, face};
}

Node& FixedRow(Node& parent, std::string_view name, float width, float height) {
  Node& node = parent.AddChild(std::string(name));
  auto& item = node.Add<FlexItem>();
  item.SetWidth(width);
  item.SetHeight(height);
  item.SetAlignSelf(FlexAlign::Centre);
  return node;
}

// Reads the key from the label's text at the moment of the call, so the English text must be set
// first.
Label& Localized(Label& label) {
  label.GetNode().Add<LocalizedText>().key = label.Text();
  return label;
}

std::shared_ptr<Sprite> ArtSprite(std::string_view file, Vec2 size) {
  static std::map<std::pair<std::string, std::pair<float, float>>, std::weak_ptr<Sprite>> drawn;
  auto key = std::make_pair(std::string(file), std::make_pair(size.x, size.y));
  // Fails both for a picture not drawn yet and for one whose last user has let go; either way it
  // is drawn again and the entry overwritten. The size is part of the key: one file at 48 by 48
  // and at 64 by 64 gives two sprites.
  if (auto sprite = drawn[key].lock()) return sprite;
  auto sprite = Sprite::LoadSvg((Folders::Get().Assets() / "art" / file).string(), size, PIXELS_PER_UNIT, {});
  drawn[key] = sprite;
  return sprite;
}

Image& ArtImage(Node& parent, std::string_view name, std::string_view file, Vec2 size, const Color& color) {
  Node& node = parent.AddChild(std::string(name));
  node.Place({0.5f, 0.5f}, size);
  auto& image = node.Add<Image>();
  image.SetSprite(ArtSprite(file, size));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// Sets no position or size on the node: size only decides how finely the art is drawn, and the
// caller lays the node out.
Image& ThemedArt(Node& node, std::string_view file, Vec2 size, ThemeSpriteSlotKey slot) {
  auto& image = node.Add<Image>();
  image.SetSprite(ArtSprite(file, size));
  image.SetRaycastTarget(false);
  node.Add<ThemeImageBind>().slotKey = slot;
  return image;
}

Image& Disc(Node& parent, std::string_view name, float size, const Color& color, Vec2 position) {
  Node& node = parent.AddChild(std::string(name));
  node.Place({0.5f, 0.5f}, {size, size}, position);
  auto& image = node.Add<Image>();
  image.SetSprite(Shapes::Circle(size, PIXELS_PER_UNIT));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

}  // namespace lorimend
