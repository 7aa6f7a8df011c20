/*
 * Drives the ads module and its ad network adapter over a simulated network and consent platform,
 * stepping frames by hand. A test may first set up consent and answer its screen; it then starts
 * network, adapter and module together and lets a second of frames pass. Bus listeners turn ad
 * events into lines of one trace, which tests compare whole, so the order of events and their
 * absence count as much as their content. Consent is checked on the flags the network ends up
 * with. The network has to outlive the module built over it, an order that teardown keeps.
 */
#include "services/ads/AdNetworkAdProvider.h"

#include "services/ads/TarsidoAdsModule.h"
#include "services/consent/ConsentBridgeRegistry.h"
#include "services/consent/ConsentPlatformBridge.h"
#include "services/consent/TarsidoConsentModule.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "vendors/SandboxFixture.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxAds.h"
#include "vendors/sandbox/SandboxConsent.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using Trace = std::vector<std::string>;

constexpr double START_SECONDS = 1;
constexpr double LOAD_SECONDS = 1;
constexpr double WATCHED_SECONDS = 3.5;

AdNetworkConfig NetworkConfig() {
  AdNetworkConfig config;
  config.sdkKey = "fake-ad-network-sdk-key-0000";
  return config;
}

// The expected traces name these ids, so the tests rely on the config choosing its Android fields
// on the machine that runs them.
AdsConfig Units() {
  AdsConfig config;
  config.interstitialAndroid = "unit-i";
  config.rewardedAndroid = "unit-r";
  config.bannerAndroid = "unit-b";
  return config;
}

class AdNetworkAdProviderTest : public lorimend::testing::SandboxFixture {
 protected:
  // Subscribes before a module exists, so the events of its start would be caught too.
  void SetUp() override {
    SandboxFixture::SetUp();
    IEventBus& bus = TarsidoSDK::EventBus();
    _subscriptions.push_back(bus.Subscribe<AdShownEvent>(
        [this](const AdShownEvent& e) { trace.push_back(fmt::format("shown {} {}", NameOf(e.format), e.placement)); }));
    _subscriptions.push_back(bus.Subscribe<AdRewardedEvent>([this](const AdRewardedEvent& e) {
      trace.push_back(fmt::format("rewarded {} {}", e.rewardLabel, e.rewardAmount));
    }));
    _subscriptions.push_back(bus.Subscribe<AdClosedEvent>(
        [this](const AdClosedEvent& e) { trace.push_back(fmt::format("closed {}", NameOf(e.format))); }));
    _subscriptions.push_back(bus.Subscribe<AdImpressionEvent>([this](const AdImpressionEvent& e) {
      trace.push_back(fmt::format("impression {} {} {} {}", NameOf(e.format), e.adUnitId, e.networkName, e.placement));
    }));
  }
  // Takes the module down first, then the network it was built over, then the consent platform.
  // Tests with several cases call this between cases and the framework calls it once more at the
  // end, so it has to work on pointers that are already empty. The consent module is kept. The
  // listeners are gone after the first call, so later cases can check state but not the trace.
  void TearDown() override {
    module.reset();
    network.reset();
    Vendor<ConsentPlatform>::Install(nullptr);
    _subscriptions.clear();
    TarsidoSDK::Shutdown();
  }

  // The consent module over the sandbox's consent platform, through the bridge.
  void MakeConsent() {
    Vendor<ConsentPlatform>::Install(std::make_shared<SandboxConsent>(ConsentSandboxSettings{}));
    ConsentPlatformBridge::Register();
    ConsentFlowConfig config;
    config.consentSettingsId = "fake-consent-settings-0000";
    consent = std::make_shared<TarsidoConsentModule>(config);
    // No frame is stepped here, so initialisation has to be complete by the time the call returns.
    EXPECT_TRUE(consent->InitializeAsync().Succeeded());
  }
  // Opens the banner, or the settings screen, and answers it with the taps.
  void Answer(bool settingsScreen, const std::vector<std::string>& taps) {
    Task<GdprStatus> asked =
        settingsScreen ? consent->ShowConsentSettingsAsync() : consent->RequestConsentPlatformAsync();
    // The screen gets two frames to come up before the first tap.
    frames.Step(2);
    for (const std::string& button : taps) Tap(button);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(asked.IsDone());
  }

