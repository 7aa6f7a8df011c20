// The advertising around the story, through taps alone: the side offer of diamonds for a video, the banner along the
// bottom, and what buying the removal of ads takes away.

#include "engine/core/DependencyResolver.h"
#include "engine/core/Json.h"
#include "engine/io/Files.h"
#include "game/content/config/CommonConfigDocuments.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/playback/ZB_EpisodePlayer.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/ads/BannerAdController.h"
#include "game/store/ads/SideNoAdButton.h"
#include "game/store/ads/SideRV.h"
#include "game/store/ads/TicketRvDailyCap.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

constexpr const char* SIDE_RV = "sideRVBtn";
constexpr const char* NO_AD = "noAdBtn";
constexpr const char* AD_CLOSE = "adCloseButton";
// The sandbox's rewarded ad grants after this long on screen.
constexpr double REWARD_SECONDS = 4;
// The ticket manager catches up its refill once a second.
constexpr double TICKET_TICK_SECONDS = 1;

constexpr const char* BANNER_TEXT = "SANDBOX  ·  Banner ad";

// What the sandbox's remote configuration serves: a key, and its text.
struct ServedRemoteConfig {
  std::string commonConfigJson;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("common_config_json", commonConfigJson);
  }
};

class AdsJourneyTest : public StoryJourney {
 protected:
  // The live remote configuration: the served one, changed.
  void ServeConfig(const std::function<void(CommonRemoteConfig&)>& change) {
    std::optional<ServedRemoteConfig> served = ParseJson<ServedRemoteConfig>(tree.at("/remote_config.json"));
    ASSERT_TRUE(served);
    std::optional<CommonConfigDto> document = ParseJson<CommonConfigDto>(served->commonConfigJson);
    ASSERT_TRUE(document);
    change(document->config);
    tree["/remote_config.json"] = WriteJson(ServedRemoteConfig{WriteJson(*document)});
  }
  int Count(std::string_view text) const {
    int count = 0;
    for (const std::string& line : log.Lines()) count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  std::optional<playtest::ScreenItem> Item(std::string_view text) const {
    for (const auto& item : driver->Screen()) {
      if (item.text == text) return item;
    }
    return std::nullopt;
  }
  bool ShowsText(std::string_view text) const { return Item(text).has_value(); }
  bool Shows(std::string_view path, std::string_view text = {}) const { return Find(path, text).has_value(); }
  // Plays until the first chapter has started.
  void StartChapterOne() {
    bool started = false;
    ScopedConnection watch = ZB_EpisodePlayer::OnEpisodeStarted.Connect([&](float) { started = true; });
    ASSERT_TRUE(PlayUntil([&] { return started; })) << DescribeScreen();
  }
  // Watches the rewarded ad the last tap opened to its reward, and closes it.
  void WatchToTheEnd() {
    ASSERT_TRUE(PlayUntilShown(AD_CLOSE)) << DescribeScreen();
    Linger(REWARD_SECONDS);
    ASSERT_TRUE(TapItem(AD_CLOSE));
    Linger(1);
  }
  bool PlayUntilShown(std::string_view path) {
    for (double waited = 0; waited < PLAY_LIMIT_SECONDS; waited += STEP_SECONDS) {
      if (Shows(path)) return true;
      driver->Step(STEP_SECONDS);
    }
    return false;
  }
};

TEST_F(AdsJourneyTest, TheSideOfferPaysItsDiamondsForAWatchedVideoOnce) {
  Launch();
  StartChapterOne();
  Linger(SideRV::DEFAULT_APPEAR_DELAY + 1);
  ASSERT_TRUE(Shows(SIDE_RV)) << DescribeScreen();
  const int before = static_cast<int>(SavedGame()->currency.diamond);

  ASSERT_TRUE(TapItem(SIDE_RV));
  WatchToTheEnd();

  EXPECT_FALSE(Shows(SIDE_RV));
  EXPECT_EQ(SavedGame()->currency.diamond, before + SideRV::DEFAULT_GEM_AMOUNT);
  EXPECT_TRUE(log.Contains("[SideRV] Granted 2 diamonds for episode 1."));
}

// The fixture's served configuration turns the banner on, so a player sees it as published.
TEST_F(AdsJourneyTest, TheBannerShowsAlongTheBottomAndThePlayControlsRiseAboveIt) {
  Launch();
  StartChapterOne();
  Linger(BannerAdController::CONFIG_WAIT_LIMIT_SECONDS);

  EXPECT_TRUE(ShowsText(BANNER_TEXT)) << DescribeScreen();
  EXPECT_TRUE(BannerAdController::BannerVisible());
  EXPECT_TRUE(log.Contains("[Banner] SHOWN"));
  EXPECT_TRUE(log.Contains("[Banner] Start — IsReady=true rcResolved=True cfg=ok showBanner=True"))
      << "the served configuration ends the wait for it";
  // The play controls rise above it.
  std::optional<playtest::ScreenItem> toggle = Find("AutoPlayControls/toggleButton");
  std::optional<playtest::ScreenItem> banner = Item(BANNER_TEXT);
  ASSERT_TRUE(toggle && banner) << DescribeScreen();
  EXPECT_LE(toggle->y + toggle->height, banner->y);
}

// With the banner the whole chat rises by its height: the choices keep their place under the mission bar, clear of
// the chat's melting top edge, and end above the banner. Once ads are removed the chat comes back down whole.
TEST_F(AdsJourneyTest, TheBannerRaisesTheWholeChatSoTheChoicesKeepTheirRoom) {
  struct Layout {
    // From the mission's name to the first option, and the last option's bottom edge.
    float barToFirst = 0;
    float lastBottom = 0;
  };
  auto onScreen = [this](std::string_view pathSuffix) {
    std::vector<playtest::ScreenItem> found;
    for (const auto& item : driver->Screen())
      if (item.path.ends_with(pathSuffix)) found.push_back(item);
    return found;
  };
  auto measure = [&]() -> Layout {
    const std::vector<playtest::ScreenItem> options = onScreen("ScrollView/Content/choiceButton");
    const std::vector<playtest::ScreenItem> name = onScreen("missionBar/missionContent/missionNameText");
    EXPECT_TRUE(!name.empty() && !options.empty()) << DescribeScreen();
    if (name.empty() || options.empty()) return {};
    return {options.front().y - name.front().y, options.back().y + options.back().height};
  };
  Launch();
  // The story waits for taps, so no choice comes while the banner loads.
  ASSERT_TRUE(PlayUntil(BannerAdController::BannerVisible)) << DescribeScreen();
  ASSERT_TRUE(PlayUntil([&] { return !onScreen("ScrollView/Content/choiceButton").empty(); })) << DescribeScreen();
  Linger(1);
  const Layout with = measure();
  const std::optional<playtest::ScreenItem> banner = Item(BANNER_TEXT);
  ASSERT_TRUE(banner) << DescribeScreen();

  DependencyResolver::Resolve<UserDataManager>()->SetAdRemoved(true);
  Linger(2);
  ASSERT_FALSE(BannerAdController::BannerVisible());
  const Layout without = measure();

  EXPECT_NEAR(with.barToFirst, without.barToFirst, 1);
  EXPECT_LE(with.lastBottom, banner->y);
  EXPECT_GT(without.lastBottom, with.lastBottom) << "the chat comes back down";
}

// Chapter 2 costs more tickets than the player has, so the end of chapter 1 offers tickets for a video, twice a
// window; the third waits for the rest to pass.
TEST_F(AdsJourneyTest, TheTicketVideoStopsAtItsCapShowsTheRestAndComesBackAfterIt) {
  constexpr int CAP = 2;
  constexpr int AMOUNT = 2;
  constexpr const char* WATCH = "watchAdButton";
  ServeConfig([](CommonRemoteConfig& config) {
    config.starterTickets = 0;
    config.freeChaptersCount = 1;
    config.ticketCostPerChapter = 20;
    config.ticketRefillRvDailyCap = CAP;
    config.ticketRefillRvAmount = AMOUNT;
  });
  playNext = true;
  Launch();
  for (int watched = 0; watched < CAP; ++watched) {
    ASSERT_TRUE(PlayUntil([&] { return Shows(WATCH); })) << DescribeScreen();
    const float before = SavedGame()->currency.ticket;
    ASSERT_TRUE(TapItem(WATCH));
    WatchToTheEnd();
    EXPECT_EQ(SavedGame()->currency.ticket, before + AMOUNT);
    EXPECT_EQ(SavedGame()->rvCaps.at(0).count, watched + 1);
  }

  ASSERT_TRUE(PlayUntil([&] { return Shows("homeButton"); })) << DescribeScreen();
  Linger(1);
  EXPECT_FALSE(Shows(WATCH));
  const std::string rest = TicketRvDailyCap::FormatRemaining(OutOfTicketsPanel::PLACEMENT_RV);
  EXPECT_TRUE(rest.starts_with("11h 59m") || rest == "12h 00m") << rest;
  EXPECT_TRUE(ShowsText(rest)) << DescribeScreen();
  RvCapState capped = SavedGame()->rvCaps.at(0);
  EXPECT_EQ(capped.count, CAP);
  EXPECT_GT(capped.cooldownUnix, 0);

  driver->Skip(TicketRvDailyCap::COOLDOWN_SECS);
  // The day that passed also refills tickets, at the ticket clock's next tick; the count before the video waits for it.
  Linger(TICKET_TICK_SECONDS);
  ASSERT_TRUE(PlayUntil([&] { return Shows(WATCH); })) << DescribeScreen();
  const float before = SavedGame()->currency.ticket;
  ASSERT_TRUE(TapItem(WATCH));
  WatchToTheEnd();
  std::optional<GameData> game = SavedGame();
  EXPECT_EQ(game->currency.ticket, before + AMOUNT);
  EXPECT_EQ(game->rvCaps.at(0), (RvCapState{std::string(OutOfTicketsPanel::PLACEMENT_RV), 1, 0}));
}

// Once an interstitial was watched, the next chapter brings the no-ads tab, whose tap opens the remove-ads offer.
TEST_F(AdsJourneyTest, TheNoAdsTabFollowsTheFirstInterstitialAndOpensTheOffer) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Shows("buyButton"); })) << DescribeScreen();
  ASSERT_TRUE(TapItem("RemoveAdsPopupPanel/card/closeButton"));
  EXPECT_FALSE(Shows(NO_AD));
  bool started = false;
  ScopedConnection watch = ZB_EpisodePlayer::OnEpisodeStarted.Connect([&](float) { started = true; });
  playNext = true;
  ASSERT_TRUE(PlayUntil([&] { return started; })) << DescribeScreen();
  Linger(SideNoAdButton::DEFAULT_APPEAR_DELAY + 1);

  ASSERT_TRUE(TapItem(NO_AD)) << DescribeScreen();
  driver->Step(1);
  EXPECT_TRUE(Shows("buyButton"));
  EXPECT_FALSE(Shows(NO_AD));
  EXPECT_TRUE(log.Contains("[SideNoAdButton] Opened ShopPanel for episode 2."));
}

