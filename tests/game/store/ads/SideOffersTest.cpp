/*
 * Drives the two side tabs, the rewarded-video one and the no-ads one, through a chapter and
 * checks where they stand, what they grant and when they stay away. A test starts the game, places
 * a tab on a canvas and emits the player's episode events; the tab waits out its delay, slides in,
 * stays a while and slides out. Taps, purchases and the chapter's end cut that short. Position and
 * visibility are checked together, since a tab stops counting as visible when its slide-out
 * begins, before it reaches its hidden place.
 */
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/store/ads/AdsFixture.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/ads/SideNoAdButton.h"
#include "game/store/ads/SideRV.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace lorimend {
namespace {

constexpr float CHAPTER = 3;
constexpr float SIZE = 200;
// Past the appear delay and the slide that follows it.
constexpr double DELAY = SideRV::DEFAULT_APPEAR_DELAY + 1;
constexpr double STAY = SideRV::DEFAULT_STAY_DURATION;
constexpr double SLIDE = SideOfferButton::DEFAULT_SLIDE_SECONDS + 0.1;

class SideOffersTest : public testing::AdsFixture {
 protected:
  // A tab at the screen's left edge, as the game scene places one, with its
  // button on the same node.
  template <typename Offer>
  Offer& Place(std::string_view name) {
    // Both anchors and the pivot lie on the left edge, so the anchored x is the distance from the
    // screen's left edge to the tab's: at 0 the tab is flush with it, at -200 it is just outside.
    Node& canvas = SceneManager::Get().Active()->Root().AddChild("Canvas");
    canvas.Add<Canvas>();
    // Created inactive so that the offer's button and label are assigned before the node is
    // activated below; the frame after that lets the offer start up.
    Node& node = canvas.AddChild(std::string(name), false);
    node.SetAnchors({0, 0.5f}, {0, 0.5f});
    node.SetPivot({0, 0.5f});
    node.SetSizeDelta({SIZE, SIZE});
    node.Add<Image>();
    auto& button = node.Add<Button>();
    auto& offer = node.Add<Offer>();
    if constexpr (std::is_same_v<Offer, SideRV>) {
      offer.sideRVBtn = &button;
      offer.rewardText = &node.AddChild("rewardText").Add<Label>();
    } else {
      offer.noAdBtn = &button;
    }
    node.SetActive(true);
    frames.Step();
    return offer;
  }

  static float X(const Component& offer) { return offer.GetNode().AnchoredPosition().x; }
  // Shown and at rest where it shows.
  static bool Shown(const SideOfferButton& offer) { return offer.IsVisible() && X(offer) == offer.visibleX; }
  static bool Hidden(const SideOfferButton& offer) { return !offer.IsVisible() && X(offer) == offer.hiddenX; }

  // The assertion leaves only this helper when it fails; the calling test goes on with its next
  // line.
  void Appear(const SideOfferButton& offer, float chapter = CHAPTER) {
    ZB_EpisodePlayer::OnEpisodeStarted.Emit(chapter);
    frames.StepSeconds(DELAY);
    ASSERT_TRUE(Shown(offer));
  }
  // Watches the sandbox's rewarded ad to its reward, or closes it before.
  void WatchRewarded(bool toTheEnd) {
    // Takes the reward time from default settings, with a second to spare; a tap on the close
    // button before that ends the ad without a reward.
    if (toTheEnd) frames.StepSeconds(AdsSandboxSettings{}.rewardSeconds + 1);
    ASSERT_TRUE(TapNamed("adCloseButton")) << "no rewarded ad on screen";
    // Gives the ad's result time to get back to the offer that asked for it.
    frames.Step(2);
  }

