#pragma once
// The pieces every screen is put together from: the scrim behind a modal, the rounded card with its soft shadow,
// headings and body text, the warm primary button, the quiet secondary one, and the round button face that the close
// button, the top bar's buttons and the story's controls share. Colours, sizes and type come from Style.h; a card
// grows with its text, so a longer language never clips.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "game/themes/ThemeSlotKeys.h"

#include <memory>
#include <string_view>

namespace lorimend {

class Button;
class Image;
class Label;
class Node;
class Sprite;

// How a button answers a press. Click: it squashes while held and pops back on release, with the click sound and its
// cue. Silent: the same squash, for a button whose code plays its own sound. Own: the button's code animates and
// sounds it; nothing is added.
enum class PressFeedback { Click, Silent, Own };

// A full-screen image under a panel that takes every touch meant for what lies below.
Image& Scrim(Node& root, const Color& color);
// A card centred in root; answers its content column, where rows are added top to bottom. Without a title the
// card starts with its first row.
Node& ModalCard(Node& root, std::string_view name, std::string_view title);
Label& Heading(Node& parent, std::string_view name, std::string_view text);
Label& BodyText(Node& parent, std::string_view name, std::string_view text);
Button& PrimaryButton(Node& parent, std::string_view name, std::string_view text);
Button& SecondaryButton(Node& parent, std::string_view name, std::string_view text);
// In the card's top right corner, outside the flow of its rows.
Button& CloseButton(Node& card, PressFeedback feedback = PressFeedback::Click);

// The press every button of the game has, on unscaled time. Adds the button when the node has none; the press
// effect replaces the button's own press transition.
Button& TactileButton(Node& node, PressFeedback feedback = PressFeedback::Click);

struct RoundButtonParts {
  Button& button;
  Node& face;
};
// A round face of that size and colour centred in the node, which is the touch target: a tap anywhere on the node
// takes, even where the face is smaller. The button squashes when pressed; what it shows goes on the face.
RoundButtonParts RoundButton(Node& node, float faceSize, const Color& faceColor,
                             PressFeedback feedback = PressFeedback::Click);

// A rounded rectangle filling its node, sliced so that any size keeps the radius.
Image& Rounded(Node& node, float radius, const Color& color);
// A soft shadow behind a rounded rectangle of that radius: stretched past its parent by the softness, and dropped.
Image& ShadowBehind(Node& parent, float radius);
// An interface picture of assets/art, drawn at the size it is shown at; one drawing of each picture at each size is
// shared while anything shows it.
std::shared_ptr<Sprite> ArtSprite(std::string_view file, Vec2 size);
// That picture on a child of its own, centred in the parent and letting touches through.
Image& ArtImage(Node& parent, std::string_view name, std::string_view file, Vec2 size, const Color& color);
// That picture filling the node, themed through the slot: the art is what shows while the theme has none.
Image& ThemedArt(Node& node, std::string_view file, Vec2 size, ThemeSpriteSlotKey slot);
// A filled circle on a child of its own, centred in the parent (moved by position) and letting touches through.
Image& Disc(Node& parent, std::string_view name, float size, const Color& color, Vec2 position = {0, 0});
// A node of a fixed size, centred in a column.
Node& FixedRow(Node& parent, std::string_view name, float width, float height);

// The label's English text becomes its key in the common texts: it shows the player's language, in that language's
// direction and font, and again after every change of language. For fixed texts only; a text a caller passes at
// show time must not be replaced by a key.
Label& Localized(Label& label);

}  // namespace lorimend
