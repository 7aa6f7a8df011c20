/*
 * Builds the dock and hands its parts out as references, which WireAdvanceControls stores in the
 * player as pointers. The dock stays inactive until the controls have their fields set, then wakes
 * as a whole. The next button, the auto-play pill and the continue button share one place at the
 * bottom centre, so the pill and the continue button start with their CanvasGroup hidden, and the
 * hands start as inactive nodes. The pill's measurements also place its hand and the point
 * AutoPlayToggleTop answers, so a change to them moves all of these together.
 */
#include "scenes/AdvanceTemplates.h"

#include "engine/motion/Easing.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/hud/AutoPlayController.h"
#include "game/hud/NextButton.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "scenes/PolishTemplates.h"
#include "scenes/Style.h"
#include "scenes/Widgets.h"

#include <array>
#include <memory>
#include <string>

namespace lorimend {
namespace {

// The next button's caption keeps clear of the chevron at its end.
constexpr float CAPTION_INSET = 4 * Style::GRID;
constexpr float CHEVRON_SIZE = 6 * Style::GRID;
constexpr float CHEVRON_INSET = 3 * Style::GRID;
// The waiting look: three dots breathing one after another.
constexpr int LOADING_DOTS = 3;
constexpr float LOADING_DOT_SIZE = 2.5f * Style::GRID;
// From centre to centre, so dots of 2.5 grid steps leave 2 steps clear between them.
constexpr float LOADING_DOT_GAP = 4.5f * Style::GRID;
constexpr float LOADING_DOT_DIM = 0.25f;
// One way only: dimming and coming back takes twice this, 0.9 seconds.
constexpr float LOADING_BREATH_SECONDS = 0.45f;
constexpr float LOADING_DOT_STAGGER = 0.15f;
constexpr float DISABLED_TEXT_ALPHA = 0.4f;
// Auto-play: the toggle and fast-forward side by side on one raised pill.
constexpr float AUTO_PLAY_GAP = 2 * Style::GRID;
// Taken off the disc's diameter, so the rim that shows around it is half of this wide.
constexpr float AUTO_PLAY_RING = 1.5f * Style::GRID;
constexpr float AUTO_PLAY_HEIGHT = Style::AUTO_PLAY_BUTTON_SIZE + 2 * AUTO_PLAY_GAP;
// The toggle's and fast-forward's distance from the middle of their pill.
constexpr float AUTO_PLAY_OFFSET = (Style::AUTO_PLAY_BUTTON_SIZE + AUTO_PLAY_GAP) / 2;
// The hands lie beside what they point at, the finger on its edge, and bob along the finger as if tapping.
constexpr float HAND_BOB = 3 * Style::GRID;
constexpr float HAND_BOB_SECONDS = 0.55f;
// How far the hand lies over the edge at rest. The bob carries it as far again, so at its furthest
// it is 6 grid steps in.
constexpr float HAND_OVERLAP = 3 * Style::GRID;

constexpr const char* NEXT_TEXT = "Next";
constexpr const char* START_TEXT = "Start";
constexpr const char* CONTINUE_TEXT = "Continue";
constexpr const char* HAND_POINTING_LEFT_ART = "hint-hand-left.svg";
constexpr const char* HAND_POINTING_RIGHT_ART = "hint-hand-right.svg";
constexpr const char* HAND_POINTING_LEFT_PRESSED_ART = "hint-hand-left-pressed.svg";
constexpr const char* HAND_POINTING_RIGHT_PRESSED_ART = "hint-hand-right-pressed.svg";
constexpr const char* CHEVRON_ART = "next-chevron.svg";
constexpr const char* PAUSE_ART = "autoplay-pause.svg";
constexpr const char* PLAY_ART = "autoplay-play.svg";
constexpr const char* FAST_FORWARD_ART = "fast-forward.svg";

// Zero alpha alone would leave an unseen control that still takes taps. The node itself stays
// active, so its components wake with the dock.
void HideGroup(CanvasGroup& group) {
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
}

// A node centred at the bottom of the dock.
Node& Docked(Node& dock, std::string name, Vec2 size) {
  // Controls docked here lie on top of one another, which is why a hidden one must let taps
  // through to the one in use.
  Node& node = dock.AddChild(std::move(name));
  node.SetAnchors({0.5f, 0}, {0.5f, 0});
  node.SetPivot({0.5f, 0});
  node.SetSizeDelta(size);
  node.SetAnchoredPosition({0, 0});
  return node;
}

Label& Caption(Node& node, std::string_view text, const Color& color) {
  auto& label = node.Add<Label>();
  label.SetText(text);
  label.SetFontSize(Style::BODY_SIZE);
  // A translation too long for the body size shrinks, down to the caption size.
  label.SetAutoSize(true, Style::CAPTION_SIZE, Style::BODY_SIZE);
  label.SetColor(color);
  label.SetAlignment(HorizontalAlign::Center, VerticalAlign::Middle);
  // Taps on the words must reach the button under them.
  label.SetRaycastTarget(false);
  return Localized(label);
}

// The caption, and the icon at the button's end that says what a tap does.
Image& CaptionWithIcon(Node& look, std::string_view text, std::string_view art) {
  Node& caption = look.AddChild("label");
  // The icon takes 3 to 9 grid steps from the right end, and the caption stops at 10, one step
  // clear of it. The left side gives up the same 10, though it has no icon, so that the words stay
  // centred on the button.
  caption.Stretch({CAPTION_INSET + CHEVRON_SIZE, CAPTION_INSET + CHEVRON_SIZE, 0, 0});
  Caption(caption, text, Style::ON_ACCENT);
  Image& icon = ArtImage(look, "icon", art, {CHEVRON_SIZE, CHEVRON_SIZE}, Style::ON_ACCENT);
  icon.GetNode().SetAnchors({1, 0.5f}, {1, 0.5f});
  icon.GetNode().SetPivot({1, 0.5f});
  // Anchor and pivot are both at the right end, so this is the space between the icon's right edge
  // and the button's.
  icon.GetNode().SetAnchoredPosition({-CHEVRON_INSET, 0});
  return icon;
}

NextButton& BuildNextButton(Node& dock) {
  Node& root = Docked(dock, "NextButton", {Style::NEXT_BUTTON_WIDTH, Style::NEXT_BUTTON_HEIGHT});
  auto& group = root.Add<CanvasGroup>();
  auto& next = root.Add<NextButton>();
  next.canvasGroup = &group;
  ShadowBehind(root, Style::NEXT_BUTTON_HEIGHT / 2);

  Node& face = root.AddChild("button (ADVANCE-CONV)");
  face.Stretch();
  next.enabledImage = &Rounded(face, Style::NEXT_BUTTON_HEIGHT / 2, Style::ACCENT);
  auto& button = face.Add<Button>();
  // The button's own squash and pop answer the tap.
  button.SetTransition(Transition::None);
  next.button = &button;

  Node& disabled = face.AddChild("disabledImage");
  disabled.Stretch();
  auto& disabledImage = Rounded(disabled, Style::NEXT_BUTTON_HEIGHT / 2, Style::SURFACE_RAISED);
  // It covers the whole face, so it must not catch the taps meant for the button there.
  disabledImage.SetRaycastTarget(false);
  next.disabledImage = &disabledImage;

  Node& loading = face.AddChild("LoadingAnim");
  loading.Stretch();
  for (int index = 0; index < LOADING_DOTS; ++index) {
    // Centres the row on the button: indexes 0, 1 and 2 give -1, 0 and 1 times the gap. The
    // division is in floating point, so an even number of dots would be centred too.
    const float x = (static_cast<float>(index) - (LOADING_DOTS - 1) / 2.f) * LOADING_DOT_GAP;
    Image& image = Disc(loading, "dot", LOADING_DOT_SIZE, Style::TEXT_MUTED, {x, 0});
    // The delays of 0, 0.15 and 0.3 seconds put the dots out of step. The loop has no end and runs
    // on unscaled time, so changing the game's time scale does not slow it.
    TweenAlpha(image, LOADING_DOT_DIM, LOADING_BREATH_SECONDS)
        .Ease(InOutSine)
        .Loops(-1, LoopType::Yoyo)
        .Delay(LOADING_DOT_STAGGER * static_cast<float>(index))
        .Unscaled();
  }
  next.LoadingAnim = &loading;

  Node& text = face.AddChild("buttonText");
  text.Stretch();
  next.buttonText = &text;
  Node& nextLook = text.AddChild("nextLook");
  nextLook.Stretch();
  next.nextLook = &nextLook;
  // Both looks fill the same area, so only one may be active at a time; the button begins with the
  // next look.
  Node& startLook = text.AddChild("startLook", false);
  startLook.Stretch();
  next.startLook = &startLook;
  // The icons alone are listed here; the captions are not among the images to tint.
  next.tintImages = {&CaptionWithIcon(nextLook, NEXT_TEXT, CHEVRON_ART),
                     &CaptionWithIcon(startLook, START_TEXT, PLAY_ART)};
  return next;
}

// The controller animates its buttons itself.
RoundButtonParts AutoPlayButton(Node& parent, std::string name, float x, const Color& color) {
  Node& node = parent.AddChild(std::move(name));
  node.Place({0.5f, 0.5f}, {Style::AUTO_PLAY_BUTTON_SIZE, Style::AUTO_PLAY_BUTTON_SIZE}, {x, 0});
  RoundButtonParts parts = RoundButton(node, Style::AUTO_PLAY_BUTTON_SIZE, color, PressFeedback::Own);
  parts.button.SetTransition(Transition::None);
  return parts;
}

// Three gaps: one at each end and one between the buttons. With buttons of 100 and a gap of 16 the
// pill is 248 wide and the offset 58, so the buttons span 8 to 108 on either side of the middle
// and end 16 short of the pill's edges.
float AutoPlayWidth() { return 2 * Style::AUTO_PLAY_BUTTON_SIZE + 3 * AUTO_PLAY_GAP; }

AutoPlayController& BuildAutoPlay(Node& dock) {
  const float width = AutoPlayWidth();
  const float height = AUTO_PLAY_HEIGHT;
  Node& root = Docked(dock, "AutoPlayControls", {width, height});
  auto& group = root.Add<CanvasGroup>();
  HideGroup(group);
  auto& autoPlay = root.Add<AutoPlayController>();
  autoPlay.canvasGroup = &group;
  ShadowBehind(root, height / 2);
  Node& pill = root.AddChild("pill");
  pill.Stretch();
  // The pill is only a backdrop; taps beside the buttons pass through it.
  Rounded(pill, height / 2, Style::SURFACE_RAISED).SetRaycastTarget(false);

  const float offset = AUTO_PLAY_OFFSET;
  RoundButtonParts toggle = AutoPlayButton(root, "toggleButton", -offset, Style::ACCENT);
  const Vec2 icon{Style::AUTO_PLAY_ICON_SIZE, Style::AUTO_PLAY_ICON_SIZE};
  autoPlay.toggleButton = &toggle.button;
  autoPlay.runningIcon = ArtSprite(PAUSE_ART, icon);
  autoPlay.pausedIcon = ArtSprite(PLAY_ART, icon);
  // Starts on the same picture as runningIcon. Both state icons are made at this image's size, so
  // exchanging them keeps the picture sharp and in place.
  autoPlay.iconImage = &ArtImage(toggle.face, "icon", PAUSE_ART, icon, Style::ON_ACCENT);

  RoundButtonParts fastForward = AutoPlayButton(root, "fastForwardButton", offset, Style::SURFACE);
  // A slightly smaller disc over the button's own, which leaves a thin rim of the button's colour
  // around it.
  Disc(fastForward.face, "ring", Style::AUTO_PLAY_BUTTON_SIZE - AUTO_PLAY_RING, Style::SURFACE_RAISED);
  autoPlay.fastForwardButton = &fastForward.button;
  autoPlay.fastForwardActive =
      &ArtImage(fastForward.face, "fastForwardActive", FAST_FORWARD_ART, icon, Style::TEXT).GetNode();
  // The same picture in the same place as the active one, told apart only by its muted, fainter
  // colour.
  autoPlay.fastForwardDisabled = &ArtImage(fastForward.face, "fastForwardDisabled", FAST_FORWARD_ART, icon,
                                           Style::TEXT_MUTED.WithAlpha(DISABLED_TEXT_ALPHA))
                                      .GetNode();
  return autoPlay;
}

// Sets both group and button on every call; the caller passes them in as null and dereferences
// them afterwards.
Node& BuildContinue(Node& dock, CanvasGroup*& group, Button*& button) {
  Node& root = Docked(dock, "chapterEndContinueGroup", {Style::CONTINUE_BUTTON_WIDTH, Style::NEXT_BUTTON_HEIGHT});
  group = &root.Add<CanvasGroup>();
  HideGroup(*group);
  ShadowBehind(root, Style::NEXT_BUTTON_HEIGHT / 2);
  Node& face = root.AddChild("chapterEndContinueButton");
  face.Stretch();
  Rounded(face, Style::NEXT_BUTTON_HEIGHT / 2, Style::ACCENT);
  button = &TactileButton(face);
  Node& caption = face.AddChild("text");
  // No icon here, so the caption keeps only the plain inset at each end.
  caption.Stretch({CAPTION_INSET, CAPTION_INSET, 0, 0});
  Caption(caption, CONTINUE_TEXT, Style::ON_ACCENT);
  return root;
}

// A hand centred at x across the dock, at the height of the controls' middle, pointing left or right.
Node& BuildHand(Node& dock, std::string name, float x, bool pointsLeft) {
  const Vec2 size{Style::HINT_HAND_LENGTH, Style::HINT_HAND_BREADTH};
  Node& hand = dock.AddChild(std::move(name), false);
  hand.SetAnchors({0.5f, 0}, {0.5f, 0});
  hand.SetSizeDelta(size);
  hand.SetAnchoredPosition({x, Style::NEXT_BUTTON_HEIGHT / 2});
  const char* normal = pointsLeft ? HAND_POINTING_LEFT_ART : HAND_POINTING_RIGHT_ART;
  Image& art = ArtImage(hand, "art", normal, size, Color::White());
  TapByTurns(art, normal, pointsLeft ? HAND_POINTING_LEFT_PRESSED_ART : HAND_POINTING_RIGHT_PRESSED_ART, size);
  // Moves the picture inside the hand, not the hand, so the hand's own position stays where it was
  // placed. The picture goes from the middle towards the fingertip and back.
  TweenX(art.GetNode(), pointsLeft ? -HAND_BOB : HAND_BOB, HAND_BOB_SECONDS)
      .Ease(InOutSine)
      .Loops(-1, LoopType::Yoyo)
      .Unscaled();
  return hand;
}

}  // namespace

// The toggle is the left button of the pill, hence the negative offset. The dock is centred in its
// parent and the pill stands on the dock's bottom, so the dock's own height plays no part.
Vec2 AutoPlayToggleTop() { return {-AUTO_PLAY_OFFSET, Style::ADVANCE_DOCK_BOTTOM + AUTO_PLAY_HEIGHT}; }

float AdvanceControlsTop() { return Style::ADVANCE_DOCK_BOTTOM + Style::ADVANCE_DOCK_HEIGHT; }

AdvanceControls BuildAdvanceControls(Node& parent) {
  // Kept inactive so that no component wakes before its fields are filled in; SetActive at the end
  // wakes them together.
  Node& dock = parent.AddChild("AdvanceControls", false);
  dock.SetAnchors({0, 0}, {1, 0});
  dock.SetPivot({0.5f, 0});
  // The anchors span the parent's width, so a zero here means exactly that width.
  dock.SetSizeDelta({0, Style::ADVANCE_DOCK_HEIGHT});
  dock.SetAnchoredPosition({0, Style::ADVANCE_DOCK_BOTTOM});

  NextButton& next = BuildNextButton(dock);
  AutoPlayController& autoPlay = BuildAutoPlay(dock);
  CanvasGroup* continueGroup = nullptr;
  Button* continueButton = nullptr;
  BuildContinue(dock, continueGroup, continueButton);
  // From a control's edge to the hand's centre. With a hand 100 long and an overlap of 24 this is
  // 26, so beside a button whose edge is at 200 the hand is centred at 226 and its finger ends at
  // 176. The auto-play hand mirrors this at the pill's left edge, pointing right.
  const float reach = Style::HINT_HAND_LENGTH / 2 - HAND_OVERLAP;
  Node& handTutorial = BuildHand(dock, "handTutorial", Style::NEXT_BUTTON_WIDTH / 2 + reach, true);
  Node& handTutorialAutoPlay = BuildHand(dock, "handTutorialAutoPlay", -AutoPlayWidth() / 2 - reach, false);
  dock.SetActive(true);
  // These refer to parts of the dock's tree, so the result must not be used once the dock is gone.
  return {next, autoPlay, *continueGroup, *continueButton, handTutorial, handTutorialAutoPlay};
}

// Each pointer is taken from the control itself, not from the struct, so the struct may go after
// the call while the controls must outlive the player's use of them.
void WireAdvanceControls(ZB_EpisodePlayer& player, const AdvanceControls& controls) {
  player.nextButton = &controls.nextButton;
  player.autoPlayController = &controls.autoPlayController;
  player.chapterEndContinueGroup = &controls.chapterEndContinueGroup;
  player.chapterEndContinueButton = &controls.chapterEndContinueButton;
  player.handTutorial = &controls.handTutorial;
  player.handTutorialAutoPlay = &controls.handTutorialAutoPlay;
}

}  // namespace lorimend