// The remove-ads offer follows the first chapter's interstitial; bought, it ends the banner at once, the interstitial
// after the next chapter and the side offer of the purchase.
TEST_F(AdsJourneyTest, BuyingTheRemovalOfAdsEndsTheBannerTheInterstitialAndTheNoAdsOffer) {
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Shows("buyButton"); })) << DescribeScreen();
  ASSERT_EQ(Count("[AnalyticsLocal] interstitial_shown"), 1);
  ASSERT_TRUE(ShowsText(BANNER_TEXT));

  ASSERT_TRUE(TapItem("buyButton"));
  ASSERT_TRUE(PlayUntilShown("storeBuyButton")) << DescribeScreen();
  ASSERT_TRUE(TapItem("storeBuyButton"));
  Linger(1);
  EXPECT_TRUE(log.Contains("iap_purchased pack='Remove Ads'"));
  EXPECT_FALSE(ShowsText(BANNER_TEXT));
  EXPECT_FALSE(BannerAdController::BannerVisible());

  playNext = true;
  // The purchase's thank-you pop-up waits under the chapter-end panel, and is answered once it can be reached.
  ASSERT_TRUE(PlayUntil([&] {
    TapItem("popupButton");
    return OnStoryEndPanel();
  })) << DescribeScreen();
  EXPECT_EQ(Count("[AnalyticsLocal] interstitial_shown"), 1);
  EXPECT_TRUE(log.Contains("[SideNoAdButton] Ads removed — skipping episode 2."));
  EXPECT_FALSE(ShowsText(BANNER_TEXT));
  Close();
  std::optional<GameData> game = SavedGame();
  ASSERT_TRUE(game);
  EXPECT_TRUE(game->iap.isAdRemoved);
}

}  // namespace
}  // namespace lorimend::testing