  // Hands over the consent module as it stands, which is null unless MakeConsent ran. The result
  // of initialisation is kept and not checked, because some tests expect it to be still running
  // after the second stepped here.
  void Start(AdNetworkConfig config = NetworkConfig(), AdsSandboxSettings sandbox = {}) {
    network = std::make_unique<SandboxAds>(std::move(sandbox));
    module = std::make_unique<TarsidoAdsModule>(
        Units(), std::make_unique<AdNetworkAdProvider>(std::move(config), consent, *network));
    initialized = module->InitializeAsync();
    frames.StepSeconds(START_SECONDS);
  }
  // Consent comes first, do-not-sell second. Both are empty while the adapter is still waiting for
  // an answer.
  std::pair<std::optional<bool>, std::optional<bool>> Flags() const {
    return {network->HasUserConsent(), network->DoNotSell()};
  }

  std::shared_ptr<TarsidoConsentModule> consent;
  std::unique_ptr<SandboxAds> network;
  // Declared after the network, so it is destroyed before it even without TearDown.
  std::unique_ptr<TarsidoAdsModule> module;
  Task<> initialized;
  Trace trace;

 private:
  std::vector<IEventBus::Subscription> _subscriptions;
};

TEST_F(AdNetworkAdProviderTest, RefusesAnEmptyKey) {
  SandboxAds ads({});
  try {
    AdNetworkAdProvider provider(AdNetworkConfig{}, nullptr, ads);
    FAIL() << "built without a key";
  } catch (const std::logic_error& error) {
    EXPECT_EQ(error.what(), AdNetworkAdProvider::EMPTY_KEY_MESSAGE);
  }
}