  testing::LogCapture log;
};

TEST_F(SideOffersTest, TheRewardTabComesAWhileIntoTheChapterAndGoesAgainAfterItsStay) {
  Start();
  auto& offer = Place<SideRV>("sideRVBtn");
  EXPECT_TRUE(Hidden(offer));
  EXPECT_EQ(offer.rewardText->Text(), "2");

  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER);
  frames.StepSeconds(SideRV::DEFAULT_APPEAR_DELAY - 1);
  EXPECT_TRUE(Hidden(offer));
  frames.StepSeconds(1 + SLIDE);
  EXPECT_TRUE(Shown(offer));
  // Stepped by the stay alone, right after the slide-in, and the slide-out must be finished too.
  frames.StepSeconds(STAY);
  EXPECT_TRUE(Hidden(offer));
}

TEST_F(SideOffersTest, AWatchedVideoGrantsTheDiamondsAndUsesUpTheChapterUntilTheAppRestarts) {
  CommonRemoteConfig config;
  // Differs from the 2 that the default configuration puts on the label in the test before, so
  // both the label and the grant must come from here.
  config.gemSideRvAmount = 4;
  UserDataManager& save = Start(config);
  float before = save.Data().currency.diamond;
  auto& offer = Place<SideRV>("sideRVBtn");
  EXPECT_EQ(offer.rewardText->Text(), "4");
  Appear(offer);

  Tap(*offer.sideRVBtn);
  WatchRewarded(true);

  EXPECT_EQ(save.Data().currency.diamond, before + 4);
  EXPECT_TRUE(log.Contains("[AnalyticsLocal] rv_watched placement=rv_side_gems"));
  EXPECT_TRUE(log.Contains("gem_earned source=rv_side_gems +4"));
  EXPECT_TRUE(log.Contains("[SideRV] Granted 4 diamonds for episode 3."));
  // A watched side video also stamps the shared cooldown, here checked with the configured
  // interstitial window.
  EXPECT_TRUE(RvCooldown::IsActive(config.interstitialSkipAfterRvSeconds));
  frames.StepSeconds(SLIDE);
  EXPECT_TRUE(Hidden(offer));

  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER);
  EXPECT_TRUE(log.Contains("[SideRV] Episode 3 already used side RV this session. Skipping."));
  frames.StepSeconds(DELAY);
  EXPECT_TRUE(Hidden(offer));
  // Chapters are told apart by their exact number: 3 is used up, 3.5 is not.
  Appear(offer, CHAPTER + 0.5f);
}

TEST_F(SideOffersTest, AVideoClosedEarlyOrNotReadyGrantsNothingAndLeavesTheTabForItsStay) {
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready ? "closed early" : "no video ready");
    // Start reads the settings, so this has to come before it. With no fill there is no ad to
    // close, and the offer reports the tap as cancelled just the same.
    adSettings.noFill = !ready;
    UserDataManager& save = Start();
    float before = save.Data().currency.diamond;
    auto& offer = Place<SideRV>("sideRVBtn");
    Appear(offer);

    Tap(*offer.sideRVBtn);
    if (ready) WatchRewarded(false);
    EXPECT_EQ(save.Data().currency.diamond, before);
    EXPECT_TRUE(log.Contains("[SideRV] User cancelled the rewarded video."));
    // The tap must leave the button usable again, as the tab remains for the rest of its stay.
    EXPECT_TRUE(offer.sideRVBtn->Interactable());
    EXPECT_TRUE(Shown(offer));
    frames.StepSeconds(STAY);
    EXPECT_TRUE(Hidden(offer));
    // The chapter was not used up.
    Appear(offer);

    services::TarsidoSDK::Shutdown();
    SceneManager::Get().LoadNow("save-test");
  }
}

