/*
 * Adds small finishing touches to nodes that other scene code has already built. Each function
 * takes a widget, attaches one effect component or a small subtree to its node and fills in the
 * values from Style. Only the start hand brings nodes of its own, and it reuses the tapping loop
 * for its picture.
 */
#include "scenes/PolishTemplates.h"

#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/polish/BtnStartEffect.h"
#include "game/effects/polish/HandSpriteLoop.h"
#include "game/effects/polish/HandTutorialAnimation.h"
#include "game/effects/text/TextEffect.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

namespace lorimend {

namespace {

constexpr const char* HAND_UP_ART = "hint-hand-up.svg";
constexpr const char* HAND_UP_PRESSED_ART = "hint-hand-up-pressed.svg";

}  // namespace

HandSpriteLoop& TapByTurns(Image& hand, std::string_view normalArt, std::string_view pressedArt, Vec2 size) {
  auto& loop = hand.GetNode().Add<HandSpriteLoop>();
  loop.handImage = hand;
  loop.normalHandSprite = ArtSprite(normalArt, size);
  loop.pressedHandSprite = ArtSprite(pressedArt, size);
  loop.interval = Style::HAND_TAP_SECONDS;
  return loop;
}

Node& BuildStartHand(Button& button) {
  const Vec2 size{Style::START_HAND_WIDTH, Style::START_HAND_HEIGHT};
  // The hand starts inactive and is activated as the last step, so its tapping and bobbing
  // components wake with their fields filled in.
  Node& hand = button.GetNode().AddChild("startHand", false);
  hand.SetAnchors({Style::START_HAND_ACROSS, 0}, {Style::START_HAND_ACROSS, 0});
  // The fingertip is the hand's top edge.
  hand.SetPivot({0.5f, 1});
  hand.SetSizeDelta(size);
  Image& art = ArtImage(hand, "art", HAND_UP_ART, size, Color::White());
  TapByTurns(art, HAND_UP_ART, HAND_UP_PRESSED_ART, size);
  auto& bob = hand.Add<HandTutorialAnimation>();
  // The bob runs between the reach and a point lower by the bob's height: a reach of 10 and a bob
  // of 14 would move the fingertip between 10 and -4 around the button's bottom edge.
  bob.startY = Style::START_HAND_REACH;
  bob.endY = Style::START_HAND_REACH - Style::START_HAND_BOB;
  bob.duration = Style::START_HAND_BOB_SECONDS;
  hand.SetActive(true);
  return hand;
}

void AddStartWobble(Button& button) { button.GetNode().Add<BtnStartEffect>(); }

TextEffect& TitleLook(Label& label) {
  auto& look = label.GetNode().Add<TextEffect>();
  look.underlay = true;
  look.underlayColor = Style::TEXT_SHADOW;
  look.shadowDis = Style::TITLE_SHADOW_DISTANCE;
  look.shadowBlur = Style::TITLE_SHADOW_BLUR;
  return look;
}

}  // namespace lorimend
