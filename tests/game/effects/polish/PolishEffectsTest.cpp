/*
 * Plays the small interface animations, which are button squash, start wobble, panel fade and
 * tutorial hands, on a real canvas with stepped time. Nodes are mostly built inactive, given their
 * component and settings, and then activated, so that the component wakes fully set up. Input goes
 * through PointerInput in window pixels and takes effect on a later frame step. The tests read
 * scale, position, sprite and alpha midway and after settling, since an animation that is cut
 * short must still leave the node at rest. Clicks are counted from the captured log.
 */
#include "engine/core/DependencyResolver.h"
#include "engine/motion/TweenManager.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/HitPadding.h"
#include "engine/ui/input/PointerInput.h"
#include "engine/ui/widgets/Button.h"
#include "game/audio/AudioClipContainer.h"
#include "game/audio/AudioManager.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/effects/polish/BtnStartEffect.h"
#include "game/effects/polish/HandCursor.h"
#include "game/effects/polish/HandSpriteLoop.h"
#include "game/effects/polish/HandTutorialAnimation.h"
#include "game/effects/polish/UIFadePanel.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/settings/ToggleButton.h"
#include "game/state/GameManager.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lorimend {
namespace {

constexpr float SIZE_TOLERANCE = 0.05f;
// Long enough for any of these animations to have ended.
constexpr double SETTLED_SECONDS = 1;

// A canvas in a scene of its own, with a game manager whose audio manager has no clips: a click shows in the log as
// its haptic cue.
class PolishEffectsTest : public ::testing::Test {
 protected:
  // The audio node stays inactive until its clip container is set, so the audio manager never
  // wakes without one. The game manager is then given that audio manager, and the last step lets
  // the scene start before a test adds to it.
  void SetUp() override {
    SceneManager::Get().Register("polish", [](Scene&) {});
    SceneManager::Get().LoadNow("polish");
    Node& root = SceneManager::Get().Active()->Root();
    Node& audioNode = root.AddChild("audio", false);
    auto& audio = audioNode.Add<AudioManager>();
    audio.audioClips = std::make_shared<AudioClipContainer>();
    audioNode.SetActive(true);
    root.AddChild("game").Add<GameManager>().audioManager = audio;
    canvas = &root.AddChild("canvas");
    canvas->Stretch();
    canvas->Add<Canvas>();
    frames.Step();
  }
  // Unloading takes the nodes and their components away, so the next test starts from a scene of
  // its own.
  void TearDown() override { SceneManager::Get().UnloadAll(); }

  // A 200 x 80 button drawn by an image on its own node, the effect not yet awake.
  Node& MakeButton(const std::string& name, Vec2 restScale = {1, 1}) {
    Node& node = canvas->AddChild(name, false);
    node.Place({0.5f, 0.5f}, {200, 80});
    node.SetScale(restScale);
    node.Add<Image>().SetSprite(Shapes::RoundedRect(20, 1));
    // The button's own transition is switched off, so a change of look can come only from the
    // effect under test.
    node.Add<Button>().SetTransition(Transition::None);
    return node;
  }
  // Window pixels from the top left, as the pointer input takes them.
  static Vec2 WindowPoint(const Node& node) {
    // World y counts from the bottom and window y from the top, so y is taken from the screen
    // height while x stays as it is.
    Vec2 world = node.WorldRect().Center();
    return {world.x, SceneManager::Get().ScreenSize().y - world.y};
  }
  // The hit rectangle's size on screen.
  static Vec2 HitSizeOnScreen(const Node& node) {
    // The hit rectangle is in the node's own units, so it is multiplied by the scale. Only the
    // node's scale is used, which suits buttons placed directly on the canvas.
    Rect hit = HitPadding::HitRect(node);
    return hit.Size() * node.Scale();
  }
  // Counts over the whole log of the running test, so a test with several presses has to compare
  // with the count taken before each.
  int Clicks() const {
    auto lines = log.Lines();
    return static_cast<int>(std::ranges::count_if(lines, [](const std::string& line) {
      return line.find("[Haptics] fired cue=RigidImpact") != std::string::npos;
    }));
  }

