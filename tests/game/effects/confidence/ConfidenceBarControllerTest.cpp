/*
 * Steps a confidence bar through simulated frames and checks where its ticker lands, what reaches
 * the store, and when the swell, the updating marker and the edge glow come and go. The fixture
 * hangs one glow on the same canvas as the bars, and no test links the two by hand. Time passes
 * only when a test steps frames, so each wait adds to those before it. Most tests first snap a bar
 * to a known value, then change it and look at moments just before, during and after the move.
 */
#include "game/effects/confidence/ConfidenceBarController.h"

#include "engine/render/Image.h"
#include "game/effects/confidence/ConfidenceScene.h"
#include "game/effects/confidence/ConfidenceScreenFeedback.h"
#include "game/state/SaveFixture.h"
#include "testing/OffscreenRenderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace lorimend::testing {
namespace {

constexpr std::string_view KEY = ConfidenceBarController::DEFAULT_STORAGE_KEY;
// With the defaults the move waits 1 s, takes 0.3 s, and the widget settles 0.8 s after it.
constexpr double BEFORE_MOVE = 0.9;
// 1 s of waiting and 0.3 s of moving, with 0.1 s to spare.
constexpr double MOVE_DONE = 1.4;
// 1 + 0.3 + 0.8 = 2.1 s, again with 0.1 s to spare.
constexpr double SETTLED = 2.2;
constexpr double GLOW_FADE = 0.5;
constexpr int RENDER_SIDE = 64;

class ConfidenceBarControllerTest : public SaveFixture {
 protected:
  // The base set-up runs first because the canvas is hung from the active scene's root.
  void SetUp() override {
    SaveFixture::SetUp();
    canvas = &ScreenCanvas(SceneManager::Get().Active()->Root());
    glow = &canvas->AddChild("glow").Add<ConfidenceScreenFeedback>();
  }

  // The frame stepped here is the bar's first, in which it takes up the stored value, so whatever
  // a test sets afterwards is a later change. A test that has to act before that frame calls
  // TestBar itself.
  ConfidenceBarController& Bar(const std::string& name = "bar") {
    ConfidenceBarController& bar = TestBar(*canvas, name);
    bar.GetNode().SetActive(true);
    frames.Step();
    return bar;
  }

  // What the edge glow shows: "rise", "fall", or "" once it has faded out.
  std::string Glow() const {
    const Image* image = glow->overlayImage.Get();
    if (!image || !image->GetNode().ActiveSelf()) return "";
    // Direction is read from the colour alone: more green than red is a rise, anything else a
    // fall.
    return image->GetColor().g > image->GetColor().r ? "rise" : "fall";
  }

  OffscreenRenderer device{RENDER_SIDE, RENDER_SIDE};
  Node* canvas = nullptr;
  ConfidenceScreenFeedback* glow = nullptr;
};

TEST_F(ConfidenceBarControllerTest, ValuesSitOnThePointsAndBetweenThemClampedAndStored) {
  ConfidenceBarController& bar = Bar();
  struct Case {
    float value, x, stored;
  };
  // The ticker's x is value * 2 - 100, so 25 gives -50. Values outside 0 to 100 are clamped before
  // they are kept: 130 reads back as 100 from the field and from the store.
  for (auto [value, x, stored] :
       {Case{0, -100, 0}, {25, -50, 25}, {50, 0, 50}, {75, 50, 75}, {100, 100, 100}, {-5, -100, 0}, {130, 100, 100}}) {
    bar.SetFillProgress(value, false);
    EXPECT_FLOAT_EQ(TickerX(bar), x) << value;
    EXPECT_FLOAT_EQ(bar.fillProgress, stored) << value;
    EXPECT_FLOAT_EQ(store->GetFloat(KEY, -1), stored) << value;
  }
  // What is stored is what the next bar starts from.
  ConfidenceBarController& next = Bar("next");
  EXPECT_FLOAT_EQ(TickerX(next), 100);
}

TEST_F(ConfidenceBarControllerTest, AValueNotToBeKeptMovesTheTickerAndLeavesTheStoreAlone) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(80, true, false);
  frames.StepSeconds(MOVE_DONE);
  EXPECT_FLOAT_EQ(TickerX(bar), 60);
  // This also covers the frame stepped in Bar(): starting up with an empty store must not write a
  // default into it.
  EXPECT_FALSE(store->Has(KEY));
}

// The tracker hands its value over, without persisting, before the bar's first frame: the bar's own entry, never
// written, must not replace it.
TEST_F(ConfidenceBarControllerTest, AValueSetBeforeTheFirstFrameWinsOverTheStoredCopy) {
  struct Case {
    bool callerSets;
    float expected;
  };
  // Both cases find 30 in the store. The driven bar must end on 70, x = 40, and the undriven one
  // on the stored 30, x = -40.
  for (auto [callerSets, expected] : {Case{true, 70}, {false, 30}}) {
    store->SetFloat(KEY, 30);
    ConfidenceBarController& bar = TestBar(*canvas, callerSets ? "driven" : "undriven");
    bar.GetNode().SetActive(true);
    if (callerSets) {
      bar.SetStorageKey(KEY, false);
      bar.SetFillProgress(70, false, false);
    }
    frames.Step(2);
    EXPECT_FLOAT_EQ(bar.fillProgress, expected) << callerSets;
    EXPECT_FLOAT_EQ(TickerX(bar), expected * 2 - 100) << callerSets;
  }
}

