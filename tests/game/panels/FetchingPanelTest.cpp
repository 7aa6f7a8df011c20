/*
 * Drives one fetching panel, built in code with its bar, background and icon, through shows, hides
 * and stepped frames. Progress comes in through SetProgress, the bundle manager's signal or the
 * panel's own creep and moves a target; the visible fill then follows that target frame by frame,
 * which is why the tests read the two apart. The pause count is shared by the whole game, so the
 * tests check that what a show takes is given back by a hide or by destruction.
 */
#include "PanelScene.h"
#include "engine/core/DependencyResolver.h"
#include "engine/render/CanvasGroup.h"
#include "game/content/bundles/ChapterBundleManager.h"
#include "game/panels/FetchingIconAnimator.h"
#include "game/panels/FetchingPanel.h"
#include "game/state/GamePause.h"

namespace lorimend {
namespace {

class FetchingPanelTest : public testing::PanelScene {
 protected:
  void SetUp() override {
    PanelScene::SetUp();
    // Added inactive, so that the panel doesn't wake until its images and the icon are in place.
    Node& root = canvasNode->AddChild("fetchingPanel", false);
    root.Stretch();
    panel = &root.Add<FetchingPanel>();
    Node& background = root.AddChild("background");
    background.Stretch();
    panel->backgroundImage = &background.Add<Image>();
    Node& bar = root.AddChild("bar");
    bar.Place({0.5f, 0.5f}, {600, 24});
    panel->fillImage = &bar.Add<Image>();
    Node& icon = root.AddChild("icon");
    icon.Place({0.5f, 0.5f}, {160, 160});
    icon.Add<Image>();
    animator = &icon.Add<FetchingIconAnimator>();
    // The overlay's root is its own node: it wakes once, and then rests hidden until shown.
    root.SetActive(true);
    root.SetActive(false);
  }

  FetchingPanel* panel = nullptr;
  FetchingIconAnimator* animator = nullptr;
};

TEST_F(FetchingPanelTest, RegistersItselfForOthersToFind) {
  EXPECT_EQ(DependencyResolver::Resolve<FetchingPanel>(), panel);
}

TEST_F(FetchingPanelTest, FollowsTheBundleManagersProgress) {
  panel->Show();
  ChapterBundleManager::OnFetchProgress().Emit(0.4f);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 0.4f);
  // Progress past the end is held to 1: a signal of 1.5 sets a target of 1.
  ChapterBundleManager::OnFetchProgress().Emit(1.5f);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 1);
}

TEST_F(FetchingPanelTest, TheBarCreepsToTheCapAndNeverGoesBack) {
  panel->Show();
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), FetchingPanel::MINIMUM_FILL);
  // No progress has been reported yet, so the target rises by itself: 0.78 after 10 seconds, and
  // resting on the cap by 11.5.
  frames.StepSeconds(10);
  EXPECT_NEAR(panel->TargetProgress(), 0.78f, 1e-3f);
  frames.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), FetchingPanel::DOWNLOAD_CAP);

  panel->SetProgress(0.9f);
  // The lower value is dropped while the panel is shown, so 0.9 stands.
  panel->SetProgress(0.2f);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 0.9f);
  frames.StepSeconds(1);
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), 0.9f);
  EXPECT_FLOAT_EQ(panel->fillImage->FillAmount(), 0.9f);

  // A reset while shown goes back to the minimum target but leaves what the bar shows.
  panel->SetProgress(0);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), FetchingPanel::MINIMUM_FILL);
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), 0.9f);
}

TEST_F(FetchingPanelTest, FullProgressWaitsForTheVideoThenFinishes) {
  panel->Show();
  // A full target alone doesn't close the panel: the bar fills, then waits for the video's signal.
  panel->SetProgress(1);
  // 0.2 seconds at 2.5 a second is a rise of 0.5; the tolerance of 0.05 is worth 0.02 seconds of
  // that movement.
  frames.StepSeconds(0.2);
  EXPECT_NEAR(panel->VisibleProgress(), FetchingPanel::MINIMUM_FILL + 0.5f, 0.05f);  // 2.5 a second
  frames.StepSeconds(1);
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), 1);
  EXPECT_TRUE(panel->IsShowing());

  panel->OnVideoPlaying(2);
  // One frame is enough for the panel to stop counting as shown and to let taps through. Its node
  // stays active for the fade and is off 0.3 seconds later.
  frames.Step();
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(panel->fadeGroup->BlocksRaycasts());
  frames.StepSeconds(0.3);
  EXPECT_FALSE(panel->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(panel->fadeGroup->Alpha(), 1);  // ready for the next show
}

