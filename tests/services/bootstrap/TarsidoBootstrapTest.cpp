/*
 * Launches the whole service start-up on a stepped clock and checks which services come up, in
 * what state and with which log lines. Each test picks a bootstrap config and, where needed, a
 * change to the sandbox settings; that change must be set before Launch, which applies it while
 * installing the sandbox. Tests then step frames until the game reports ready, or for a fixed time
 * when it must not. Results are read from the service registry, the game facade, the captured log
 * and the sandbox's journal files.
 */
#include "services/ads/AdNetworkAdProvider.h"
#include "services/bootstrap/ServicesLaunch.h"
#include "services/consent/IConsentPrePrompt.h"
#include "testing/LogCapture.h"

#include "engine/core/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;

// A soft pre-prompt screen that breaks as soon as it is shown, which makes the consent flow fail.
class BrokenPrePrompt final : public Component, public IConsentPrePrompt {
 public:
  Task<> DismissAsync() override { return Broken(); }

 private:
  // Being static, the coroutine holds no pointer to the component, so it can resume even after the
  // screen's node is gone. The wait puts the throw on a later frame, while the task is already
  // running.
  static Task<> Broken() {
    co_await NextFrame();
    throw std::runtime_error("the pre-prompt broke");
  }
};

class TarsidoBootstrapTest : public lorimend::testing::ServicesLaunch {
 protected:
  // Tests that need the consent screen clear changeSandbox again before launching, which brings
  // the shipped sandbox settings back.
  void SetUp() override {
    ServicesLaunch::SetUp();
    // No consent is needed on this device, so the flow ends without a screen.
    changeSandbox = [](SandboxSettings& settings) { settings.consent.consentRequired = false; };
  }

  // Every switch off, only the shipped consent settings.
  static TarsidoBootstrapConfig ConsentOnly() {
    TarsidoBootstrapConfig config;
    config.useJsonFallback = false;
    // value() throws when there are no shipped settings, so a test stops here instead of running
    // without a consent flow.
    config.consentFlowConfig = TarsidoBootstrapConfig::FromSettings().value().consentFlowConfig;
    return config;
  }

  // Counts matching lines, so a line that holds the text twice still counts once.
  static size_t Count(const std::vector<std::string>& lines, std::string_view text) {
    return std::ranges::count_if(lines, [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  // Counts occurrences rather than lines, and a journal that was never written gives 0. The search
  // moves on by the length of the text, so matches do not overlap ("aa" is found twice in "aaaa")
  // and the text must not be empty.
  size_t JournalCount(const std::string& journal, std::string_view text) const {
    auto content = Files::Read(SandboxFile(journal)).value_or("");
    size_t count = 0;
    for (size_t at = content.find(text); at != std::string::npos; at = content.find(text, at + text.size())) ++count;
    return count;
  }

  // As a fixture member it is built before SetUp runs, so it also captures what is logged during
  // the launch.
  LogCapture log;
};

TEST_F(TarsidoBootstrapTest, WithoutSettingsNothingStarts) {
  Launch(std::nullopt);
  // Nothing signals that a start-up will not happen, so the test gives it the full ten seconds
  // before checking that the services are absent.
  frames.StepSeconds(ENOUGH_SECONDS);

  EXPECT_TRUE(
      log.Contains("TarsidoBootstrapConfig not assigned. Assign via Tarsido > Create Config > Bootstrap Config."));
  EXPECT_FALSE(TarsidoSDK::Consent());
  EXPECT_FALSE(TarsidoSDK::Analytics());
  EXPECT_FALSE(TarsidoGame::IsReady());
}

TEST_F(TarsidoBootstrapTest, WithOnlyConsentSettingsRunsConsentAndTheAppEventsBackendAndIsReady) {
  Launch(ConsentOnly());
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));

  EXPECT_TRUE(TarsidoSDK::Consent());
  EXPECT_TRUE(TarsidoSDK::Analytics());
  EXPECT_FALSE(TarsidoSDK::Ua());
  EXPECT_FALSE(TarsidoSDK::GameAnalytics());
  EXPECT_FALSE(TarsidoSDK::RemoteConfig());
  EXPECT_FALSE(TarsidoSDK::Ads());
  EXPECT_FALSE(TarsidoSDK::Iap());
  EXPECT_FALSE(TarsidoGame::Iap::Catalog());
  EXPECT_TRUE(log.Contains("AttributionConfig not assigned — UA module skipped. Attribution will not work."));
  EXPECT_TRUE(log.Contains("AdsConfig not assigned — Ads module skipped."));
  // The other analytics services were never started, so nothing reached them.
  EXPECT_EQ(JournalLines("product_analytics.jsonl"), 0u);
  EXPECT_EQ(JournalLines("game_metrics.jsonl"), 0u);
}

TEST_F(TarsidoBootstrapTest, WithoutConsentSettingsTheFlowDoesNotRunAndStartUpGoesOn) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.consentFlowConfig.reset();
  // With the shipped sandbox settings a running flow would show the accept button, so its absence
  // below proves that the flow never ran.
  changeSandbox = nullptr;
  Launch(config);
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));

  EXPECT_FALSE(Shown("consentAcceptAllButton"));
  EXPECT_TRUE(log.Contains("TarsidoBootstrapConfig.ConsentFlowConfig is not assigned — the consent flow will NOT run"));
  EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Unknown);
}

