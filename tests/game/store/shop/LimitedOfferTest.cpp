/*
 * Drives the limited-time offer panel and the gameplay badge that leads to it, on a stepped clock,
 * so hours of countdown and chapters of waiting pass in a few calls. Both read one saved deadline,
 * and the tests check that they roll it forward alike and word the time left in their own formats.
 * The badge tests feed it chapter start and end events and look at its opacity, position and
 * active state after each step. Relaunching the game matters throughout: neither the badge nor the
 * self-opening offer appears on a first launch.
 */
#include "engine/core/Clock.h"
#include "engine/render/CanvasGroup.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/GamePause.h"
#include "game/store/purchase/RewardService.h"
#include "game/store/shop/LimitedTimeOffersPanel.h"
#include "game/store/shop/LimitedTimerDisplayer.h"
#include "game/store/shop/ShopFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace lorimend {
namespace {

using testing::AddLabel;
using testing::AddPriceButton;

constexpr int64_t HOUR = 3600;
// In seconds. The roll test's cases are worked out for a period of 72 hours, so changing the
// fallback hours means recomputing them.
constexpr int64_t OFFER_PERIOD = LimitedTimeOffersPanel::FALLBACK_OFFER_HOURS * HOUR;

// Builds the panel on an inactive node, so its labels and buttons are wired before anything can
// run on activation. The panel manager calls this through the template made in AddOfferManager.
Node& BuildTestOffer(Node& container) {
  Node& root = container.AddChild("LimitedTimeOffersPanel", false);
  root.Stretch();
  auto& panel = root.Add<LimitedTimeOffersPanel>();
  panel.timerText = &AddLabel(root, "timerText");
  panel.starterBuyButton = &AddPriceButton(root, "starterBuyButton");
  panel.starterPriceText = &AddLabel(root, "starterPrice");
  panel.starterGemText = &AddLabel(root, "starterGems");
  panel.starterTicketText = &AddLabel(root, "starterTickets");
  panel.closeButton = &AddPriceButton(root, "closeButton");
  return root;
}

TEST(LimitedOfferFormatTest, BothCountdownsSpellTheTimeLeft) {
  struct Case {
    int64_t seconds;
    const char* panel;
    const char* badge;
  };
  // 90'061 is 86'400 + 3600 + 60 + 1, one of each unit. The panel drops the days below 86'400 but
  // keeps the hours even at zero, while the badge shows just two units: days and hours, hours and
  // minutes, or minutes and seconds. The badge pads its minutes and seconds when they come second,
  // but not the hours after days.
  for (auto [seconds, panel, badge] : {Case{90'061, "1D:01H:01M:01S", "1d 1h"},
                                       {86'400, "1D:00H:00M:00S", "1d 0h"},
                                       {86'399, "23H:59M:59S", "23h 59m"},
                                       {3661, "01H:01M:01S", "1h 01m"},
                                       {3600, "01H:00M:00S", "1h 00m"},
                                       {61, "00H:01M:01S", "1m 01s"},
                                       {30, "00H:00M:30S", "0m 30s"},
                                       {0, "00H:00M:00S", "0m 00s"},
                                       {1'296'000, "15D:00H:00M:00S", "15d 0h"}}) {
    EXPECT_EQ(LimitedTimeOffersPanel::FormatRemaining(seconds), panel) << seconds;
    EXPECT_EQ(LimitedTimerDisplayer::FormatCompact(seconds), badge) << seconds;
  }
}

class LimitedOfferTest : public testing::ShopFixture {
 protected:
  void AddOfferManager() { AddManager({PanelTemplate::Of<LimitedTimeOffersPanel>(BuildTestOffer)}); }

  LimitedTimeOffersPanel& Open() {
    // StartGame sets the manager back to null, so after a relaunch this builds a new one under the
    // new canvas.
    if (!manager) AddOfferManager();
    auto* panel = manager->ShowPanel<LimitedTimeOffersPanel>();
    frames.Step();
    return *panel;
  }

  // Needs a manager, from AddOfferManager or an earlier Open.
  bool OfferOpen() const { return manager->IsPanelActive<LimitedTimeOffersPanel>(); }

  // The badge as the gameplay screen places it: on its own node, hidden, under the canvas.
  LimitedTimerDisplayer& AddBadge() {
    Node& node = canvas->AddChild("badge", false);
    node.Place({0, 1}, {300, 120});
    node.Add<Image>();
    auto& displayer = node.Add<LimitedTimerDisplayer>();
    displayer.button = &node.Add<Button>();
    displayer.timerText = &AddLabel(node, "timerText");
    // Switched on last, so the displayer finds its button and label in place. On a first launch it
    // turns the node off again within the frames that follow.
    node.SetActive(true);
    frames.Step(2);
    return displayer;
  }

  static float Alpha(const LimitedTimerDisplayer& badge) { return badge.canvasGroup->Alpha(); }
  static float X(const LimitedTimerDisplayer& badge) { return badge.GetNode().AnchoredPosition().x; }
};

TEST_F(LimitedOfferTest, TheDeadlineRollsByWholePeriodsFromTheStoredOne) {
  struct Case {
    std::optional<int64_t> storedFromNow;
    int64_t expectedFromNow;
  };
  AddOfferManager();
  for (auto [storedFromNow, expectedFromNow] :
       {Case{-10 * HOUR, 62 * HOUR}, {std::nullopt, 72 * HOUR}, {-150 * HOUR, 66 * HOUR}, {5 * HOUR, 5 * HOUR}}) {
    // Zero stands for no stored deadline.
    save->Data().firstTime.limitedOfferDeadlineUnix = storedFromNow ? UnixNow() + *storedFromNow : 0;
    save->SaveData();
    LimitedTimeOffersPanel& panel = Open();
    EXPECT_EQ(panel.DeadlineUnix() - UnixNow(), expectedFromNow);
    EXPECT_EQ(Stored().firstTime.limitedOfferDeadlineUnix, panel.DeadlineUnix()) << "the rolled deadline is saved";
    // Closing the panel makes the next case's Open a fresh show, which has to take up the newly
    // stored deadline.
    panel.Hide();
    frames.Step();
  }
}

TEST_F(LimitedOfferTest, BothCountdownsShowTheNextPeriodOnceTheDeadlinePasses) {
  // Relaunched because the badge is blocked on a first launch.
  StartGame(true);
  int64_t deadline = UnixNow() + 30;
  save->Data().firstTime.limitedOfferDeadlineUnix = deadline;
  LimitedTimerDisplayer& badge = AddBadge();
  LimitedTimeOffersPanel& panel = Open();
  EXPECT_EQ(panel.timerText->Text(), "00H:00M:30S");
  EXPECT_EQ(badge.timerText->Text(), "0m 30s");

  // One second past the deadline, with both countdowns running. Each must come to the same new
  // deadline, exactly one period after the old one rather than one period after the moment it
  // noticed.
  frames.StepSeconds(31);
  EXPECT_EQ(panel.DeadlineUnix(), deadline + OFFER_PERIOD);
  EXPECT_EQ(badge.DeadlineUnix(), deadline + OFFER_PERIOD);
  EXPECT_EQ(panel.timerText->Text(), LimitedTimeOffersPanel::FormatRemaining(deadline + OFFER_PERIOD - UnixNow()));
  EXPECT_EQ(badge.timerText->Text(), LimitedTimerDisplayer::FormatCompact(deadline + OFFER_PERIOD - UnixNow()));
}

// The call refused on the first launch does not use up the showing due on the second. While open,
// the offer holds one pause request, and closing it by its button gives that back.
TEST_F(LimitedOfferTest, TheOfferOpensByItselfOnceFromTheSecondLaunch) {
  AddOfferManager();
  LimitedTimeOffersPanel::TryShowOnSessionStart();
  frames.Step();
  EXPECT_FALSE(OfferOpen()) << "first launch";

  StartGame(true);
  AddOfferManager();
  LimitedTimeOffersPanel::TryShowOnSessionStart();
  frames.Step();
  ASSERT_TRUE(OfferOpen());
  EXPECT_EQ(GamePause::Requests(), 1);
  manager->GetActivePanel<LimitedTimeOffersPanel>()->closeButton->Clicked.Emit();
  frames.Step();
  EXPECT_FALSE(OfferOpen());
  EXPECT_EQ(GamePause::Requests(), 0);

  LimitedTimeOffersPanel::TryShowOnSessionStart();
  frames.Step();
  EXPECT_FALSE(OfferOpen()) << "once per process";
}

TEST_F(LimitedOfferTest, BuyingFromACardLeavesTheOfferOpen) {
  LimitedTimeOffersPanel& panel = Open();
  // A negative amount from the reward service is expected to read as 0 on the card.
  EXPECT_EQ(panel.starterGemText->Text(), std::to_string(std::max(0, RewardService::Diamonds("starterpack"))));
  EXPECT_EQ(panel.starterTicketText->Text(), std::to_string(std::max(0, RewardService::Tickets("starterpack"))));
  EXPECT_FALSE(panel.starterPriceText->Text().empty());
  panel.starterBuyButton->Clicked.Emit();
  frames.StepSeconds(1);
  EXPECT_TRUE(OfferOpen());
}

TEST_F(LimitedOfferTest, TheBadgeStaysOffOnTheFirstLaunch) {
  LimitedTimerDisplayer& badge = AddBadge();
  EXPECT_TRUE(badge.IsBlocked());
  EXPECT_FALSE(badge.GetNode().ActiveSelf());
  // Even a chapter start followed by more than the full wait must not bring a blocked badge back.
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(1);
  frames.StepSeconds(LimitedTimerDisplayer::FALLBACK_APPEAR_DELAY + 1);
  EXPECT_FALSE(badge.GetNode().ActiveSelf());
}

// Starts from a second launch, where the badge is not blocked. The offer manager is added after
// StartGame, which replaces the canvas and clears the manager.
class LimitedBadgeTest : public LimitedOfferTest {
 protected:
  void SetUp() override {
    LimitedOfferTest::SetUp();
    StartGame(true);
    AddOfferManager();
  }
};

TEST_F(LimitedBadgeTest, AChapterStartRestartsTheWaitAndAShortChapterNeverShowsIt) {
  LimitedTimerDisplayer& badge = AddBadge();
  ASSERT_TRUE(badge.IsReady());
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(1);
  frames.StepSeconds(20);
  ZB_EpisodePlayer::OnEpisodeEnded.Emit(1);
  frames.StepSeconds(LimitedTimerDisplayer::FALLBACK_APPEAR_DELAY);
  EXPECT_FALSE(badge.IsBadgeVisible()) << "the chapter ended before the wait did";

  ZB_EpisodePlayer::OnEpisodeStarted.Emit(2);
  // These 30 seconds must not count towards chapter 3. Without a restart the wait would be over 29
  // seconds before the next check, which expects the badge still hidden.
  frames.StepSeconds(30);
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(3);
  frames.StepSeconds(LimitedTimerDisplayer::FALLBACK_APPEAR_DELAY - 1);
  EXPECT_FALSE(badge.IsBadgeVisible());
  frames.StepSeconds(2);
  EXPECT_TRUE(badge.IsBadgeVisible());
  frames.StepSeconds(1);
  EXPECT_FLOAT_EQ(Alpha(badge), 1);
  EXPECT_FLOAT_EQ(X(badge), badge.visibleX);

  // The badge came up about one second into the two-second step, so the stay duration plus three
  // seconds have passed since then, enough for both slides as well as the stay.
  frames.StepSeconds(LimitedTimerDisplayer::FALLBACK_STAY_DURATION + 1);
  EXPECT_FALSE(badge.IsBadgeVisible());
  EXPECT_FLOAT_EQ(Alpha(badge), 0);
}

TEST_F(LimitedBadgeTest, ATapOpensTheOfferOnlyWhileShownAndNotAgainOverIt) {
  LimitedTimerDisplayer& badge = AddBadge();
  badge.OnTapped();
  frames.Step();
  EXPECT_FALSE(OfferOpen()) << "hidden";

  // No frame passes before the tap, so the badge counts as shown from the moment its slide begins.
  badge.SlideIn();
  badge.OnTapped();
  frames.Step();
  ASSERT_TRUE(OfferOpen());
  // The offer would be open with or without a second show, so the length of the history is what
  // tells them apart.
  size_t shown = manager->History().size();
  badge.OnTapped();
  frames.Step();
  EXPECT_EQ(manager->History().size(), shown);
  EXPECT_FALSE(LimitedTimeOffersPanel::ShownThisSession()) << "a tap is not the offer opening by itself";
}

// Three cases cut a slide-out halfway and one cuts the wait before the badge appears. In all of
// them the badge must end fully hidden: transparent, at its hidden position and letting touches
// through, not frozen partway.
TEST_F(LimitedBadgeTest, AnInterruptedSlideOutOrWaitLeavesTheBadgeHidden) {
  struct Case {
    const char* stop;
    bool duringWait;
    std::function<void(LimitedTimerDisplayer&)> interrupt;
  };
  auto switchOff = [](LimitedTimerDisplayer& badge) { badge.GetNode().SetActive(false); };
  for (const Case& c :
       {Case{"chapter end", false, [](LimitedTimerDisplayer&) { ZB_EpisodePlayer::OnEpisodeEnded.Emit(1); }},
        Case{"next chapter", false, [](LimitedTimerDisplayer&) { ZB_EpisodePlayer::OnEpisodeStarted.Emit(2); }},
        Case{"switched off", false, switchOff}, Case{"switched off mid-wait", true, switchOff}}) {
    LimitedTimerDisplayer& badge = AddBadge();
    if (c.duringWait) {
      ZB_EpisodePlayer::OnEpisodeStarted.Emit(1);
      frames.StepSeconds(LimitedTimerDisplayer::FALLBACK_APPEAR_DELAY / 2);
      ASSERT_FALSE(badge.IsBadgeVisible()) << c.stop << ": still waiting to appear";
    } else {
      badge.SlideIn();
      frames.StepSeconds(1);
      badge.SlideOut();
      frames.StepSeconds(badge.slideDuration / 2);
      ASSERT_GT(Alpha(badge), 0.f) << c.stop << ": the slide-out is under way";
    }
    c.interrupt(badge);
    // Half the wait had already run, so another full one would be more than enough for a surviving
    // wait to show the badge.
    frames.StepSeconds(c.duringWait ? LimitedTimerDisplayer::FALLBACK_APPEAR_DELAY : 1);
    EXPECT_FALSE(badge.IsBadgeVisible()) << c.stop;
    EXPECT_FLOAT_EQ(Alpha(badge), 0) << c.stop;
    EXPECT_FLOAT_EQ(X(badge), badge.hiddenX) << c.stop;
    EXPECT_FALSE(badge.canvasGroup->BlocksRaycasts()) << c.stop;
    if (c.duringWait) EXPECT_FALSE(badge.GetNode().ActiveSelf()) << c.stop << ": the wait ended with the switch-off";
    // Ends the chapter that the next-chapter case began, then removes the badge, so each case
    // starts with a new one and no wait running.
    ZB_EpisodePlayer::OnEpisodeEnded.Emit(2);
    badge.GetNode().Destroy();
    frames.Step();
  }
}

}  // namespace
}  // namespace lorimend