TEST_F(ConfidenceBarControllerTest, ABlankKeyKeepsNothingAndReadsTheDefault) {
  ConfidenceBarController& bar = Bar();
  bar.SetStorageKey(" \t", true);
  EXPECT_EQ(bar.storageKey, KEY);
  // The setter turns a blank key into the default one, but a blank written straight into the field
  // stays. Saving is then skipped, not redirected to the default key, and loading gives
  // defaultSavedValue.
  bar.storageKey = "  ";
  bar.defaultSavedValue = 35;
  bar.SetFillProgress(90, false);
  EXPECT_FALSE(store->Has(KEY));
  EXPECT_FLOAT_EQ(bar.LoadSavedProgress(), 35);
}

TEST_F(ConfidenceBarControllerTest, AChangeWaitsThenSwellsMovesAndGlowsInItsDirection) {
  struct Case {
    float to;
    const char* glow;
  };
  for (auto [to, expected] : {Case{90, "rise"}, {10, "fall"}}) {
    ConfidenceBarController& bar = Bar(expected);
    bar.SetFillProgress(50, false);
    bar.SetFillProgress(to);
    frames.StepSeconds(BEFORE_MOVE);
    EXPECT_FLOAT_EQ(TickerX(bar), 0) << to;
    EXPECT_TRUE(bar.sliderValueUpdating->ActiveSelf()) << to;
    EXPECT_EQ(Glow(), "") << to;
    // Steps 0.2 s, to 1.1 s after the change: 0.1 s into the move, while the glow and the swell
    // both show.
    frames.StepSeconds(MOVE_DONE - BEFORE_MOVE - 0.3);
    EXPECT_EQ(Glow(), expected) << to;
    EXPECT_GT(bar.GetNode().Scale().x, 1) << to;
    frames.StepSeconds(0.3);
    EXPECT_FLOAT_EQ(TickerX(bar), to * 2 - 100) << to;
    frames.StepSeconds(SETTLED - MOVE_DONE);
    EXPECT_EQ(Glow(), "") << to;
    EXPECT_FALSE(glow->IsPulsing()) << to;
    EXPECT_FLOAT_EQ(bar.GetNode().Scale().x, 1) << to;
    EXPECT_FALSE(bar.sliderValueUpdating->ActiveSelf()) << to;
    bar.GetNode().Destroy();
  }
}

TEST_F(ConfidenceBarControllerTest, AnAnimatedChangeToWhereTheTickerStandsIsImmediate) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  bar.SetFillProgress(50, true);
  EXPECT_FALSE(bar.IsFeedbackPending());
  EXPECT_FALSE(bar.sliderValueUpdating->ActiveSelf());
  frames.StepSeconds(MOVE_DONE);
  EXPECT_EQ(Glow(), "");
  EXPECT_FLOAT_EQ(bar.GetNode().Scale().x, 1);
}

TEST_F(ConfidenceBarControllerTest, BarsMovingTogetherStartOneGlowBetweenThem) {
  ConfidenceBarController& first = Bar("first");
  ConfidenceBarController& second = Bar("second");
  int claims = 0;
  // The signal is static and the lambda refers to a local counter, so the connection must not
  // outlive this test.
  ScopedConnection watch = ConfidenceBarController::OnMoveFeedback.Connect([&claims](bool) { ++claims; });
  first.SetFillProgress(80);
  second.SetFillProgress(20);
  frames.StepSeconds(MOVE_DONE);
  EXPECT_EQ(claims, 1);
  // The one claim is the first bar's, so its rise shows although the second bar falls.
  EXPECT_EQ(Glow(), "rise");
  // Once the throttle has passed, the next move claims its own.
  first.SetFillProgress(10);
  frames.StepSeconds(MOVE_DONE);
  EXPECT_EQ(claims, 2);
}

TEST_F(ConfidenceBarControllerTest, ANewValueDuringTheDelayPutsOffTheMoveAndTheGlow) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  bar.SetFillProgress(80);
  frames.StepSeconds(0.6);
  bar.SetFillProgress(20);
  // 1.2 s after the first change, past its wait, but only 0.6 s after the second, which started
  // the wait anew. The 0.5 s below brings that to 1.1 s, just into the move.
  frames.StepSeconds(0.6);
  EXPECT_EQ(Glow(), "");
  EXPECT_FLOAT_EQ(TickerX(bar), 0);
  EXPECT_TRUE(bar.IsFeedbackPending());
  frames.StepSeconds(0.5);
  EXPECT_EQ(Glow(), "fall");
}

