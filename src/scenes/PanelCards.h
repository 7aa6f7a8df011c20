#pragma once
// The pieces the pop-up cards of the economy share, over the widgets: the hidden full-screen root with its scrim that
// the panel manager shows, the picture heading a card, rows of text in a size and colour of their own, a one-line
// text that shrinks to fit the pill it sits on, the icons a pill button carries at its ends with its caption kept
// clear of them, a card's face inside a coloured rim, and a node that is one button. The gates, the mission pop-ups,
// the shop, the limited-time offer and the side offers are built from them.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/text/TextStyle.h"

#include <string_view>

namespace lorimend {

class Button;
class Image;
class Label;
class Node;

enum class ButtonEnd { Leading, Trailing };

// A panel's root, hidden until the panel manager shows it: it fills the container over a scrim of that colour.
Node& PanelRoot(Node& container, std::string_view name, const Color& scrim);
// A layer of the parent that its flow does not place: it fills the parent.
Node& Layer(Node& parent, std::string_view name);
// A picture of that size centred in a row of its own at the head of a card's column; answers the picture.
Image& EmblemHead(Node& column, std::string_view name, std::string_view art, float size,
                  std::string_view pictureName = "art");
// A row of wrapping text in that size and colour.
Label& TextRow(Node& column, std::string_view name, std::string_view text, float size, const Color& color,
               HorizontalAlign align = HorizontalAlign::Center);
// One line of text over its parent, inset at both sides, that shrinks down to minSize before it would overflow.
Label& FittedText(Node& parent, std::string_view name, std::string_view text, float size, float minSize,
                  const Color& color, float inset);
// A rounded pill of a fixed size centred in a column, with nothing on it yet.
Node& PillRow(Node& column, std::string_view name, Vec2 size, const Color& face);
// A card's rounded face inside a rim of another colour that shows this thick around it, over a soft shadow. The
// layers fill the node outside its flow and let touches through.
void RimmedCard(Node& node, float radius, float rimWidth, const Color& rim, const Color& face);
// The node becomes a button that takes a tap anywhere on it, whatever it shows, with the game's press.
Button& WholeNodeButton(Node& node);

// The caption of a primary or secondary button.
Label& ButtonCaption(Button& button);
// The button's caption becomes its English text's key in the common texts.
Label& LocalizedCaption(Button& button);
// An icon on a dark disc at one end of a pill button, so that it reads on the warm face too; the caption keeps clear
// of it at both ends, so that it stays centred. Answers the icon's picture, which a panel may swap.
Image& ButtonIcon(Button& button, std::string_view name, std::string_view art, ButtonEnd end);

}  // namespace lorimend