TEST_F(TarsidoBootstrapTest, PurchasesWithoutACatalogAreStartedAndReady) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.useIap = true;
  Launch(config);
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));

  EXPECT_TRUE(TarsidoSDK::Iap());
  EXPECT_TRUE(log.Contains("Module ready: IAP"));
  // Two kinds of ready: the purchase module has started and holds up nothing, but without a
  // catalog the game's purchase facade stays not ready.
  EXPECT_FALSE(TarsidoGame::Iap::IsReady());
  EXPECT_FALSE(TarsidoGame::Iap::Catalog());
}

TEST_F(TarsidoBootstrapTest, ACatalogIsPublishedWithoutPurchases) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.iapCatalog = TarsidoBootstrapConfig::FromSettings().value().iapCatalog;
  Launch(config);
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));

  // The catalog comes from the config, not from the purchase module, so prices and store ids can
  // be looked up with purchases switched off.
  EXPECT_FALSE(TarsidoSDK::Iap());
  ASSERT_TRUE(TarsidoGame::Iap::Catalog());
  EXPECT_EQ(TarsidoGame::Iap::Catalog()->GetStoreId("removeads"), "com.lorimend.game.removeads");
}

TEST_F(TarsidoBootstrapTest, ACatalogWithoutStoreIdsStopsStartUpShortOfReady) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.useIap = true;
  IapProductEntry withoutStoreIds;
  withoutStoreIds.localId = "diamondpack1";
  config.iapCatalog = IapCatalog({withoutStoreIds});
  Launch(config);
  frames.StepSeconds(ENOUGH_SECONDS);

  EXPECT_EQ(Count(log.Errors(), "Initialization failed: "), 1u);
  EXPECT_FALSE(TarsidoGame::IsReady());
  // This failure comes after the registry has started, so the registry stays initialized although
  // the game never becomes ready. The empty ad key in the next test fails earlier and leaves the
  // registry uninitialized.
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
}

TEST_F(TarsidoBootstrapTest, AnEmptyAdNetworkKeyStopsStartUpBeforeTheRegistryStarts) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.adsConfig = AdsConfig{};
  config.adNetworkConfig = AdNetworkConfig{};
  Launch(config);
  frames.StepSeconds(ENOUGH_SECONDS);

  EXPECT_TRUE(log.Contains("Initialization failed: AdNetworkConfig.sdkKey is empty."));
  EXPECT_FALSE(TarsidoSDK::Ads());
  EXPECT_FALSE(TarsidoSDK::IsInitialized());
  EXPECT_FALSE(TarsidoGame::IsReady());
}

TEST_F(TarsidoBootstrapTest, AnAdNetworkThatNeverStartsHoldsUpNeitherPurchasesNorReadiness) {
  changeSandbox = [](SandboxSettings& settings) {
    settings.consent.consentRequired = false;
    settings.ads.failInitialization = true;
  };
  Launch();
  // The time allowed is the provider's own start limit plus the usual ten seconds, since start-up
  // may have to wait that limit out first.
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady, AdNetworkAdProvider::START_LIMIT_SECONDS + ENOUGH_SECONDS));

  EXPECT_TRUE(TarsidoGame::Iap::IsReady());
  EXPECT_FALSE(TarsidoGame::Ads::IsRewardedReady());
  EXPECT_TRUE(log.Contains("The ad network has not reported its start"));
}