// A snap cuts the move short; the move's end was what would have ended the glow it lit.
TEST_F(ConfidenceBarControllerTest, ASnapDuringTheMoveEndsTheGlow) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  bar.SetFillProgress(90);
  frames.StepSeconds(1.1);
  ASSERT_TRUE(bar.IsMoving());
  ASSERT_EQ(Glow(), "rise");
  bar.SetFillProgress(30, false);
  EXPECT_FLOAT_EQ(TickerX(bar), -40);
  frames.StepSeconds(GLOW_FADE);
  EXPECT_EQ(Glow(), "");
  EXPECT_FALSE(glow->IsPulsing());
  EXPECT_FLOAT_EQ(bar.GetNode().Scale().x, 1);
}

TEST_F(ConfidenceBarControllerTest, TheLabelNearestTheTickerLightsAndTiesGoLeftward) {
  ConfidenceBarController& bar = Bar();
  bar.activeTextColor = Color::Rgb(0xFF8A4C);
  struct Case {
    float value;
    const char* lit;
  };
  // 25 and 75 are the ties, halfway between neighbouring labels' points at 0, 50 and 100.
  for (auto [value, lit] : {Case{0, "leftText"},
                            {25, "leftText"},
                            {26, "middleText"},
                            {75, "middleText"},
                            {76, "rightText"},
                            {100, "rightText"}}) {
    bar.SetFillProgress(value, false);
    for (const Label* label : {bar.leftText.Get(), bar.middleText.Get(), bar.rightText.Get()}) {
      const bool active = label->GetNode().Name() == lit;
      EXPECT_EQ(label->GetColor() == bar.activeTextColor, active) << value << " " << label->GetNode().Name();
    }
  }
}

TEST_F(ConfidenceBarControllerTest, AValueWrittenStraightInAnimatesOnceEvenOutOfRange) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  // If the bar took the out-of-range 130 for a new value on every frame, the move would keep
  // restarting and never come to rest.
  bar.fillProgress = 130;
  frames.StepSeconds(MOVE_DONE);
  EXPECT_FLOAT_EQ(TickerX(bar), 100);
  EXPECT_FALSE(bar.IsMoving());
}

// A move whose ticker goes away dies without its end: the bar must still put out its glow and settle the swell.
TEST_F(ConfidenceBarControllerTest, DestroyingTheTickerMidMoveSettlesTheBarAndEndsItsGlow) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  bar.SetFillProgress(90);
  frames.StepSeconds(1.1);
  ASSERT_EQ(Glow(), "rise");
  bar.tickerToMove->Destroy();
  frames.StepSeconds(GLOW_FADE);
  EXPECT_EQ(Glow(), "");
  EXPECT_FALSE(glow->IsPulsing());
  EXPECT_FLOAT_EQ(bar.GetNode().Scale().x, 1);
  EXPECT_FALSE(bar.sliderValueUpdating->ActiveSelf());
  // Without a ticker nothing moves, but the value is still kept.
  bar.SetFillProgress(10);
  frames.StepSeconds(SETTLED);
  EXPECT_EQ(Glow(), "");
  EXPECT_FLOAT_EQ(bar.LoadSavedProgress(), 10);
  bar.GetNode().Destroy();
  // Nothing left over from the destroyed bar may light the glow later.
  frames.StepSeconds(SETTLED);
  EXPECT_EQ(Glow(), "");
}

// Only a snap puts the glow out; a new move keeps it pulsing and turns it to its own direction once it starts.
TEST_F(ConfidenceBarControllerTest, AnAnimatedChangeDuringTheGlowKeepsItPulsing) {
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(50, false);
  bar.SetFillProgress(90);
  frames.StepSeconds(1.1);
  ASSERT_EQ(Glow(), "rise");
  bar.SetFillProgress(20);
  // The new change waits its own 1 s, so 0.5 s in the glow still shows the old direction; at 1.1 s
  // the new move has begun and turned it.
  frames.StepSeconds(GLOW_FADE);
  EXPECT_EQ(Glow(), "rise");
  EXPECT_TRUE(glow->IsPulsing());
  frames.StepSeconds(1.1 - GLOW_FADE);
  EXPECT_EQ(Glow(), "fall");
  frames.StepSeconds(SETTLED);
  EXPECT_EQ(Glow(), "");
  EXPECT_FLOAT_EQ(TickerX(bar), -60);
}

TEST_F(ConfidenceBarControllerTest, NotANumberLeavesTheBarWhereItIs) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ConfidenceBarController& bar = Bar();
  bar.SetFillProgress(70, false);
  bar.SetFillProgress(nan);
  bar.SetFillProgress(nan, false, true);
  EXPECT_FLOAT_EQ(bar.fillProgress, 70);
  EXPECT_FLOAT_EQ(bar.LoadSavedProgress(), 70);
  // NaN is unequal even to itself, so a plain comparison would see a change every frame. The bar
  // has to put back 70 and start no move.
  bar.fillProgress = nan;
  frames.Step();
  EXPECT_FLOAT_EQ(bar.fillProgress, 70);
  EXPECT_FALSE(bar.IsFeedbackPending());
  frames.StepSeconds(MOVE_DONE);
  EXPECT_FLOAT_EQ(TickerX(bar), 40);
  EXPECT_FALSE(bar.IsMoving());
}

}  // namespace
}  // namespace lorimend::testing
