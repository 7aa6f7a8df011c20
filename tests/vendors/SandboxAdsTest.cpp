/*
 * Drives the sandbox ad network on the stepped clock and compares the events it raises with an
 * expected list. Start connects handlers that append a line to trace and then initializes the
 * network; a test loads and shows ads, steps frames, taps the ad's buttons and compares trace,
 * which checks order as well as content. Banner revenue has no line in trace, so the banner tests
 * connect to it themselves.
 */
#include "SandboxFixture.h"
#include "vendors/sandbox/SandboxAds.h"

#include <string>
#include <vector>

namespace lorimend {
namespace {

constexpr const char* UNIT = "sandbox-unit-0000";

class SandboxAdsTest : public testing::SandboxFixture {
 protected:
  // Started, with every event written down in the order it came.
  void Start(AdsSandboxSettings settings = {}) {
    // A second Start replaces the network but leaves trace as it was, so a test that starts in a
    // loop has to clear trace itself.
    ads = std::make_unique<SandboxAds>(settings);
    for (auto [name, events] : {std::pair{"interstitial", &ads->interstitial}, {"rewarded", &ads->rewarded}}) {
      // The handlers outlive the loop, so each captures its own copy of the prefix; as a string it
      // can also be joined to a literal with +.
      std::string format = name;
      keep.push_back(events->loaded.Connect([this, format](std::string) { trace.push_back(format + " loaded"); }));
      keep.push_back(events->loadFailed.Connect([this, format](std::string, AdError error) {
        trace.push_back(format + " load failed " + AdErrorCodeText(error.code));
      }));
      keep.push_back(
          events->displayed.Connect([this, format](std::string) { trace.push_back(format + " displayed"); }));
      keep.push_back(events->displayFailed.Connect([this, format](std::string, AdError error) {
        trace.push_back(format + " display failed " + AdErrorCodeText(error.code));
      }));
      keep.push_back(events->hidden.Connect([this, format](std::string) { trace.push_back(format + " hidden"); }));
      keep.push_back(events->clicked.Connect([this, format](std::string) { trace.push_back(format + " clicked"); }));
    }
    keep.push_back(ads->rewardReceived.Connect([this](std::string, AdReward reward) {
      trace.push_back("reward " + reward.label + " " + std::to_string(reward.amount));
    }));
    keep.push_back(ads->initialized.Connect([this] { trace.push_back("initialized"); }));
    ads->SetSdkKey("sandbox-ads-key-0000");
    ads->Initialize();
    // The extra tenth of a second carries the clock past the configured delay, so the tests begin
    // after initialization has succeeded or failed.
    frames.StepSeconds(settings.initializeSeconds + 0.1);
  }

  // Clears trace after the load, so a test that calls this sees only what follows; lines from the
  // start or from an earlier interstitial load go too.
  void LoadRewarded() {
    ads->LoadRewarded(UNIT);
    frames.StepSeconds(1);
    trace.clear();
  }

  std::unique_ptr<SandboxAds> ads;
  // Holds the connections for as long as the fixture lives; without an owner the handlers would
  // not stay connected.
  std::vector<ScopedConnection> keep;
  std::vector<std::string> trace;
};

TEST_F(SandboxAdsTest, RewardedAdWatchedToTheEndEarnsItsRewardBeforeItCloses) {
  Start();
  LoadRewarded();
  ASSERT_TRUE(ads->IsRewardedReady(UNIT));
  ads->ShowRewarded(UNIT, "choice");
  EXPECT_FALSE(ads->IsRewardedReady(UNIT));
  // After 2.5 seconds the reward is still owed, and after 3.5 it has been earned. The comparison
  // below also fixes its place between displayed and hidden.
  frames.StepSeconds(2.5);
  EXPECT_EQ(trace, std::vector<std::string>{"rewarded displayed"});
  frames.StepSeconds(1);
  Tap("adCloseButton");
  EXPECT_EQ(trace, (std::vector<std::string>{"rewarded displayed", "reward reward 1", "rewarded hidden"}));
  EXPECT_FALSE(Shown("adCloseButton"));
}

TEST_F(SandboxAdsTest, RewardedAdClosedEarlyEarnsNothingEvenLater) {
  Start();
  LoadRewarded();
  ads->ShowRewarded(UNIT, "choice");
  frames.StepSeconds(1);
  Tap("adCloseButton");
  // Five more seconds pass the point at which a watched ad would have paid, so a reward timer that
  // survived the close would show up in trace.
  frames.StepSeconds(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"rewarded displayed", "rewarded hidden"}));
}

