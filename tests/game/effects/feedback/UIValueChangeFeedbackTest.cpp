/*
 * Checks what a stat display does when its value changes: a floating label at once, emoji flying
 * to it, and an impact that waits for them. PlayChange and PlayChangeFrom run the whole sequence;
 * PlayChangeWithoutEmojiStreams leaves out the emoji, so label, pop and flash can be tested alone.
 * Several tests send a second change, a button press or a destroy into a running animation,
 * because the scale, the flash colour and the stat highlight are shared by whatever plays next.
 */
#include "game/effects/feedback/UIValueChangeFeedback.h"

#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/effects/emotion/EmotionFXManager.h"
#include "game/effects/feedback/FeedbackScene.h"
#include "game/effects/polish/BtnClickEffect.h"
#include "game/playback/EpisodeScriptRegistry.h"
#include "game/stats/ZB_VariableDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorimend {
namespace {

// These repeat the spawner's defaults. One emoji takes at most 1.8 + 0.24 = 2.04 s, and each
// further one adds 0.14 s.
constexpr float TRAVEL = 1.8f;
constexpr float TRAVEL_JITTER = 0.24f;
constexpr float INTERVAL = 0.14f;

class UIValueChangeFeedbackTest : public testing::FeedbackScene {
 protected:
  // Plays the change and answers the label it shows.
  std::string LabelOf(UIValueChangeFeedback& feedback, float delta) {
    // Labels from earlier calls may still be showing, so a new one is proved by the count growing
    // by exactly one. Any other outcome gives a text that no case expects and keeps back() off an
    // empty list.
    size_t before = Labels().size();
    feedback.PlayChangeWithoutEmojiStreams(delta);
    auto labels = Labels();
    if (labels.size() != before + 1) return "(none)";
    return labels.back()->GetLabel()->Text();
  }
};

TEST_F(UIValueChangeFeedbackTest, EstimatesWhenTheLastEmojiLands) {
  auto& feedback = Display();
  struct Case {
    float magnitude;
    float expected;
  };
  // The delay is travel plus jitter plus one interval for each emoji after the first. 2.5 rounds
  // to the even 2 and gives 1.8 + 0.24 + 0.14 = 2.18 s; 3.5 rounds to 4, is capped at 3 and gives
  // 2.32 s, the same as 40.
  for (auto [magnitude, expected] : {Case{0.4f, TRAVEL + TRAVEL_JITTER},
                                     {1.5f, TRAVEL + TRAVEL_JITTER + INTERVAL},
                                     {2.5f, TRAVEL + TRAVEL_JITTER + INTERVAL},
                                     {3.5f, TRAVEL + TRAVEL_JITTER + 2 * INTERVAL},
                                     {40, TRAVEL + TRAVEL_JITTER + 2 * INTERVAL},
                                     {0, 0},
                                     {-2, 0}}) {
    EXPECT_FLOAT_EQ(feedback.EstimateEmojiStreamCompletionDelay(magnitude, true), expected) << magnitude;
  }
  // Never below 0.05 s.
  spawner->travelDuration = 0.01f;
  spawner->travelDurationJitter = 0;
  EXPECT_FLOAT_EQ(feedback.EstimateEmojiStreamCompletionDelay(1, true), 0.05f);
  // Nothing would fly: streams off, or no sprite for the sign.
  feedback.useEmojiStreams = false;
  EXPECT_EQ(feedback.EstimateEmojiStreamCompletionDelay(1, true), 0);
  feedback.useEmojiStreams = true;
  spawner->sadSprite = nullptr;
  spawner->happySprite = nullptr;
  EXPECT_EQ(feedback.EstimateEmojiStreamCompletionDelay(1, false), 0);
}

TEST_F(UIValueChangeFeedbackTest, AnApproximatelyZeroChangePlaysNothing) {
  auto& feedback = Display();
  Node& root = feedback.GetNode();
  // The smallest positive float is not equal to zero, so a plain comparison with 0 would let it
  // through.
  for (float delta : {0.f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min()}) {
    feedback.PlayChange(delta);
    frames.Step(3);
    EXPECT_TRUE(Labels().empty()) << delta;
    EXPECT_TRUE(Flying().empty()) << delta;
    EXPECT_EQ(root.Scale(), Vec2(1, 1)) << delta;
  }
  feedback.PlayChange(1e-3f);
  EXPECT_EQ(Labels().size(), 1u);
}

TEST_F(UIValueChangeFeedbackTest, TheLabelShowsSignAndAmount) {
  auto& feedback = Display();
  struct Case {
    float delta;
    const char* text;
  };
  // Halves round to even, so 12.5 shows 12 and 13.5 shows 14, while 0.4 keeps its decimal instead
  // of showing as zero.
  for (auto [delta, text] : {Case{3, "+3"}, {0.4f, "+0.4"}, {12.5f, "+12"}, {13.5f, "+14"}, {10, "+10"}, {-4, "-4"}}) {
    EXPECT_EQ(LabelOf(feedback, delta), text) << delta;
  }
  feedback.negativePrefix = "minus ";
  EXPECT_EQ(LabelOf(feedback, -4), "-4");
}

TEST_F(UIValueChangeFeedbackTest, AGainWithoutStreamsPopsAtOnceAndItsLabelRisesAndGoesBackToThePool) {
  auto& feedback = Display();
  feedback.PlayChangeWithoutEmojiStreams(3);
  EXPECT_TRUE(Flying().empty());
  UIValueFeedbackPoolItem* label = Labels().at(0);
  constexpr int POP_FRAMES = 6;
  frames.Step(POP_FRAMES);
  EXPECT_GT(feedback.GetNode().Scale().y, 1.1f);
  float peakScale = label->GetNode().Scale().x;
  float highest = 0;
  double seconds = POP_FRAMES * testing::SteppedFrames::FRAME_SECONDS;
  // The 5 s limit ends the loop if a label never finishes, so the checks below fail instead of the
  // test hanging.
  while (label->IsAnimating() && seconds < 5) {
    frames.Step();
    seconds += testing::SteppedFrames::FRAME_SECONDS;
    peakScale = std::max(peakScale, label->GetNode().Scale().x);
    highest = std::max(highest, label->GetNode().AnchoredPosition().y);
  }
  // Intensity 0.96: a rise of about 157 over about 1.18 x 2.27 s, a peak of about 1.31.
  EXPECT_NEAR(highest, 157, 1);
  EXPECT_NEAR(seconds, 1.18 * 2.273, 0.05);
  // OutBack overshoots the peak a little on its way.
  EXPECT_GT(peakScale, 1.3f);
  EXPECT_LT(peakScale, 1.37f);
  EXPECT_FALSE(label->GetNode().ActiveSelf());
  EXPECT_EQ(feedback.GetNode().Scale(), Vec2(1, 1));
  EXPECT_EQ(feedback.GetNode().Rotation(), 0);
}

TEST_F(UIValueChangeFeedbackTest, EmojiFlyFromTheSourceAndTheImpactWaitsForThem) {
  auto& feedback = Display();
  Node& source = canvas->AddChild("choice");
  source.Place({0.5f, 0.2f}, {300, 100});
  struct Case {
    float delta;
    size_t images;
  };
  for (auto [delta, images] : {Case{0.4f, 1}, {2.5f, 2}, {3.5f, 3}}) {
    feedback.PlayChangeFrom(delta, source);
    // 0.35 s covers launches at 0, 0.14 and 0.28 s but comes before the first arrival: even the
    // shortest flight, 1.8 - 0.24 = 1.56 s, arrives at 80 percent of its time, about 1.25 s.
    frames.StepSeconds(INTERVAL * 2.5);
    EXPECT_EQ(Flying().size(), images) << delta;
    EXPECT_EQ(feedback.GetNode().Scale(), Vec2(1, 1)) << "the impact waits for the first arrival";
    // The clock reaches 0.35 + 2.04 = 2.39 s, past the last possible landing at 2.32 s. The second
    // after that lets the impact finish before the next case.
    frames.StepSeconds(TRAVEL + TRAVEL_JITTER);
    EXPECT_TRUE(Flying().empty());
    frames.StepSeconds(1);
  }
  // The source served that one call only; the suppression of a call without streams too.
  feedback.PlayChangeWithoutEmojiStreams(1);
  EXPECT_GT(feedback.EstimateEmojiStreamCompletionDelay(1, true), 0);
  feedback.PlayChange(1);
  ASSERT_EQ(Flying().size(), 1u);
  Vec2 start = Flying()[0]->GetNode().WorldRect().Center();
  // 60 is more than half the choice's height of 100, so the start lies outside its rectangle.
  EXPECT_GT(std::abs(start.y - source.WorldRect().Center().y), 60) << "no longer from the choice";
}

TEST_F(UIValueChangeFeedbackTest, QuickGainsRestartFromTheRestPoseAndNeverCompound) {
  auto& feedback = Display();
  Node& root = feedback.GetNode();
  float onePop = 1;
  feedback.PlayChangeWithoutEmojiStreams(2);
  for (int frame = 0; frame < 60; ++frame) {
    frames.Step();
    onePop = std::max(onePop, root.Scale().y);
  }
  float twoPops = 1;
  feedback.PlayChangeWithoutEmojiStreams(2);
  frames.Step(8);
  // This lands in the middle of the first pop. If it took the current scale as its rest pose, the
  // peak would exceed onePop and the display would not return to 1.
  feedback.PlayChangeWithoutEmojiStreams(2);
  for (int frame = 0; frame < 60; ++frame) {
    frames.Step();
    twoPops = std::max(twoPops, root.Scale().y);
  }
  EXPECT_NEAR(twoPops, onePop, 1e-3f);
  EXPECT_EQ(root.Scale(), Vec2(1, 1));
}

TEST_F(UIValueChangeFeedbackTest, AValuePillFlashesAndReturnsToItsExactColour) {
  Node& node = canvas->AddChild("stat", false);
  auto& widget = node.Add<ZB_VariableDisplay>();
  widget.variableName = "POWER";
  auto& pill = node.AddChild("pill").Add<Image>();
  const Color rest{0.2f, 0.1f, 0.3f, 0.9f};
  pill.SetColor(rest);
  widget.statValuePillBg = pill;
  auto& feedback = node.Add<UIValueChangeFeedback>();
  node.SetActive(true);
  Image* overlay = node.FindChildPath(UIValueChangeFeedback::FX_ROOT_NAME)->Get<Image>();

  bool flashed = false;
  feedback.PlayChangeWithoutEmojiStreams(2);
  frames.Step(3);
  // The loss interrupts the gain's flash. Taking the pill's current colour as the one to return to
  // would leave it tinted, so the rest colour must come from before the first flash.
  feedback.PlayChangeWithoutEmojiStreams(-2);
  for (int frame = 0; frame < 60; ++frame) {
    frames.Step();
    flashed = flashed || pill.GetColor().r != rest.r;
    // With a pill to flash, the overlay stays transparent.
    EXPECT_EQ(overlay->GetColor().a, 0);
  }
  EXPECT_TRUE(flashed);
  EXPECT_EQ(pill.GetColor().r, rest.r);
  EXPECT_EQ(pill.GetColor().g, rest.g);
  EXPECT_EQ(pill.GetColor().b, rest.b);
  EXPECT_EQ(pill.GetColor().a, rest.a);
}

TEST_F(UIValueChangeFeedbackTest, TheHighlightEndsAtTheLatestLandingEvenWhenItsDisplayIsGone) {
  Node& registryNode = canvas->AddChild("REGISTRY");
  auto& registry = registryNode.Add<EpisodeScriptRegistry>();
  // The highlight is reached through the registry instance and its emotionFXManager, so both are
  // set before a change plays.
  EpisodeScriptRegistry::SetInstance(&registry);
  auto& manager = registryNode.Add<EmotionFXManager>();
  Node& highlight = canvas->AddChild("statHighlight");
  highlight.SetActive(false);
  manager.statPanelHighlight = highlight;
  registry.emotionFXManager = manager;

  auto& first = Display("first");
  auto& second = Display("second");
  first.PlayChange(3);
  frames.StepSeconds(0.5);
  // The first change would end at 2.32 s. This one starts at 0.5 s with one emoji and ends at 0.5
  // + 2.04 = 2.54 s, so the deadline is now the second display's.
  second.PlayChange(1);
  EXPECT_TRUE(highlight.ActiveSelf());
  // The display that lit it goes away while its emoji fly.
  first.GetNode().Destroy();
  frames.Step();
  double latest = UIValueChangeFeedback::GlobalStatHighlightActiveUntil();
  // Stops short of the deadline, so after each step inside the loop the highlight must still be
  // lit.
  while (FrameTime::UnscaledTime() + testing::SteppedFrames::FRAME_SECONDS < latest) {
    frames.Step();
    ASSERT_TRUE(highlight.ActiveSelf()) << FrameTime::UnscaledTime();
  }
  frames.Step(2);
  EXPECT_FALSE(highlight.ActiveSelf());

  // And when the only display goes away, the deadline still ends it.
  auto& third = Display("third");
  third.PlayChange(1);
  EXPECT_TRUE(highlight.ActiveSelf());
  third.GetNode().Destroy();
  frames.StepSeconds(TRAVEL + TRAVEL_JITTER + 0.1);
  EXPECT_FALSE(highlight.ActiveSelf());
}

TEST_F(UIValueChangeFeedbackTest, DestroyingTheDisplayMidFlightLeavesThePoolWhole) {
  auto& feedback = Display();
  feedback.PlayChange(3);
  frames.StepSeconds(INTERVAL * 2.5);
  EXPECT_EQ(Flying().size(), 3u);
  // The images live under the canvas and not under the display, so they fly on without it. Their
  // arrivals have no display left to play on, yet the images must still reach the pool.
  feedback.GetNode().Destroy();
  frames.StepSeconds(TRAVEL + TRAVEL_JITTER + 0.2);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(Pooled(), 3u);
}

TEST_F(UIValueChangeFeedbackTest, EachOverlayFlashReplacesThePreviousOne) {
  auto& feedback = Display();
  Image* overlay = feedback.GetNode().FindChildPath(UIValueChangeFeedback::FX_ROOT_NAME)->Get<Image>();
  // A loss flash is the shorter one: once it is over nothing may still be writing the overlay.
  feedback.PlayChangeWithoutEmojiStreams(2);
  feedback.PlayChangeWithoutEmojiStreams(-2);
  // At 0.3 s the loss flash still shows; at 0.38 s it is over. A gain flash left running would
  // still write an alpha above zero in the six frames after that.
  frames.StepSeconds(0.3);
  EXPECT_GT(overlay->GetColor().a, 0);
  EXPECT_EQ(overlay->GetColor().r, feedback.negativeFlashColor.r);
  frames.StepSeconds(0.08);
  for (int frame = 0; frame < 6; ++frame) {
    frames.Step();
    EXPECT_EQ(overlay->GetColor().a, 0) << frame;
  }
}

TEST_F(UIValueChangeFeedbackTest, TheImpactAndACounterPressShareTheScale) {
  Node& node = canvas->AddChild("counter", false);
  node.Place({0.5f, 0.9f}, {200, 80});
  node.Add<Button>();
  auto& click = node.Add<BtnClickEffect>();
  click.useAudioEffect = false;
  auto& feedback = node.Add<UIValueChangeFeedback>();
  node.SetActive(true);
  frames.Step();
  const Vec2 pressed{BtnClickEffect::PressScaleX, BtnClickEffect::PressScaleY};

  // A press that begins during the impact is still held when it ends: the counter stays pressed.
  feedback.PlayChangeWithoutEmojiStreams(2);
  frames.Step(5);
  click.OnPointerDown({});
  // One second outlasts the impact, whose end must not write the rest scale over a press that is
  // still held.
  frames.StepSeconds(1);
  EXPECT_EQ(node.Scale(), pressed);
  click.OnPointerUp({});
  frames.StepSeconds(0.5);
  EXPECT_EQ(node.Scale(), Vec2(1, 1));

  // A release still popping gives way to the impact, which then ends at rest.
  click.OnPointerDown({});
  frames.Step(3);
  click.OnPointerUp({});
  frames.Step();
  // Were the release already over, the check after the impact would pass without proving that the
  // impact stopped it.
  ASSERT_TRUE(click.IsAnimating());
  feedback.PlayChangeWithoutEmojiStreams(-2);
  EXPECT_FALSE(click.IsAnimating());
  frames.StepSeconds(1);
  EXPECT_EQ(node.Scale(), Vec2(1, 1));
}

TEST_F(UIValueChangeFeedbackTest, WithNowhereToFlyTheEstimateIsZeroAndTheImpactPlaysAtOnce) {
  auto& loose = SceneManager::Get().Active()->Root().AddChild("loose").Add<ReactionImageSpawner>();
  loose.happySprite = spawner->happySprite;
  auto& feedback = Display();
  feedback.emojiSpawner = loose;
  // The loose spawner sits outside the canvas, so with that canvas disabled it has no parent for
  // its images. Its happy sprite is then not enough: the estimate is 0 and the impact does not
  // wait.
  canvas->Get<Canvas>()->SetEnabled(false);
  EXPECT_EQ(feedback.EstimateEmojiStreamCompletionDelay(2, true), 0);
  feedback.PlayChange(2);
  frames.Step(3);
  EXPECT_GT(feedback.GetNode().Scale().y, 1) << "no emoji to wait for";
}

TEST_F(UIValueChangeFeedbackTest, TheStreamCountIsOneToTheLimitForAnyMagnitude) {
  auto& feedback = Display();
  constexpr float INF = std::numeric_limits<float>::infinity();
  struct Case {
    float magnitude;
    int32_t count;
  };
  // Magnitudes round to even and are held to 1 to 3. 3e9 is beyond int32_t, and infinity and NaN
  // have no integer value, so the limits must apply before a conversion, which C++ leaves
  // undefined for such values.
  for (auto [magnitude, count] : {Case{0.2f, 1},
                                  {1.5f, 2},
                                  {2.5f, 2},
                                  {3, 3},
                                  {7, 3},
                                  {3e9f, 3},
                                  {INF, 3},
                                  {-INF, 1},
                                  {std::numeric_limits<float>::quiet_NaN(), 1}}) {
    EXPECT_EQ(feedback.EmojiStreamCount(magnitude), count) << magnitude;
  }
  // With a limit of zero the lower bound of one wins.
  feedback.maxEmojiStreamsPerFeedback = 0;
  EXPECT_EQ(feedback.EmojiStreamCount(5), 1);
}

TEST_F(UIValueChangeFeedbackTest, AStatWidgetsEmojiIsItsIconElseItsStatsElseAFallback) {
  struct Case {
    const char* variable;
    float delta;
    bool icon;
    bool statSprites;
    bool fallbacks;
    const char* flies;
  };
  // The widget's own icon wins, then the sprite for its variable, whose name matches in any letter
  // case. Next comes the feedback's fallback for the sign, and last the spawner's sprites: love
  // for HEAT, otherwise happy for a gain and sad for a loss. CHARM has no sprite of its own, so
  // with statSprites alone it ends at happy.
  for (auto [variable, delta, icon, statSprites, fallbacks, flies] : {
           Case{"heat", 1, true, true, true, "widget icon"},
           {"heat", 1, false, true, true, "heat emoji"},
           {"Power", -1, false, true, true, "power emoji"},
           {"HEAT", 1, false, false, false, "love"},
           {"POWER", 1, false, false, false, "happy"},
           {"IMAGE", -1, false, false, false, "sad"},
           {"IMAGE", -1, false, false, true, "fallback-"},
           {"CHARM", 1, false, true, true, "fallback+"},
           {"CHARM", 1, false, true, false, "happy"},
       }) {
    Node& node = canvas->AddChild("stat", false);
    node.Place({0.5f, 0.9f}, {200, 80});
    auto& widget = node.Add<ZB_VariableDisplay>();
    widget.variableName = variable;
    if (icon) {
      widget.iconImage = node.AddChild("icon").Add<Image>();
      widget.iconImage->SetSprite(testing::TestSprite("widget icon"));
    }
    auto& feedback = node.Add<UIValueChangeFeedback>();
    if (statSprites) {
      feedback.powerEmojiSprite = testing::TestSprite("power emoji");
      feedback.heatEmojiSprite = testing::TestSprite("heat emoji");
      feedback.imageEmojiSprite = testing::TestSprite("image emoji");
    }
    if (fallbacks) {
      feedback.fallbackPositiveEmojiSprite = testing::TestSprite("fallback+");
      feedback.fallbackNegativeEmojiSprite = testing::TestSprite("fallback-");
    }
    // Waking comes last, once the icon and sprites are in place.
    node.SetActive(true);
    feedback.PlayChange(delta);
    auto flying = Flying();
    ASSERT_EQ(flying.size(), 1u) << variable;
    EXPECT_EQ(flying[0]->GetNode().Get<Image>()->GetSprite()->Name(), flies) << variable << " " << delta;
    // This row's emoji must have landed before the next row expects exactly one in the air.
    frames.StepSeconds(TRAVEL + TRAVEL_JITTER + 0.1);
    node.Destroy();
    frames.Step();
  }
}

}  // namespace
}  // namespace lorimend