TEST_F(TarsidoBootstrapTest, AConsentFlowNeverAnsweredDelaysStartUpByExactlyItsLimit) {
  changeSandbox = nullptr;
  auto config = TarsidoBootstrapConfig::FromSettings();
  constexpr int LIMIT_SECONDS = 5;
  config->consentFlowConfig->maxFlowTimeoutSeconds = LIMIT_SECONDS;
  Launch(config);
  ASSERT_TRUE(StepUntil([] { return Shown("consentAcceptAllButton"); }));

  // The attribution service starts once the wait for consent ends, so it marks that moment: absent
  // at 4.8 seconds, present at 5.2. The count begins when the button is seen, slightly after the
  // flow started, so the screen must appear within 0.2 seconds for the first check to hold.
  frames.StepSeconds(LIMIT_SECONDS - 0.2);
  EXPECT_FALSE(TarsidoSDK::Ua());
  frames.StepSeconds(0.4);
  EXPECT_TRUE(TarsidoSDK::Ua());
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));
  EXPECT_EQ(Count(log.Lines(), "Consent flow exceeded 5s — proceeding with current consent state."), 1u);

  // The flow was not stopped: the player's late answer still counts.
  Tap("consentAcceptAllButton");
  // The status can still become Granted because the limit ended only the start-up's wait, while
  // the flow kept its screen open.
  EXPECT_TRUE(StepUntil([] { return TarsidoGame::Consent::GdprStatus() == GdprStatus::Granted; }));
}

TEST_F(TarsidoBootstrapTest, AConsentFlowThatFailsIsLoggedAndStartUpGoesOn) {
  TarsidoBootstrapConfig config = ConsentOnly();
  config.consentFlowConfig->attSoftPrePromptTemplate =
      ConsentPrePromptTemplate{"broken", [](Node& parent) -> Node& {
                                 // The factory builds the screen under the parent it is given and
                                 // returns it with the failing component attached, so the error
                                 // arises inside the flow itself.
                                 Node& screen = parent.AddChild("brokenPrePrompt", false);
                                 screen.Add<BrokenPrePrompt>();
                                 return screen;
                               }};
  Launch(config);
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));

  EXPECT_EQ(Count(log.Errors(),
                  "Consent flow threw — proceeding with current consent state (NotApplicable/NotRequired). "
                  "Exception: "),
            1u);
  EXPECT_EQ(Count(log.Errors(), "the pre-prompt broke"), 1u);
}

TEST_F(TarsidoBootstrapTest, ASecondBootstrapDestroysItselfAndLeavesTheServicesRunning) {
  Launch(ConsentOnly());
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));
  auto consent = TarsidoSDK::Consent();

  Node& second = SceneManager::Get().Active()->Root().AddChild("SecondBootstrap");
  second.Add<TarsidoBootstrap>(ConsentOnly());
  // These frames let the second bootstrap start, find the first one and have its node removed.
  frames.Step(2);

  EXPECT_FALSE(SceneManager::Get().FindNode("SecondBootstrap", true));
  // The same service object as before shows that the second bootstrap did not replace or restart
  // the running modules.
  EXPECT_EQ(TarsidoSDK::Consent(), consent);
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
}

TEST_F(TarsidoBootstrapTest, FirstOpenIsSentOnTheFirstStartOnlyAndGameStartOnEveryStart) {
  Launch();
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));
  // The folder and preference store outlive the relaunch, so the second start knows that it is not
  // the first, and the journals hold the events of both runs.
  Relaunch();
  ASSERT_TRUE(StepUntil(TarsidoGame::Iap::IsReady));

  // Analytics events carry no parameters; the progression backend's design events of the same names carry a value.
  EXPECT_EQ(JournalCount("attribution.jsonl", R"("name":"first_open")"), 1u);
  EXPECT_EQ(JournalCount("product_analytics.jsonl", R"("name":"first_open","parameters":{})"), 1u);
  // Matching the empty parameters as well keeps out events of the same name that carry a value.
  // Two starts give two game_start entries but a single first_open.
  EXPECT_EQ(JournalCount("product_analytics.jsonl", R"("name":"game_start","parameters":{})"), 2u);
}

}  // namespace
}  // namespace lorimend::services
