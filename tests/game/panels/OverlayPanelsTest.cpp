/*
 * Exercises three overlays: a pop-up with one button, the no-internet panel and the hints. The
 * pop-up is reached through a static instance and reused from message to message, the no-internet
 * panel goes through the panel manager and its history, and the hints keep counters they share.
 * The no-internet panel and the blocking hints also take requests on the game's pause, and the
 * tests follow that count through repeated shows, repeated hides and destruction back to 0.
 */
#include "PanelScene.h"
#include "engine/render/CanvasGroup.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/panels/FtuePanel.h"
#include "game/panels/GenericPopUp.h"
#include "game/panels/NoInternet.h"
#include "game/state/GamePause.h"

namespace lorimend {
namespace {

class OverlayPanelsTest : public testing::PanelScene {
 protected:
  GenericPopUp& AddPopUp() {
    // Inactive until the last step, so the pop-up wakes with its window, texts and button already
    // wired.
    Node& root = canvasNode->AddChild("popUp", false);
    root.Stretch();
    root.Add<Image>();
    auto& popUp = root.Add<GenericPopUp>();
    Node& window = root.AddChild("window");
    window.Place({0.5f, 0.5f}, {800, 500});
    auto& popup = window.Add<Popup>();
    // Not assigned to popupFadeGroup here: the pop-up picks its fade group up by itself, so the
    // window needs one before the root wakes.
    window.Add<CanvasGroup>();
    popup.descriptionTxt = &window.AddChild("description").Add<Label>();
    // The button gets a row of its own because the pop-up switches the button's parent on and off,
    // not the button.
    Node& row = window.AddChild("buttonRow");
    Node& button = row.AddChild("popupButton");
    button.Place({0.5f, 0.5f}, {400, 120});
    button.Add<Image>();
    popup.button = &button.Add<Button>();
    popup.btnTxt = &button.AddChild("text").Add<Label>();
    popUp.popup = &popup;
    root.SetActive(true);
    return popUp;
  }