  testing::SteppedFrames frames;
  testing::LogCapture log;
  Node* canvas = nullptr;
};

TEST_F(PolishEffectsTest, AHeldButtonSquashesYetTakesTouchesOverItsRestAreaAndSettlesOnRelease) {
  Node& node = MakeButton("play");
  auto& effect = node.Add<BtnClickEffect>();
  node.SetActive(true);
  frames.Step();
  PointerInput::Press(WindowPoint(node));
  // Twice the press time lets the squash finish, so the figures below are those of the held pose
  // and not of a moment on the way.
  frames.StepSeconds(BtnClickEffect::PressDuration * 2);
  EXPECT_TRUE(effect.IsPressed());
  EXPECT_EQ(Clicks(), 1);
  // The held scale is 1.04 across and 0.86 up, so the 200 x 80 button is drawn at 208 x 68.8.
  Vec2 drawn = node.Size() * node.Scale();
  EXPECT_NEAR(drawn.x, 208, SIZE_TOLERANCE);
  EXPECT_NEAR(drawn.y, 68.8f, SIZE_TOLERANCE);
  // The padding makes up for the smaller of the two scales on both axes. 80 / 0.86 is 93.02, so
  // 6.51 is added above and below, and 200 / 0.86 is 232.56, so 16.28 is added on either side. On
  // screen the height is 80 again and the width is 232.56 x 1.04 = 241.9. Without it a finger near
  // the edge would fall off the button as it shrinks.
  const Insets& grown = node.Get<HitPadding>()->Padding();
  EXPECT_NEAR(grown.left, 16.28f, 0.01f);
  EXPECT_NEAR(grown.top, 6.51f, 0.01f);
  Vec2 reach = HitSizeOnScreen(node);
  EXPECT_NEAR(reach.x, 241.9f, 0.1f);
  EXPECT_GE(reach.y, 80 - SIZE_TOLERANCE);

  PointerInput::Release();
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_FALSE(effect.IsPressed());
  EXPECT_FALSE(effect.IsAnimating());
  EXPECT_EQ(node.Scale(), Vec2(1, 1));
  // Padding left behind after the release would keep the button taking touches outside its drawn
  // area.
  EXPECT_EQ(node.Get<HitPadding>()->Padding(), Insets{});
}

TEST_F(PolishEffectsTest, EveryWayOutOfAPressEndsAtTheRestPose) {
  // A rest scale other than 1 shows that the effect goes back to the scale it found and not to a
  // fixed one.
  const Vec2 rest{1.5f, 1.5f};
  struct Case {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so the node and the frames are
    // passed in.
    void (*interrupt)(Node&, testing::SteppedFrames&);
  };
  const Case cases[] = {
      {"a tap quicker than the squash",
       [](Node& node, testing::SteppedFrames& frames) {
         // Press and release arrive before a single frame of the squash has run, so the release
         // has to cope with a press animation that has hardly begun.
         PointerInput::Tap(WindowPoint(node));
         frames.Step();
       }},
      {"disabled while held",
       [](Node& node, testing::SteppedFrames& frames) {
         PointerInput::Press(WindowPoint(node));
         frames.Step(2);
         // The node is off and on again while the pointer is still down. The held state must be
         // dropped on disable, because the release comes only afterwards.
         node.SetActive(false);
         node.SetActive(true);
         PointerInput::Release();
       }},
      {"cancelled while held",
       [](Node& node, testing::SteppedFrames& frames) {
         PointerInput::Press(WindowPoint(node));
         frames.Step(2);
         // The cancel comes from outside with the pointer still down, so the later release must
         // not start from a half-squashed scale.
         node.Get<BtnClickEffect>()->CancelTransientScaleAnimation(false);
         PointerInput::Release();
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Node& node = MakeButton(test.name, rest);
    auto& effect = node.Add<BtnClickEffect>();
    node.SetActive(true);
    test.interrupt(node, frames);
    frames.StepSeconds(SETTLED_SECONDS);
    EXPECT_FALSE(effect.IsPressed());
    EXPECT_EQ(node.Scale(), rest);
    // HitRect is in unscaled units, so it equals the node's size exactly when no padding remains.
    EXPECT_EQ(HitPadding::HitRect(node).Size(), node.Size());
    // The buttons all sit at the middle of the canvas. The old one has to be gone before the next
    // case presses the same point.
    node.Destroy();
    frames.Step();
  }
}

TEST_F(PolishEffectsTest, OnlyAnInteractableButtonThatPlaysNoSoundOfItsOwnClicks) {
  struct Case {
    const char* name;
    bool interactable, toggle, useAudio;
    int clicks;
    bool squashes;
  };
  // The click and the squash are decided separately. A toggle or a silenced effect still squashes
  // but gives no click, while a button that is not interactable does neither.
  for (auto [name, interactable, toggle, useAudio, clicks, squashes] : {
           Case{"plain", true, false, true, 1, true},
           Case{"toggle", true, true, true, 0, true},
           Case{"silent", true, false, false, 0, true},
           Case{"not interactable", false, false, true, 0, false},
       }) {
    SCOPED_TRACE(name);
    int before = Clicks();
    Node& node = MakeButton(name);
    node.Get<Button>()->SetInteractable(interactable);
    // The mere presence of this component on the node stops the effect's click, with no setting on
    // the effect itself.
    if (toggle) node.Add<ToggleButton>();
    node.Add<BtnClickEffect>().useAudioEffect = useAudio;
    node.SetActive(true);
    frames.Step();
    PointerInput::Press(WindowPoint(node));
    frames.StepSeconds(BtnClickEffect::PressDuration * 2);
    EXPECT_EQ(Clicks() - before, clicks);
    // The held pose is wider than at rest but lower, so the squash is read from the height.
    EXPECT_EQ(node.Scale().y < 1, squashes);
    PointerInput::Release();
    frames.StepSeconds(SETTLED_SECONDS);
    node.Destroy();
    frames.Step();
  }
}

TEST_F(PolishEffectsTest, AButtonWhoseEffectClicksLeavesItsHapticToTheEffect) {
  // Neither node is ever activated, so the routing must be decided from the components and their
  // settings alone, without relying on a woken effect.
  Node& clicking = MakeButton("clicking");
  clicking.Add<BtnClickEffect>();
  Node& silent = MakeButton("silent");
  silent.Add<BtnClickEffect>().useAudioEffect = false;
  // The caller asks for Selection, but the log shows RigidImpact: the effect's own cue replaces
  // the one asked for. With the audio effect off, Selection goes out directly instead.
  ButtonHaptics::Play(HapticCue::Selection, clicking.Get<Button>());
  ButtonHaptics::Play(HapticCue::Selection, silent.Get<Button>());
  EXPECT_TRUE(log.Contains("[Haptics] routed-via BtnClickEffect source=polish/canvas/clicking cue=RigidImpact"));
  EXPECT_TRUE(log.Contains("[Haptics] direct source=polish/canvas/silent cue=Selection"));
}

TEST_F(PolishEffectsTest, AButtonDestroyedMidPopEndsCleanly) {
  Node& node = MakeButton("gone");
  node.Add<BtnClickEffect>();
  node.Add<BtnStartEffect>();
  node.SetActive(true);
  PointerInput::Tap(WindowPoint(node));
  // Three frames after the tap the node still carries two animating components. Their tweens must
  // end with it, or they would go on writing to a destroyed node.
  frames.Step(3);
  node.Destroy();
  frames.StepSeconds(SETTLED_SECONDS);
  // The count covers the tweens of the whole program, so a single one left by either effect would
  // show.
  EXPECT_EQ(RunningTweenCount(), 0);
}

TEST_F(PolishEffectsTest, TheStartButtonWobblesAfterEachEnableAndReturnsToItsRestScale) {
  const Vec2 rest{1.25f, 1.25f};
  Node& node = MakeButton("start", rest);
  auto& wobble = node.Add<BtnStartEffect>();
  for (int enable = 0; enable < 2; ++enable) {
    SCOPED_TRACE(enable);
    node.SetActive(true);
    // Half the delay is too early, and the full delay after it brings the total to one and a half,
    // so the wobble has surely started.
    frames.StepSeconds(BtnStartEffect::START_DELAY / 2);
    EXPECT_FALSE(wobble.HasPlayed());
    frames.StepSeconds(BtnStartEffect::START_DELAY);
    EXPECT_TRUE(wobble.IsWobbling());
    // The first steps squash around 1, whatever the rest scale.
    frames.StepSeconds(0.1);
    EXPECT_GT(node.Scale().x, 1.05f);
    // This check is the telling one: with a rest scale of 1.25, a height below 1 cannot come from
    // a squash taken relative to the rest scale.
    EXPECT_LT(node.Scale().y, 1);
    // The duration varies from run to run, so the wait covers the longest one, with
    // TIMING_VARIANCE added on top.
    frames.StepSeconds(BtnStartEffect::TOTAL_DURATION * (1 + BtnStartEffect::TIMING_VARIANCE));
    EXPECT_FALSE(wobble.IsWobbling());
    EXPECT_TRUE(wobble.HasPlayed());
    EXPECT_NEAR(node.Scale().x, rest.x, 1e-4f);
    EXPECT_NEAR(node.Scale().y, rest.y, 1e-4f);
    // Disabling clears the played mark, which is what lets the second round of the loop wobble
    // again.
    node.SetActive(false);
    EXPECT_FALSE(wobble.HasPlayed());
  }
  // The button is inactive here, so this enable finds it not interactable from the start and must
  // not begin a wobble.
  node.Get<Button>()->SetInteractable(false);
  node.SetActive(true);
  frames.StepSeconds(SETTLED_SECONDS);
  EXPECT_FALSE(wobble.HasPlayed());
}

TEST_F(PolishEffectsTest, AFadePanelComesInFromAboveItsFirstRestPlaceEachTime) {
  Node& panel = canvas->AddChild("panel", false);
  panel.Place({0.5f, 0.5f}, {600, 400}, {0, 120});
  auto& fade = panel.Add<UIFadePanel>();
  int shown = 0, closed = 0;
  fade.OnPanelShown.Connect(fade, [&] { ++shown; });
  fade.OnPanelClosed.Connect(fade, [&] { ++closed; });
  panel.SetActive(true);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The first round is shown by the activation alone. The panel stays active after closing, so
    // later rounds have to ask for it.
    if (round > 0) fade.ShowPanel();
    // A close ends SLIDE_OFFSET below the rest place. If the panel took its present position as
    // the rest place on each show, it would sink by that much every round, so the height of 120
    // from the first time has to be remembered.
    EXPECT_EQ(panel.AnchoredPosition(), Vec2(0, 120 + UIFadePanel::SLIDE_OFFSET));
    // The test adds no CanvasGroup of its own, so the group read here comes with the fade
    // component.
    EXPECT_EQ(panel.Get<CanvasGroup>()->Alpha(), 0);
    frames.StepSeconds(UIFadePanel::SLIDE_DURATION + 0.05);
    EXPECT_EQ(shown, round + 1);
    EXPECT_NEAR(panel.AnchoredPosition().y, 120, 1e-3f);
    EXPECT_FLOAT_EQ(panel.Get<CanvasGroup>()->Alpha(), 1);
    fade.ClosePanel();
    frames.StepSeconds(UIFadePanel::FADE_OUT_DURATION + 0.05);
    EXPECT_EQ(closed, round + 1);
    EXPECT_NEAR(panel.AnchoredPosition().y, 120 - UIFadePanel::SLIDE_OFFSET, 1e-3f);
    EXPECT_FLOAT_EQ(panel.Get<CanvasGroup>()->Alpha(), 0);
    // The component leaves the panel to whoever hears the close.
    EXPECT_TRUE(panel.ActiveSelf());
  }
}

TEST_F(PolishEffectsTest, TheTutorialHandBobsOnUnscaledTimeAndWaitsAtItsUpperHeight) {
  Node& hand = canvas->AddChild("hand", false);
  hand.Place({0.5f, 0}, {120, 120}, {40, 0});
  auto& bob = hand.Add<HandTutorialAnimation>();
  FrameTime::SetTimeScale(0);
  hand.SetActive(true);
  // Waking moves the hand to startY at once, while x keeps the 40 it was placed with, since only
  // the height is animated.
  EXPECT_EQ(hand.AnchoredPosition(), Vec2(40, bob.startY));
  // The time scale is zero, so any movement from here on comes from unscaled time.
  frames.StepSeconds(bob.duration / 2);
  float midway = hand.AnchoredPosition().y;
  EXPECT_GT(midway, bob.startY + 10);
  EXPECT_LT(midway, bob.endY - 10);
  frames.StepSeconds(bob.duration / 2);
  // Frames do not land exactly on the end of the move, hence the margin of two units. One more
  // duration brings the hand back down.
  EXPECT_NEAR(hand.AnchoredPosition().y, bob.endY, 2);
  frames.StepSeconds(bob.duration);
  EXPECT_NEAR(hand.AnchoredPosition().y, bob.startY, 2);
  FrameTime::SetTimeScale(1);
  hand.SetActive(false);
  EXPECT_FALSE(bob.IsAnimating());
  // The hand was somewhere in its cycle, and disabling puts it back at the lower height, so the
  // next enable does not start from a stray place.
  EXPECT_EQ(hand.AnchoredPosition(), Vec2(40, bob.startY));
}

TEST_F(PolishEffectsTest, TheHandTapsByTurnsAndKeepsItsLastPictureWhenStopped) {
  Node& hand = canvas->AddChild("hand", false);
  auto& image = hand.Add<Image>();
  auto& loop = hand.Add<HandSpriteLoop>();
  loop.handImage = image;
  loop.normalHandSprite = Shapes::RoundedRect(4, 1);
  loop.pressedHandSprite = Shapes::RoundedRect(8, 1);
  hand.SetActive(true);
  EXPECT_EQ(image.GetSprite(), loop.normalHandSprite);
  // The extra hundredth puts each later look just after a change of picture, never on the boundary
  // itself.
  frames.StepSeconds(loop.interval + 0.01);
  EXPECT_EQ(image.GetSprite(), loop.pressedHandSprite);
  frames.StepSeconds(loop.interval);
  EXPECT_EQ(image.GetSprite(), loop.normalHandSprite);
  frames.StepSeconds(loop.interval);
  // Stopped at the third change, with the pressed hand showing. The normal picture must not be put
  // back on disable.
  hand.SetActive(false);
  EXPECT_FALSE(loop.IsLooping());
  EXPECT_EQ(image.GetSprite(), loop.pressedHandSprite);

  Node& missing = canvas->AddChild("missing", false);
  auto& without = missing.Add<HandSpriteLoop>();
  without.handImage = missing.Add<Image>();
  // The pressed picture is left unset. With only one of the two there is nothing to alternate, so
  // the loop must not start.
  without.normalHandSprite = loop.normalHandSprite;
  missing.SetActive(true);
  frames.Step();
  EXPECT_FALSE(without.IsLooping());
}

TEST_F(PolishEffectsTest, TheHandCursorFollowsThePointerAndClosesWhileHeld) {
  Node& icon = canvas->AddChild("cursor");
  icon.Place({0.5f, 0.5f}, {90, 90});
  auto& image = icon.Add<Image>();
  // The driver sits on another node than the icon and is active when added, so its fields are set
  // after it and have to be picked up by the first frame.
  auto& cursor = canvas->AddChild("cursorDriver").Add<HandCursor>();
  cursor.HandImgIcon = image;
  cursor.normalHandSprite = Shapes::RoundedRect(4, 1);
  cursor.pressedHandSprite = Shapes::RoundedRect(8, 1);
  cursor.handOffset = {10, -20};
  frames.Step();
  // The icon lies under the pointer all the time. If it took raycasts it would catch the touches
  // meant for what is below it.
  EXPECT_FALSE(image.RaycastTarget());
  EXPECT_EQ(image.GetSprite(), cursor.normalHandSprite);

  Vec2 screen = SceneManager::Get().ScreenSize();
  Vec2 centre{screen.x / 2, screen.y / 2};
  PointerInput::Press(centre + Vec2{100, 0});
  frames.Step();
  EXPECT_TRUE(cursor.IsMousePressed());
  EXPECT_EQ(image.GetSprite(), cursor.pressedHandSprite);
  // The window point is turned to world by flipping y, then to the canvas's own units, and the
  // offset is added last in those units. The result can be compared with the anchored position
  // because the icon is anchored at the middle.
  Vec2 expected = Apply(canvas->WorldToLocal(), Vec2{centre.x + 100, screen.y - centre.y}) + cursor.handOffset;
  EXPECT_NEAR(icon.AnchoredPosition().x, expected.x, 0.01f);
  EXPECT_NEAR(icon.AnchoredPosition().y, expected.y, 0.01f);
  PointerInput::Release();
  frames.Step();
  EXPECT_FALSE(cursor.IsMousePressed());
  EXPECT_EQ(image.GetSprite(), cursor.normalHandSprite);
}

}  // namespace
}  // namespace lorimend
