#pragma once
// The interface's tactile touches that scenes add to their pieces: the tutorial hands' tap, the hint hand that
// points a first-time player at a start button, and the start button's wobble as it appears.

#include "engine/core/Geometry.h"

#include <string_view>

namespace lorimend {

class Button;
class HandSpriteLoop;
class Image;
class Label;
class Node;
class TextEffect;

// The hand's picture and its pressed twin, shown by turns so that the hand seems to tap.
HandSpriteLoop& TapByTurns(Image& hand, std::string_view normalArt, std::string_view pressedArt, Vec2 size);
// A hand under the button pointing up at it, bobbing into it and tapping; it never takes a touch.
Node& BuildStartHand(Button& button);
// The jelly wobble a start button plays shortly after it appears.
void AddStartWobble(Button& button);

// A card's title lifted off the card by a soft shadow.
TextEffect& TitleLook(Label& label);

}  // namespace lorimend