  FtuePanel& AddHint(DismissMode mode) {
    Node& node = canvasNode->AddChild("hint");
    node.Stretch();
    auto& hint = node.Add<FtuePanel>();
    // Set before the first Show, since the mode decides whether the shown hint blocks and pauses.
    hint.dismissMode = mode;
    return hint;
  }
};

TEST_F(OverlayPanelsTest, PopUpShowsItsTextsAndAnnouncesOnlyOnceFadedOut) {
  GenericPopUp& popUp = AddPopUp();
  EXPECT_EQ(GenericPopUp::Instance(), &popUp);
  EXPECT_FALSE(popUp.IsShowing());
  int closed = 0;
  GenericPopUp::PopUpClosed().Connect(popUp, [&] { ++closed; });

  popUp.ShowPopUp(PopUpType::Alert, "Purchase complete", "OK");
  Popup& window = *popUp.popup;
  EXPECT_TRUE(popUp.IsShowing());
  EXPECT_EQ(window.descriptionTxt->Text(), "Purchase complete");
  EXPECT_EQ(window.btnTxt->Text(), "OK");
  EXPECT_TRUE(window.button->GetNode().Parent()->ActiveSelf());
  frames.StepSeconds(0.3);
  EXPECT_FLOAT_EQ(popUp.GetNode().Get<Image>()->Alpha(), GenericPopUp::BACKGROUND_ALPHA);
  EXPECT_FLOAT_EQ(popUp.popupFadeGroup->Alpha(), 1);

  window.button->Clicked.Emit();
  // Still fading at 0.2 seconds, so nothing is announced and the pop-up counts as showing; by 0.3
  // the signal has come exactly once.
  frames.StepSeconds(0.2);
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(popUp.IsShowing());
  frames.StepSeconds(0.1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(popUp.IsShowing());
  // Closed, the invisible dimmer lets taps through to the game.
  EXPECT_FALSE(popUp.GetNode().Get<Image>()->RaycastTarget());
}

TEST_F(OverlayPanelsTest, ABlankPopUpHasNoButton) {
  GenericPopUp& popUp = AddPopUp();
  popUp.ShowBtn(PopUpType::Blank, "Restoring purchases", "");
  EXPECT_FALSE(popUp.popup->button->GetNode().Parent()->ActiveSelf());
  // With no button to press, the dimmer still takes the taps, so a blank pop-up keeps the game
  // covered.
  EXPECT_TRUE(popUp.GetNode().Get<Image>()->RaycastTarget());
  // The same pop-up is used again, so an alert must bring back the row that the blank one switched
  // off.
  popUp.ShowPopUp(PopUpType::Alert, "Restored", "OK");
  EXPECT_TRUE(popUp.popup->button->GetNode().Parent()->ActiveSelf());
}

TEST_F(OverlayPanelsTest, NoInternetDrawsOnTopAndHoldsOnePauseWhileUp) {
  auto noInternet = PanelTemplate::Of<NoInternet>(
      [](Node& container) -> Node& { return testing::BuildPanel<NoInternet>(container); });
  UIManager& manager = AddManager({noInternet});
  NoInternet* panel = manager.ShowPanel<NoInternet>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetNode().Get<Canvas>()->SortOrder(), NoInternet::SORT_ORDER);
  EXPECT_TRUE(panel->GetNode().Get<Canvas>()->OverrideSorting());
  // Shown a second time while up: the history gains another entry, but the pause is still
  // requested once.
  manager.ShowPanel<NoInternet>();
  EXPECT_EQ(GamePause::Requests(), 1);

  panel->CloseScreen();
  EXPECT_EQ(GamePause::Requests(), 0);
  // One close drops both entries of the panel, not just the top one.
  EXPECT_TRUE(manager.History().empty());
  // Closing a closed panel has no pause to release, so the count stays at 0.
  panel->CloseScreen();
  EXPECT_EQ(GamePause::Requests(), 0);

  manager.ShowPanel<NoInternet>();
  panel->GetNode().Destroy();
  frames.Step();
  EXPECT_EQ(GamePause::Requests(), 0);
}

TEST_F(OverlayPanelsTest, BlockingHintsCountAndPauseUntilAutoPlayIsPressed) {
  FtuePanel& first = AddHint(DismissMode::AutoPlayButtonPress);
  FtuePanel& second = AddHint(DismissMode::AutoPlayButtonPress);
  first.Show();
  // A repeated show of the same hint isn't counted again: two hints shown make 2 requests, not 3.
  first.Show();
  second.Show();
  EXPECT_TRUE(FtuePanel::AnyVisible());
  EXPECT_TRUE(FtuePanel::BlockingVisible());
  EXPECT_EQ(GamePause::Requests(), 2);
  EXPECT_EQ(second.GetNode().SiblingIndex(), 1);

  first.OnAutoPlayPressed();
  // The press has already hidden this hint. A second hide must not take the other hint's share, so
  // one request is left.
  first.Hide();
  EXPECT_TRUE(FtuePanel::BlockingVisible());
  EXPECT_EQ(GamePause::Requests(), 1);
  second.Hide();
  EXPECT_FALSE(FtuePanel::AnyVisible());
  EXPECT_FALSE(FtuePanel::BlockingVisible());
  EXPECT_EQ(GamePause::Requests(), 0);

  // A hint never takes input, shown or not.
  second.Show();
  frames.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(second.fadeGroup->Alpha(), 1);
  EXPECT_FALSE(second.fadeGroup->BlocksRaycasts());
  second.GetNode().Destroy();
  frames.Step();
  EXPECT_FALSE(FtuePanel::AnyVisible());
  EXPECT_EQ(GamePause::Requests(), 0);

  // Counters zeroed at start-up stay true to the hints shown after.
  first.Show();
  FtuePanel::ResetCounters();
  // This hide comes after the counters went to 0 and must not take them to -1, or the next show
  // would only bring them back to 0 and the hint would count as not visible.
  first.Hide();
  EXPECT_FALSE(FtuePanel::AnyVisible());
  first.Show();
  EXPECT_TRUE(FtuePanel::BlockingVisible());
}

TEST_F(OverlayPanelsTest, ATimedHintHidesByItselfUnlessSwitchedOffFirst) {
  FtuePanel& timed = AddHint(DismissMode::AfterDelay);
  timed.Show();
  EXPECT_TRUE(FtuePanel::AnyVisible());
  // A timed hint is visible but doesn't block, so it takes no pause.
  EXPECT_FALSE(FtuePanel::BlockingVisible());
  EXPECT_EQ(GamePause::Requests(), 0);
  frames.StepSeconds(timed.autoHideSeconds + 0.1);
  EXPECT_FALSE(timed.IsShown());
  EXPECT_FALSE(FtuePanel::AnyVisible());

  timed.Show();
  frames.StepSeconds(1);
  // Switching the node off ends the showing at once and takes the hint out of the count, well
  // before its delay is up.
  timed.GetNode().SetActive(false);
  EXPECT_FALSE(FtuePanel::AnyVisible());
  timed.GetNode().SetActive(true);
  // Active again for the whole delay, the hint stays unshown: switching off ended the showing and
  // didn't just suspend it.
  frames.StepSeconds(timed.autoHideSeconds);
  EXPECT_FALSE(timed.IsShown());
  EXPECT_FALSE(FtuePanel::AnyVisible());

  // Not on screen: nothing to show.
  timed.GetNode().SetActive(false);
  timed.Show();
  EXPECT_FALSE(timed.IsShown());
}

}  // namespace
}  // namespace lorimend
