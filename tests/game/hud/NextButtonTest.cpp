/*
 * Takes the next button through arming, waiting, tapping and hiding. Each Show call with a
 * continuation stores it and starts a ready delay; a tap after the delay runs the continuation and
 * uses it up, while hiding discards it. PAST_READY and FADED are derived from the button's own
 * delay and fade lengths and follow them if they change, whereas EARLY is fixed and has to stay
 * below the ready delay.
 */
#include "AdvanceControlsScene.h"

namespace lorimend {
namespace {

class NextButtonTest : public testing::AdvanceControlsScene {
 protected:
  // Inside the ready delay, and past it.
  static constexpr double EARLY = 0.25;
  static constexpr double PAST_READY = NextButton::READY_DELAY + 0.05;
  static constexpr double FADED = 2 * NextButton::TRANSITION_DUR;
};

TEST_F(NextButtonTest, ATapCountsOnceAndOnlyAfterTheReadyDelay) {
  NextButton& next = AddNextButton();
  int taps = 0;
  next.ShowNext([&taps] { ++taps; });
  frames.StepSeconds(EARLY);
  Tap(NEXT_AT);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(next.IsAwaitingTap());
  frames.StepSeconds(PAST_READY - EARLY);
  EXPECT_TRUE(next.IsAwaitingTap());
  Tap(NEXT_AT);
  Tap(NEXT_AT);
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(next.IsAwaitingTap());
}

TEST_F(NextButtonTest, ASecondArmRestartsTheDelayWithItsOwnContinuation) {
  NextButton& next = AddNextButton();
  std::string fired;
  next.ShowStart([&fired] { fired += "first"; });
  frames.StepSeconds(EARLY);
  next.ShowNextScene([&fired] { fired += "second"; });
  frames.StepSeconds(PAST_READY - EARLY);
  // READY_DELAY + 0.05 after the first arm, but still 0.2 short of the delay after the second:
  // were it not restarted, the button would be ready here.
  EXPECT_FALSE(next.IsAwaitingTap());
  frames.StepSeconds(EARLY);
  Tap(NEXT_AT);
  EXPECT_EQ(fired, "second");
}

// A segment's start tap reads as starting the video; every other stop, before and after it, as going on.
TEST_F(NextButtonTest, AStartTapWearsItsOwnLookOnlyWhileItIsArmed) {
  NextButton& next = AddNextButton();
  next.nextLook = &next.buttonText->AddChild("nextLook");
  next.startLook = &next.buttonText->AddChild("startLook", false);
  struct Case {
    void (*arm)(NextButton&);
    bool startShown;
  };
  // Start and next arms alternate, so the start look has to come on and go off again, not just
  // once.
  for (auto [arm, startShown] : {Case{[](NextButton& b) { b.ShowStart([] {}); }, true},
                                 {[](NextButton& b) { b.ShowNext([] {}); }, false},
                                 {[](NextButton& b) { b.ShowStart([] {}); }, true},
                                 {[](NextButton& b) { b.ShowNextScene([] {}); }, false}}) {
    arm(next);
    EXPECT_EQ(next.startLook->ActiveSelf(), startShown);
    EXPECT_NE(next.nextLook->ActiveSelf(), startShown);
  }
}

TEST_F(NextButtonTest, HidingDropsTheContinuationEvenWhenTheDelayRunsOut) {
  struct Case {
    const char* name;
    void (*hide)(NextButton&);
  };
  for (const auto& [name, hide] : {Case{"invisible", [](NextButton& b) { b.SetVisible(false); }},
                                   Case{"waiting look", [](NextButton& b) { b.Hide(); }}}) {
    NextButton& next = AddNextButton();
    int taps = 0;
    next.ShowNext([&taps] { ++taps; });
    frames.StepSeconds(EARLY);
    hide(next);
    frames.StepSeconds(PAST_READY);
    EXPECT_FALSE(next.IsAwaitingTap()) << name;
    EXPECT_FALSE(next.button->Interactable()) << name;
    // Called directly, as a pointer tap would already stop at a button that is not interactable.
    next.HandleTap();
    EXPECT_EQ(taps, 0) << name;
    next.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(NextButtonTest, TheWaitingLookSwapsTheLabelForTheLoadingAnimation) {
  NextButton& next = AddNextButton();
  next.ShowNext([] {});
  frames.StepSeconds(FADED);
  // The scene puts a CanvasGroup on the root only; the groups read here have to be on these nodes
  // by the time a fade has run.
  auto alpha = [](const Ref<Node>& node) { return node->Get<CanvasGroup>()->Alpha(); };
  EXPECT_EQ(alpha(next.buttonText), 1);
  EXPECT_FALSE(next.LoadingAnim->ActiveSelf());
  next.Hide();
  frames.StepSeconds(FADED);
  EXPECT_EQ(alpha(next.LoadingAnim), 1);
  EXPECT_EQ(next.disabledImage->GetNode().Get<CanvasGroup>()->Alpha(), 1);
  EXPECT_FALSE(next.buttonText->ActiveSelf());
}

TEST_F(NextButtonTest, TheHintHandIsOfferedOnTheFirstThreeReadyArmsOfTheSave) {
  NextButton& next = AddNextButton();
  for (int arm = 1; arm <= next.handMaxShowCount + 2; ++arm) {
    next.ShowNext([] {});
    // With a limit of 3 the saved count reads 1, 2, 3, 3, 3 over the five arms: it rises once per
    // ready arm and then stays.
    frames.StepSeconds(PAST_READY);
    EXPECT_EQ(save->Data().firstTime.nextHandShownCount, std::min(arm, next.handMaxShowCount)) << arm;
  }
  EXPECT_EQ(Stored().firstTime.nextHandShownCount, next.handMaxShowCount);
}

TEST_F(NextButtonTest, TheProgressFillMakesItTappableOnlyWhenFull) {
  NextButton& next = AddNextButton();
  next.HideProgress();
  // A full bar without an armed continuation must not open the button.
  next.ShowProgressFill(100);
  EXPECT_FALSE(next.button->Interactable());
  next.ShowNext([] {});
  next.ShowProgressFill(60);
  EXPECT_FALSE(next.button->Interactable());
  // Above 100 counts as full. No frame is stepped, so the fill opens the button without the ready
  // delay.
  next.ShowProgressFill(140);
  EXPECT_TRUE(next.button->Interactable());
}

}  // namespace
}  // namespace lorimend