TEST_F(SideOffersTest, TheChapterEndTakesTheTabAwayWhetherWaitingOrShown) {
  Start();
  auto& offer = Place<SideRV>("sideRVBtn");
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER);
  // Ends the chapter halfway through the delay. The full delay stepped afterwards would bring the
  // tab in if the wait had not been cancelled.
  frames.StepSeconds(DELAY / 2);
  ZB_EpisodePlayer::OnEpisodeEnded.Emit(CHAPTER);
  frames.StepSeconds(DELAY);
  EXPECT_TRUE(Hidden(offer));

  // The same chapter can bring the tab again, as no video was watched in it.
  Appear(offer);
  ZB_EpisodePlayer::OnEpisodeEnded.Emit(CHAPTER);
  EXPECT_FALSE(offer.IsVisible());
  // A tap during the slide-out is not taken.
  Tap(*offer.sideRVBtn);
  EXPECT_FALSE(ads.network->IsShowing());
  frames.StepSeconds(SLIDE);
  EXPECT_TRUE(Hidden(offer));
}

TEST_F(SideOffersTest, TheNoAdsTabWaitsForAWatchedInterstitialAndOpensTheOfferOncePerChapter) {
  UserDataManager& save = Start();
  auto& offer = Place<SideNoAdButton>("noAdBtn");
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER);
  // Covers the delay and the whole stay, so a tab that had come late would be noticed too.
  frames.StepSeconds(DELAY + STAY);
  EXPECT_TRUE(Hidden(offer)) << "no interstitial watched yet";

  save.Data().firstTime.firstIsWatched = true;
  Appear(offer);
  Tap(*offer.noAdBtn);
  EXPECT_TRUE(log.Contains("[SideNoAdButton] Opened ShopPanel for episode 3."));
  // Opening the offer sends the tab away without waiting for its stay, and marks the chapter as
  // used even though nothing was bought.
  frames.StepSeconds(SLIDE);
  EXPECT_TRUE(Hidden(offer));

  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER);
  EXPECT_TRUE(
      log.Contains("[SideNoAdButton] Episode 3 already used NoAd "
                   "button this session. Skipping."));
}

TEST_F(SideOffersTest, RemovingAdsTakesTheNoAdsTabAwayAtOnceAndKeepsItAway) {
  UserDataManager& save = Start();
  save.Data().firstTime.firstIsWatched = true;
  auto& offer = Place<SideNoAdButton>("noAdBtn");
  Appear(offer);

  save.SetAdRemoved(true);
  IAPManager::OnPackPurchased.Emit("remove_ads");
  // Checked before another frame runs: the purchase event itself takes the tab away.
  EXPECT_FALSE(offer.IsVisible());

  // A new chapter, so that the skip can only come from the removed ads and not from earlier use;
  // it is logged at the chapter's start, before the delay.
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER + 1);
  EXPECT_TRUE(log.Contains("[SideNoAdButton] Ads removed — skipping episode 4."));
  frames.StepSeconds(DELAY);
  EXPECT_TRUE(Hidden(offer));
}

// The purchase manager announces a subscription before it marks ads removed for it, as the refresh that follows does.
TEST_F(SideOffersTest, ASubscriptionThatRemovesAdsTakesTheVisibleNoAdsTabAway) {
  UserDataManager& save = Start();
  save.Data().firstTime.firstIsWatched = true;
  auto& offer = Place<SideNoAdButton>("noAdBtn");
  Appear(offer);

  IAPManager::OnSubscriptionPurchased.Emit("vantor.weeklysub");
  save.SetAdRemovedBySubscription(true);
  // The flag was not yet set when the event went out, so a check made only during the event would
  // keep the tab. The frame gives the offer the chance to look again.
  frames.Step();
  EXPECT_FALSE(offer.IsVisible());

  save.SetAdRemovedBySubscription(false);
  // Here the flag is cleared before the event, and the tab returns with the next chapter's start.
  IAPManager::OnSubscriptionRemoved.Emit("vantor.weeklysub");
  frames.Step();
  ZB_EpisodePlayer::OnEpisodeStarted.Emit(CHAPTER + 1);
  frames.StepSeconds(DELAY);
  EXPECT_TRUE(Shown(offer)) << "ads are back once the subscription ends";
}

}  // namespace
}  // namespace lorimend