TEST_F(AdNetworkAdProviderTest, EachRewardedCloseReportsWhetherThatAdEarnedItsReward) {
  Start();
  ASSERT_TRUE(initialized.Succeeded());
  // Both passes use the same module and network, so the second also shows that a reward earned by
  // one ad does not carry over to the next.
  for (auto [watchSeconds, earned] : {std::pair{WATCHED_SECONDS, true}, {1.0, false}}) {
    SCOPED_TRACE(watchSeconds);
    static_cast<void>(module->LoadRewardedAsync());
    frames.StepSeconds(LOAD_SECONDS);
    trace.clear();
    Task<bool> shown = module->ShowRewardedAsync("choice");
    frames.StepSeconds(watchSeconds);
    Tap("adCloseButton");

    ASSERT_TRUE(shown.IsDone());
    EXPECT_EQ(shown.Result(), earned);
    Trace expected{"shown Rewarded choice", "impression Rewarded unit-r SandboxNetwork choice"};
    // Watching for 3.5 seconds gives four lines, with the reward between impression and close; 1.0
    // second gives three.
    if (earned) expected.emplace_back("rewarded reward 1");
    expected.emplace_back("closed Rewarded");
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(AdNetworkAdProviderTest, ASecondAdapterOverANetworkAlreadyStartedIsReadyAtOnce) {
  Start();
  ASSERT_TRUE(initialized.Succeeded());
  module->Shutdown();
  // The new module is built before the assignment destroys the old one, so for a moment two
  // adapters stand over one network.
  module = std::make_unique<TarsidoAdsModule>(
      Units(), std::make_unique<AdNetworkAdProvider>(NetworkConfig(), consent, *network));
  initialized = module->InitializeAsync();
  // No frame has passed since the call: with the network already running there is nothing to wait
  // for.
  ASSERT_TRUE(initialized.Succeeded());
  static_cast<void>(module->LoadInterstitialAsync());
  frames.StepSeconds(LOAD_SECONDS);
  EXPECT_TRUE(module->IsInterstitialReady());
}

TEST_F(AdNetworkAdProviderTest, ANetworkSlowToStartHoldsUpNothingAndItsAdsLoadOnceItHasStarted) {
  AdsSandboxSettings slow;
  // The network needs three seconds more than the adapter will wait. Start steps 1 second and the
  // test then steps the limit, so the module is checked at limit + 1, when it has stopped waiting
  // but the network is still two seconds from running.
  slow.initializeSeconds = static_cast<float>(AdNetworkAdProvider::START_LIMIT_SECONDS) + 3;
  Start(NetworkConfig(), slow);
  EXPECT_FALSE(initialized.IsDone());
  frames.StepSeconds(AdNetworkAdProvider::START_LIMIT_SECONDS);
  ASSERT_TRUE(initialized.Succeeded());
  EXPECT_TRUE(module->IsReady());

  static_cast<void>(module->LoadRewardedAsync());
  frames.StepSeconds(LOAD_SECONDS);
  // This is limit + 2. With the default delay of 5 seconds the first retry falls at about limit +
  // 6, after the network's start at limit + 3.
  EXPECT_FALSE(module->IsRewardedReady());
  // The load refused while the network was down is tried again until one succeeds.
  frames.StepSeconds(2 * AdsConfig{}.retryLoadDelaySeconds);
  EXPECT_TRUE(module->IsRewardedReady());
}

TEST_F(AdNetworkAdProviderTest, RevenueWithoutImpressionInformationIsReportedAsNothingFromNoNetwork) {
  Start();
  static_cast<void>(module->LoadInterstitialAsync());
  frames.StepSeconds(LOAD_SECONDS);
  std::vector<AdImpressionEvent> impressions;
  // The shared trace leaves out revenue and creative id, so this test collects whole events. The
  // subscription is declared after the vector its lambda refers to and so goes first.
  IEventBus::Subscription listening = TarsidoSDK::EventBus().Subscribe<AdImpressionEvent>(
      [&](const AdImpressionEvent& e) { impressions.push_back(e); });
  network->interstitial.revenuePaid.Emit("unit-i", std::nullopt);
  // ASSERT stops the test here, since the lines below index the first element.
  ASSERT_EQ(impressions.size(), 1U);
  EXPECT_EQ(impressions[0].adUnitId, "unit-i");
  EXPECT_EQ(impressions[0].networkName, "");
  EXPECT_EQ(impressions[0].revenueUsd, 0);
  EXPECT_EQ(impressions[0].creativeId, "");
}

TEST_F(AdNetworkAdProviderTest, AnInterstitialAnswersTrueOnceClosed) {
  Start();
  static_cast<void>(module->LoadInterstitialAsync());
  frames.StepSeconds(LOAD_SECONDS);
  ASSERT_TRUE(module->IsInterstitialReady());
  trace.clear();

  Task<bool> shown = module->ShowInterstitialAsync("chapter_end");
  frames.Step(2);
  // Frames alone must not finish the show; the answer waits for the close button.
  EXPECT_FALSE(shown.IsDone());
  Tap("adCloseButton");

  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(trace, (Trace{"shown Interstitial chapter_end", "impression Interstitial unit-i SandboxNetwork chapter_end",
                          "closed Interstitial"}));
}

TEST_F(AdNetworkAdProviderTest, ABannerReportsItsRevenue) {
  Start();
  static_cast<void>(module->LoadBannerAsync(BannerPosition::Top));
  module->ShowBanner();
  // ShowBanner takes no placement, so the report carries the fixed word "banner". No frame is
  // stepped before the check.
  EXPECT_EQ(trace, (Trace{"impression Banner unit-b SandboxNetwork banner"}));
}

TEST_F(AdNetworkAdProviderTest, TheAnswerOnTheConsentScreenReachesTheNetworkFlags) {
  struct Case {
    std::vector<std::string> taps;
    bool consent;
  };
  // Saving the detailed page untouched counts as a refusal, while switching on consentSwitch2
  // alone is enough for consent. Do-not-sell is the opposite of consent, so accepting gives true
  // and false.
  for (const auto& [taps, expected] : {Case{{"consentAcceptAllButton"}, true}, Case{{"consentDenyAllButton"}, false},
                                       Case{{"consentMoreButton", "consentSwitch2", "consentSaveButton"}, true},
                                       Case{{"consentMoreButton", "consentSaveButton"}, false}}) {
    SCOPED_TRACE(taps.back());
    // Drops the stored answer so that no case begins with the one before it. Removing a file that
    // does not exist is no error, which covers the first case.
    std::filesystem::remove(SandboxFile(SandboxConsent::FILE_NAME));
    MakeConsent();
    Answer(false, taps);
    Start();
    EXPECT_EQ(Flags(), std::pair(std::optional(expected), std::optional(!expected)));
    TearDown();
  }
}

TEST_F(AdNetworkAdProviderTest, WithoutAnAnswerOrAConsentModuleTheNetworkHasConsent) {
  for (bool withModule : {true, false}) {
    if (withModule) MakeConsent();
    Start();
    EXPECT_TRUE(initialized.Succeeded());
    EXPECT_EQ(Flags(), std::pair(std::optional(true), std::optional(false)));
    TearDown();
    // TearDown keeps the consent module, so it is dropped here for the second pass to start with
    // none.
    consent.reset();
  }
}

TEST_F(AdNetworkAdProviderTest, ConsentWithdrawnLaterReachesTheNetworkAtOnce) {
  MakeConsent();
  Answer(false, {"consentAcceptAllButton"});
  Start();
  ASSERT_EQ(Flags(), std::pair(std::optional(true), std::optional(false)));

  // Nothing is started again, so the new flags can only come from the running adapter following
  // the consent module.
  Answer(true, {"consentDenyAllButton"});
  EXPECT_EQ(Flags(), std::pair(std::optional(false), std::optional(true)));

  Answer(true, {"consentAcceptAllButton"});
  EXPECT_EQ(Flags(), std::pair(std::optional(true), std::optional(false)));
}

TEST_F(AdNetworkAdProviderTest, AStartWaitingForConsentGivesUpAfterItsLimitOfRealTime) {
  MakeConsent();
  AdNetworkConfig config = NetworkConfig();
  config.waitForGdprBeforeInit = true;
  Start(config);
  // With a limit of T seconds, Start has used 1 and this uses T - 2, which stops one second short.
  // The next step ends at T + 1, leaving the network a second to start.
  frames.StepSeconds(config.gdprWaitTimeoutSeconds - 2 * START_SECONDS);
  EXPECT_FALSE(network->IsInitialized());
  EXPECT_EQ(Flags(), std::pair(std::optional<bool>(), std::optional<bool>()));

  frames.StepSeconds(2 * START_SECONDS);
  EXPECT_TRUE(initialized.Succeeded());
  // Giving up without an answer counts as consent.
  EXPECT_EQ(Flags(), std::pair(std::optional(true), std::optional(false)));
}

TEST_F(AdNetworkAdProviderTest, AStartWaitingForConsentGoesOnOnceThePlayerAnswers) {
  MakeConsent();
  AdNetworkConfig config = NetworkConfig();
  config.waitForGdprBeforeInit = true;
  Start(config);
  EXPECT_FALSE(network->IsInitialized());
  Answer(false, {"consentDenyAllButton"});
  // The answer ends the wait, but the network still needs frames of its own to start.
  frames.StepSeconds(START_SECONDS);
  EXPECT_TRUE(initialized.Succeeded());
  EXPECT_EQ(Flags(), std::pair(std::optional(false), std::optional(true)));
}

TEST_F(AdNetworkAdProviderTest, TestDevicesReachTheNetworkOnlyWhenSwitchedOnAndGiven) {
  struct Case {
    bool enabled;
    std::vector<std::string> ids;
    size_t handed;
  };
  // Two ids arrive as two when the switch is on; with it off, the one given id is held back.
  for (const auto& [enabled, ids, handed] :
       {Case{true, {"device-a", "device-b"}, 2}, Case{true, {}, 0}, Case{false, {"device-a"}, 0}}) {
    AdNetworkConfig config = NetworkConfig();
    config.enableTestAds = enabled;
    config.testDeviceAdvertisingIds = ids;
    Start(config);
    EXPECT_EQ(network->TestDevices().size(), handed);
    // Without this the next Start would replace the network while the old module still stood on
    // it.
    TearDown();
  }
}

}  // namespace
}  // namespace lorimend::services
