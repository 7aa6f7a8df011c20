/*
 * Builds small node trees for cards by calling the shared widget helpers and adjusting what they
 * return. The text helpers stack: FittedText starts from TextRow, which starts from body text. The
 * caption and icon helpers run on a finished button, because they look up its child named "text".
 * No state is kept between calls; results are references into the tree passed in.
 */
#include "scenes/PanelCards.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/layout/FlexItem.h"
#include "engine/ui/widgets/Button.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <string>

namespace lorimend {

Node& PanelRoot(Node& container, std::string_view name, const Color& scrim) {
  Node& root = container.AddChild(std::string(name), false);
  root.Stretch();
  Scrim(root, scrim);
  return root;
}

Node& Layer(Node& parent, std::string_view name) {
  Node& node = parent.AddChild(std::string(name));
  node.Add<FlexItem>().SetIgnoreLayout(true);
  node.Stretch();
  return node;
}

Image& EmblemHead(Node& column, std::string_view name, std::string_view art, float size, std::string_view pictureName) {
  Node& row = FixedRow(column, name, size, size);
  return ArtImage(row, pictureName, art, {size, size}, Color::White());
}

Label& TextRow(Node& column, std::string_view name, std::string_view text, float size, const Color& color,
               HorizontalAlign align) {
  Label& label = BodyText(column, name, text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(align, VerticalAlign::Middle);
  return label;
}

Label& FittedText(Node& parent, std::string_view name, std::string_view text, float size, float minSize,
                  const Color& color, float inset) {
  Label& label = TextRow(parent, name, text, size, color);
  label.GetNode().Stretch({inset, inset, 0, 0});
  // With wrapping on, long text could break into a second line instead of shrinking, so wrapping
  // goes off and size becomes the upper bound.
  label.SetWrap(false);
  label.SetAutoSize(true, minSize, size);
  return label;
}

Node& PillRow(Node& column, std::string_view name, Vec2 size, const Color& face) {
  Node& pill = FixedRow(column, name, size.x, size.y);
  // Half the height as radius makes the ends full half circles: a pill 80 high gets a radius of
  // 40.
  Rounded(pill, size.y / 2, face).SetRaycastTarget(false);
  return pill;
}

// The order of calls is the drawing order: shadow, rim, then face on top. The face's radius
// shrinks by the rim's width so that the corners stay concentric: radius 40 with a rim of 4 gives
// a face of 36. Keep rimWidth below radius.
void RimmedCard(Node& node, float radius, float rimWidth, const Color& rim, const Color& face) {
  ShadowBehind(node, radius);
  Rounded(Layer(node, "rim"), radius, rim).SetRaycastTarget(false);
  Node& faceNode = Layer(node, "face");
  faceNode.Stretch({rimWidth, rimWidth, rimWidth, rimWidth});
  Rounded(faceNode, radius - rimWidth, face).SetRaycastTarget(false);
}

Button& WholeNodeButton(Node& node) {
  // The clear picture draws nothing but gives the whole node a surface for touches.
  node.Add<Image>().SetColor(Color::Clear());
  return TactileButton(node);
}

// The button must already have a "text" child carrying a Label, since both lookups are
// dereferenced unchecked.
Label& ButtonCaption(Button& button) { return *button.GetNode().FindChildPath("text")->Get<Label>(); }

Label& LocalizedCaption(Button& button) { return Localized(ButtonCaption(button)); }

Image& ButtonIcon(Button& button, std::string_view name, std::string_view art, ButtonEnd end) {
  constexpr float SIZE = Style::INLINE_ICON;
  // The icon's near edge stands this far in from the button's end.
  constexpr float INSET = Style::CARD_GAP + SIZE / 2;
  const bool leading = end == ButtonEnd::Leading;
  Node& node = button.GetNode();
  Node& icon = node.AddChild(std::string(name));
  // The trailing end mirrors the leading one: anchor 1 instead of 0, with the inset negated to
  // point inwards.
  icon.Place({leading ? 0.f : 1.f, 0.5f}, {SIZE, SIZE}, {leading ? INSET : -INSET, 0});
  Disc(icon, "disc", Style::BUTTON_ICON_DISC, Style::BUTTON_ICON_DISC_FACE);
  Image& picture = ArtImage(icon, "art", art, {SIZE, SIZE}, Color::White());
  constexpr float CLEARANCE = Style::CARD_GAP + SIZE + Style::GRID;
  // Both sides get the same clearance whichever end is asked for, so adding a second icon at the
  // other end leaves the caption's bounds unchanged.
  node.FindChildPath("text")->Stretch({CLEARANCE, CLEARANCE, 0, 0});
  return picture;
}

}  // namespace lorimend