TEST_F(FetchingPanelTest, WhileHiddenAResetGoesToZeroAndLowerProgressIsTaken) {
  panel->Show();
  panel->SetProgress(0.6f);
  frames.StepSeconds(1);
  panel->Hide();
  // The fade has to end first, as the node is switched off at its end.
  frames.StepSeconds(0.5);
  ASSERT_FALSE(panel->GetNode().ActiveSelf());
  const float shown = panel->VisibleProgress();

  panel->SetProgress(0);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 0);
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), shown);
  panel->SetProgress(0.3f);
  // 0.3 then 0.2 ends at 0.2, where a shown panel would have kept 0.3: the rule against going back
  // holds only while shown.
  panel->SetProgress(0.2f);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 0.2f);
}

TEST_F(FetchingPanelTest, AShowDuringTheFadeOutComesBackFresh) {
  panel->Show();
  panel->SetProgress(0.7f);
  frames.StepSeconds(1);
  panel->Hide();
  // Stops part way through the fade, with the node still active and the alpha below 1.
  frames.StepSeconds(0.1);
  ASSERT_TRUE(panel->GetNode().ActiveSelf());
  ASSERT_LT(panel->fadeGroup->Alpha(), 1);

  panel->Show();
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->HoldsPause());
  EXPECT_TRUE(panel->fadeGroup->BlocksRaycasts());
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), FetchingPanel::MINIMUM_FILL);
  // The fade that was under way never completes: the panel stays up, fully faded in.
  frames.StepSeconds(0.5);
  EXPECT_TRUE(panel->GetNode().ActiveSelf());
  EXPECT_FLOAT_EQ(panel->fadeGroup->Alpha(), 1);
  // The hide gave its pause back at once and the second show took a new one, so the count is 1.
  EXPECT_EQ(GamePause::Requests(), 1);
}

TEST_F(FetchingPanelTest, CreepingAgainAfterFullProgressKeepsTheBarFull) {
  panel->Show();
  panel->SetProgress(1);
  // The creep aims at the cap, but a target already at 1 isn't pulled down to it.
  panel->CreepToDownloadCap();
  frames.StepSeconds(1);
  EXPECT_FLOAT_EQ(panel->TargetProgress(), 1);
  EXPECT_FLOAT_EQ(panel->VisibleProgress(), 1);
}

TEST_F(FetchingPanelTest, HoldsOnePauseAndAlwaysReleasesIt) {
  // A hide with no show before it has no pause to give back, so the count must not drop below 0.
  panel->Hide();
  EXPECT_EQ(GamePause::Requests(), 0);

  panel->Show();
  panel->Show();
  EXPECT_EQ(GamePause::Requests(), 1);
  panel->Hide();
  EXPECT_EQ(GamePause::Requests(), 0);
  panel->Hide();
  EXPECT_EQ(GamePause::Requests(), 0);

  // Switched off from outside while shown: a fresh show takes no second pause, and a hide still releases it.
  panel->Show();
  panel->GetNode().SetActive(false);
  panel->Show();
  EXPECT_EQ(GamePause::Requests(), 1);
  panel->GetNode().SetActive(false);
  panel->Hide();
  EXPECT_EQ(GamePause::Requests(), 0);

  panel->Show();
  // Destroyed while shown, with no hide: the step lets the destruction run, and the pause goes
  // with the panel.
  panel->GetNode().Destroy();
  frames.Step();
  EXPECT_EQ(GamePause::Requests(), 0);
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(FetchingPanelTest, TheIconBreathesAndSwellsUnderAPointer) {
  panel->Show();
  Node& icon = animator->GetNode();
  frames.StepSeconds(0.7);
  EXPECT_NEAR(icon.Scale().x, FetchingIconAnimator::BOUNCE_SCALE, 0.01f);
  EXPECT_NEAR(icon.Rotation(), FetchingIconAnimator::WOBBLE_DEGREES, 0.2f);

  animator->OnPointerEnter({});
  frames.StepSeconds(0.3);
  EXPECT_NEAR(icon.Scale().x, FetchingIconAnimator::HOVER_SCALE, 0.01f);
  EXPECT_FALSE(animator->Idling());
  animator->OnPointerLeave({});
  frames.StepSeconds(0.3);
  EXPECT_TRUE(animator->Idling());

  // Scale and rotation are back at rest at once, with no frame stepped, so the icon doesn't keep a
  // half-made pose while hidden.
  panel->GetNode().SetActive(false);
  EXPECT_EQ(icon.Scale(), Vec2(1, 1));
  EXPECT_EQ(icon.Rotation(), 0);
}

}  // namespace
}  // namespace lorimend