TEST_F(SandboxAdsTest, InterstitialClosesAndNothingIsReadyWhileItShows) {
  Start();
  ads->LoadInterstitial(UNIT);
  LoadRewarded();
  ASSERT_TRUE(ads->IsInterstitialReady(UNIT));
  ads->ShowInterstitial(UNIT, "chapter_end");
  EXPECT_FALSE(ads->IsRewardedReady(UNIT));
  // This rewarded ad is loaded, but the interstitial holds the screen: the call is refused with
  // AlreadyShowing, and the refusal is reported on a later frame.
  ads->ShowRewarded(UNIT, "choice");
  frames.Step();
  Tap("adLearnMoreButton");
  Tap("adCloseButton");
  EXPECT_EQ(trace, (std::vector<std::string>{"interstitial displayed", "rewarded display failed AlreadyShowing",
                                             "interstitial clicked", "interstitial hidden"}));
  // The refused show did not use up the rewarded ad, while the interstitial was spent by being
  // shown.
  EXPECT_TRUE(ads->IsRewardedReady(UNIT));
  EXPECT_FALSE(ads->IsInterstitialReady(UNIT));
}

TEST_F(SandboxAdsTest, SettingsChooseTheUnhappyPaths) {
  struct Case {
    AdsSandboxSettings settings;
    std::vector<std::string> expected;
  };
  AdsSandboxSettings noFill, failShow, failStart;
  noFill.noFill = true;
  failShow.failShow = true;
  failStart.failInitialization = true;
  // With no fill the load fails, so the show finds nothing ready. With a failing show the load
  // succeeds and only the display fails. With a failed start both calls report NotReady.
  for (auto& [settings, expected] :
       {Case{noFill, {"rewarded load failed NoFill", "rewarded display failed NotReady"}},
        Case{failShow, {"rewarded loaded", "rewarded display failed DisplayFailed"}},
        Case{failStart, {"rewarded load failed NotReady", "rewarded display failed NotReady"}}}) {
    trace.clear();
    Start(settings);
    ads->LoadRewarded(UNIT);
    frames.StepSeconds(1);
    // The size taken before the show catches a handler that runs inside the call; the frame
    // stepped afterwards delivers the failure.
    size_t before = trace.size();
    ads->ShowRewarded(UNIT, "choice");
    EXPECT_EQ(trace.size(), before) << "a failure is never reported inside the call that asked";
    frames.Step();
    // Initialization is checked through IsInitialized below, so its line is removed and the
    // expected lists hold only load and show results.
    std::erase(trace, "initialized");
    EXPECT_EQ(trace, expected);
    EXPECT_FALSE(Shown("adCloseButton"));
    EXPECT_EQ(ads->IsInitialized(), !settings.failInitialization);
  }
}

TEST_F(SandboxAdsTest, BannerShowsAndHidesWithoutTakingTheScreen) {
  Start();
  std::vector<std::optional<AdImpression>> paid;
  auto connection = ads->bannerRevenuePaid.Connect(
      [&](std::string, std::optional<AdImpression> impression) { paid.push_back(impression); });
  ads->CreateBanner(UNIT, BannerPlacement::BottomCenter);
  ads->ShowBanner(UNIT);
  frames.Step();
  Node* banner = SceneManager::Get().FindNode("sandboxBanner");
  ASSERT_TRUE(banner);
  // World rectangles count y up from the bottom, as the conversion in Tap shows, while pointer
  // positions count it down. A banner at y 0 therefore covers the pointer at 1900 and leaves the
  // one at 400 to the game.
  EXPECT_EQ(banner->WorldRect().y, 0);
  EXPECT_FALSE(PointerInput::IsOverInterface({540, 400}));
  EXPECT_TRUE(PointerInput::IsOverInterface({540, 1900}));
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]->networkName, "SandboxNetwork");
  ads->HideBanner(UNIT);
  frames.Step();
  EXPECT_FALSE(SceneManager::Get().FindNode("sandboxBanner"));
}

TEST_F(SandboxAdsTest, ANetworkThatNeverStartedShowsNoBannerAndEarnsNothing) {
  AdsSandboxSettings failStart;
  failStart.failInitialization = true;
  Start(failStart);
  int paid = 0;
  auto connection = ads->bannerRevenuePaid.Connect([&](std::string, std::optional<AdImpression>) { ++paid; });
  ads->CreateBanner(UNIT, BannerPlacement::BottomCenter);
  ads->ShowBanner(UNIT);
  // The frame gives a banner or a payment raised late the chance to appear before both are checked
  // for absence.
  frames.Step();
  EXPECT_FALSE(SceneManager::Get().FindNode("sandboxBanner"));
  EXPECT_EQ(paid, 0);
}

}  // namespace
}  // namespace lorimend
