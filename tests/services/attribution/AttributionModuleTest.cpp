/*
 * Checks AttributionModule: what it sends to the attribution service, how it decodes deep links
 * and hands them to a handler, and which milestones it counts once per install. Start registers
 * the module and steps frames until the service runs, but several tests call OnLinkResolved or the
 * logging methods on a module that was never started. A link that arrives without a handler is
 * buffered, so the order of registration and arrival is varied throughout. Milestones live in the
 * preference store, which Launch reopens, so they carry over a simulated relaunch.
 */
#include "services/attribution/AttributionModule.h"

#include "services/analytics/SandboxServices.h"
#include "services/attribution/SdkMilestones.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/modules/RevenueReportingGate.h"
#include "vendors/Vendors.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace lorimend::services {
namespace {

using testing::Lines;

// The campaign is encoded twice: %2520 becomes %20 and then a space. The story id is encoded once,
// so both have to end up with plain spaces.
constexpr const char* LINK_URL = "https://lorimend.test/open?utm_campaign=winter%2520sale&story_id=s%2042";

// Both fields are filled in because the module's constructor throws when either is empty.
AttributionConfig Config() { return {.sdkKey = "key-1", .sdkSecret = "secret-1"}; }

// Adds the attribution module and a list of received links to the sandbox services.
class AttributionTest : public testing::SandboxServicesTest {
 protected:
  // The sandbox resolves this link as soon as the service starts.
  void LaunchWithLink(std::string passthrough = {}) {
    SandboxSettings settings;
    settings.attribution.deepLink = SandboxDeepLink{LINK_URL, std::move(passthrough), true};
    // No delay, so the link arrives within the few frames the test steps.
    settings.attribution.linkDelaySeconds = 0;
    Launch(settings);
  }

  std::shared_ptr<AttributionModule> Start() {
    auto module = std::make_shared<AttributionModule>(Config(), nullptr);
    TarsidoSDK::Register(module);
    Task<> initialised = TarsidoSDK::InitializeAsync();
    // The service starts on a later frame, so the module must not be ready right after the call.
    EXPECT_FALSE(module->IsReady());
    frames.Step(3);
    EXPECT_TRUE(initialised.Succeeded());
    EXPECT_TRUE(module->IsReady());
    return module;
  }

  // The handler captures this fixture and copies each link into the shared list. Handlers
  // registered twice add to the same list, which is how a double delivery would show.
  IUaModule::DeepLinkHandler Collect() {
    return [this](const DeepLinkData& link) { links.push_back(link); };
  }

  template <typename T>
  static void Publish(T payload) {
    TarsidoSDK::EventBus().Publish(std::move(payload));
  }

  Lines AttributionJournal() const { return Journal(SandboxAttribution::FILE_NAME); }

  std::vector<DeepLinkData> links;
};

DeepLinkData SandboxLink() {
  // The expected result of LINK_URL: the campaign is taken from utm_campaign, there is no media
  // source because the link has no utm_source, and the passthrough is empty.
  return {LINK_URL, "winter sale", std::nullopt, true, "", {{"story_id", "s 42"}, {"utm_campaign", "winter sale"}}};
}

TEST_F(AttributionTest, WithoutTheServiceSendingOnlyWarns) {
  // Removes the client that Launch installed. Each call then has to log a warning naming what is
  // not sent and return without throwing.
  Vendor<Attribution>::Install(nullptr);
  AttributionModule module(Config(), nullptr);
  module.LogEvent("level_up", {{"step", 1}});
  module.LogRevenueEvent("bonus", 0.5, {});
  module.SetCustomerUserId("player-1");
  EXPECT_EQ(TakeLines("UA"),
            (Lines{"W: The attribution service is not part of this build; level_up is not sent.",
                   "W: The attribution service is not part of this build; bonus is not sent.",
                   "W: The attribution service is not part of this build; the customer user id is not sent."}));
}

TEST_F(AttributionTest, StartsAFrameLaterAndReleasesWhatCameBefore) {
  auto module = std::make_shared<AttributionModule>(Config(), nullptr);
  // Calls made before the service starts are held and written in their original order once it
  // does. The facade's SetUserId joins them although the module is merely registered and not yet
  // initialised.
  module->LogEvent("early", {{"step", 1}});
  module->LogRevenueEvent("bonus", 0.5, {});
  TarsidoSDK::Register(module);
  TarsidoGame::Ua::SetUserId("player-1");
  // Nothing may reach the journal yet, so the lines found later were released by the start.
  EXPECT_TRUE(AttributionJournal().empty());

  Task<> initialised = TarsidoSDK::InitializeAsync();
  frames.Step();
  EXPECT_TRUE(initialised.Succeeded());
  EXPECT_EQ(TakeLines("UA"), (Lines{"I: DeepLink handler registered.", "I: Singular SDK started."}));
  EXPECT_EQ(AttributionJournal(), (Lines{
                                      R"(Event {"name":"early","attributes":{"step":1}})",
                                      R"(CustomRevenue {"name":"bonus","currency":"USD","amount":0.5,"attributes":{}})",
                                      R"(SetCustomUserId {"id":"player-1"})",
                                  }));
}

TEST_F(AttributionTest, TheInjectedLinkReachesAHandlerRegisteredBeforeOrAfterTheModuleExists) {
  enum class When { BeforeTheModule, BeforeTheLink, AfterTheLink };
  for (When when : {When::BeforeTheModule, When::BeforeTheLink, When::AfterTheLink}) {
    SCOPED_TRACE(static_cast<int>(when));
    // Each round needs a new launch, and the module of the previous round has to be gone before
    // its client is replaced.
    TarsidoSDK::Shutdown();
    LaunchWithLink();
    links.clear();
    // No module exists yet, so the facade keeps the handler until HandOverDeepLinkHandler passes
    // it on further down.
    if (when == When::BeforeTheModule) TarsidoGame::Ua::RegisterDeepLinkHandler(Collect());
    auto module = std::make_shared<AttributionModule>(Config(), nullptr);
    TarsidoSDK::Register(module);
    if (when == When::BeforeTheLink) TarsidoGame::Ua::RegisterDeepLinkHandler(Collect());
    Task<> initialised = TarsidoSDK::InitializeAsync();
    frames.Step(3);
    if (when == When::BeforeTheModule) TarsidoGame::Ua::HandOverDeepLinkHandler();
    if (when == When::AfterTheLink) TarsidoGame::Ua::RegisterDeepLinkHandler(Collect());
    EXPECT_EQ(links, (std::vector<DeepLinkData>{SandboxLink()}));
    // A further handover after the delivery must not deliver the link a second time, whichever
    // order was used.
    TarsidoGame::Ua::HandOverDeepLinkHandler();
    EXPECT_EQ(links.size(), 1U);
  }
}

TEST_F(AttributionTest, ALinkIsDecodedWithItsPassthroughMergedIn) {
  auto module = std::make_shared<AttributionModule>(Config(), nullptr);
  // The handler is registered before any link resolves, so nothing is buffered and each case is
  // delivered at once. The service itself is never started here.
  module->RegisterDeepLinkHandler(Collect());
  struct Case {
    std::map<std::string, std::string> urlParameters;
    std::string passthrough;
    ParameterMap raw;
    std::optional<std::string> campaign, mediaSource;
  };
  // The passthrough is read loosely. Braces and quotes are stripped, and pieces without a
  // separator or with an empty key are dropped. It is percent-decoded, and "=" splits once, so
  // "s1&x=2" stays whole. Text with no separator is kept under "passthrough". URL values are
  // decoded twice, a%2520b giving "a b", while "+" stays as it is and broken escapes such as %zz
  // are left alone. When both sources have a key, the passthrough wins: utm_source is "mail" and
  // not "ads".
  for (const auto& [urlParameters, passthrough, raw, campaign, mediaSource] : {
           Case{{}, R"( {"story_id": "s1", x : 2,broken, "":3} )", {{"story_id", "s1"}, {"x", "2"}}, {}, {}},
           Case{{}, "%22story_id%22=s1&x=2", {{"story_id", "s1&x=2"}}, {}, {}},
           Case{{}, "hello", {{"passthrough", "hello"}}, {}, {}},
           Case{{{"utm_campaign", "a%2520b"}, {"utm_source", "x+y"}},
                "",
                {{"utm_campaign", "a b"}, {"utm_source", "x+y"}},
                "a b",
                "x+y"},
           Case{{{"utm_source", "ads"}}, "utm_source=mail", {{"utm_source", "mail"}}, {}, "mail"},
           Case{{{"q", "100%zz"}, {"r", "%E2%9C%93%"}}, "", {{"q", "100%zz"}, {"r", "\u2713%"}}, {}, {}},
       }) {
    links.clear();
    module->OnLinkResolved({"https://x.test/l", passthrough, false, urlParameters});
    ASSERT_EQ(links.size(), 1U) << passthrough;
    // The passthrough field keeps the text as it arrived; decoding affects the merged parameters.
    EXPECT_EQ(links[0], (DeepLinkData{"https://x.test/l", campaign, mediaSource, false, passthrough, raw}))
        << passthrough;
  }
}

TEST_F(AttributionTest, OnlyTheNewestLinkWaitsForAHandlerAndIsDeliveredOnce) {
  auto module = std::make_shared<AttributionModule>(Config(), nullptr);
  module->OnLinkResolved({"https://x.test/first", "", false, {}});
  // The buffer has room for one link, so the second replaces the first.
  module->OnLinkResolved({"https://x.test/second", "", false, {}});
  EXPECT_EQ(TakeLines("UA").back(), "I: [DeepLink] No handler registered yet — buffering link.");
  module->RegisterDeepLinkHandler(Collect());
  // The first registration used up the buffered link, so this one receives nothing and logs
  // nothing.
  module->RegisterDeepLinkHandler(Collect());
  ASSERT_EQ(links.size(), 1U);
  EXPECT_EQ(links[0].url, "https://x.test/second");
  EXPECT_EQ(TakeLines("UA"), (Lines{"I: DeepLink: delivering buffered link to newly registered handler."}));

  // Null removes the handler, so the third link is buffered. Registering null again while it waits
  // discards it, which is why the last handler gets nothing.
  module->RegisterDeepLinkHandler(nullptr);
  module->OnLinkResolved({"https://x.test/third", "", false, {}});
  module->RegisterDeepLinkHandler(nullptr);
  module->RegisterDeepLinkHandler(Collect());
  EXPECT_EQ(links.size(), 1U);
}

TEST_F(AttributionTest, AHandlerThatThrowsLosesTheLinkOrThrowsIntoItsRegistration) {
  auto module = std::make_shared<AttributionModule>(Config(), nullptr);
  auto throwing = [](const DeepLinkData&) { throw std::runtime_error("bad handler"); };
  // With a handler in place, an exception during the dispatch is caught and logged. The link is
  // not put back into the buffer, so the next handler does not get it.
  module->RegisterDeepLinkHandler(throwing);
  TakeLines("UA");
  module->OnLinkResolved({"https://x.test/l", "", false, {}});
  EXPECT_EQ(TakeLines("UA").back(), "E: [DeepLink] Dispatch failed: bad handler");
  module->RegisterDeepLinkHandler(Collect());
  EXPECT_TRUE(links.empty());

  module->RegisterDeepLinkHandler(nullptr);
  module->OnLinkResolved({"https://x.test/l", "", false, {}});
  // A buffered link is delivered inside the registration call, so here the exception reaches the
  // caller.
  EXPECT_THROW(module->RegisterDeepLinkHandler(throwing), std::runtime_error);
}

TEST_F(AttributionTest, BusPayloadsReachTheServiceAndTheFirstPaidPurchaseCountsOncePerInstall) {
  // Shared by the purchases that should count as revenue; pack2 is published without it.
  StoreOrder order{{}, StoreOrderInfo{"t-2", "receipt"}, 4.5, "EUR"};
  Start();
  Publish(IapInitiatedEvent{"pack1"});
  // A trial becomes sng_start_trial even though it carries an order. It does not use up
  // first_purchase, which follows the paid purchase.
  Publish(IapPurchasedEvent{"trial1", "t-1", 0, "EUR", true, true, 0, "EUR", order});
  // The purchase is sent with the local price and currency, 4.5 EUR, and not with the 4.75 that
  // the analytics services report in USD.
  Publish(IapPurchasedEvent{"pack1", "t-2", 4.75, "EUR", false, false, 4.5, "EUR", order});
  Publish(IapPurchasedEvent{"pack2", "t-3", 1, "EUR", false, false, 1, "EUR", {}});
  Publish(SubscriptionRenewedEvent{"sub1", "t-4", 2});
  Publish(AdShownEvent{"unit-r", AdFormat::Rewarded, "shop"});
  Publish(AdClosedEvent{"unit-r", AdFormat::Rewarded, "shop"});
  Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  Publish(AdRewardedEvent{"unit-r", "shop", "coins", 5});
  Publish(AdImpressionEvent{"unit-b", AdFormat::Banner, "NetA", 0.01, "menu", "c-1"});
  Publish(AdClickedEvent{"unit-i", AdFormat::Interstitial, "level"});
  // The warning is still the last line although more payloads followed it, so those logged nothing
  // under this tag. The journal has no line for pack2.
  EXPECT_EQ(TakeLines("UA").back(),
            "W: The purchase of pack2 carries no store order; its purchase revenue is not reported.");
  // The closed rewarded ad and the click leave no entry.
  EXPECT_EQ(
      AttributionJournal(),
      (Lines{
          R"(Event {"name":"sng_checkout_initiated","attributes":{"sng_attr_content_id":"pack1"}})",
          R"(Event {"name":"sng_start_trial","attributes":{"sng_attr_content_id":"trial1"}})",
          R"(InAppPurchase {"name":"iap_purchase","transactionId":"t-2","price":4.5,"currency":"EUR","attributes":{"sng_attr_content_id":"pack1","sng_attr_transaction_id":"t-2","product":"pack1"}})",
          R"(Event {"name":"first_purchase","attributes":{}})",
          R"(CustomRevenue {"name":"sng_subscribe","currency":"USD","amount":2.0,"attributes":{"sng_attr_content_id":"sub1","sng_attr_transaction_id":"t-4"}})",
          R"(Event {"name":"rv_shown","attributes":{"ad_unit_id":"unit-r","ad_placement":"shop"}})",
          R"(Event {"name":"int_closed","attributes":{"ad_unit_id":"unit-i","ad_placement":"level"}})",
          R"(Event {"name":"rv_completed","attributes":{"ad_unit_id":"unit-r","ad_placement":"shop","reward_label":"coins","reward_amount":5}})",
          R"(AdRevenue {"adPlatform":"Applovin","currency":"USD","revenue":0.01,"networkName":"NetA","adUnitId":"unit-b","adType":"Banner","placementName":"menu"})",
      }));

  TarsidoSDK::Shutdown();
  Launch();
  Start();
  Publish(IapPurchasedEvent{"pack1", "t-5", 4.75, "EUR", false, false, 4.5, "EUR", order});
  // Nine lines from before the relaunch plus the new purchase make ten. No second first_purchase
  // appears, because the milestone was read back from the store.
  EXPECT_EQ(AttributionJournal().size(), 10U);

  // With the milestones cleared and the gate closed, the purchase adds first_purchase without its
  // revenue, the renewal adds nothing, and the impression passes the gate: 10 + 2 = 12 lines.
  SdkMilestones::ResetAll();
  RevenueReportingGate::SetEnabled(RevenueTarget::None);
  Publish(IapPurchasedEvent{"pack1", "t-6", 4.75, "EUR", false, false, 4.5, "EUR", order});
  Publish(SubscriptionRenewedEvent{"sub1", "t-7", 2});
  Publish(AdImpressionEvent{"unit-b", AdFormat::Banner, "NetA", 0.01, "menu", "c-1"});
  Lines journal = AttributionJournal();
  ASSERT_EQ(journal.size(), 12U);
  EXPECT_EQ(journal[10], R"(Event {"name":"first_purchase","attributes":{}})");
  EXPECT_TRUE(journal[11].starts_with("AdRevenue "));
}

TEST_F(AttributionTest, MilestonesAreMarkedOncePerInstallAcrossRelaunches) {
  EXPECT_FALSE(SdkMilestones::HasFirstOpen());
  EXPECT_TRUE(SdkMilestones::TryMarkFirstOpen());
  EXPECT_FALSE(SdkMilestones::TryMarkFirstOpen());
  // Opens the same preference file again, so the mark has to come from storage and not from
  // memory.
  Launch();
  EXPECT_TRUE(SdkMilestones::HasFirstOpen());
  EXPECT_FALSE(SdkMilestones::TryMarkFirstOpen());
  EXPECT_FALSE(SdkMilestones::HasFirstPurchase());
  // A stored 2 does not count as marked, so the milestone can still be taken once.
  store->SetInt(SdkMilestones::KEY_FIRST_PURCHASE, 2);
  EXPECT_TRUE(SdkMilestones::TryMarkFirstPurchase());
  SdkMilestones::ResetAll();
  // The relaunch shows that the reset reached the file too.
  Launch();
  EXPECT_FALSE(SdkMilestones::HasFirstOpen());
  EXPECT_TRUE(SdkMilestones::TryMarkFirstOpen());
  EXPECT_TRUE(SdkMilestones::TryMarkFirstPurchase());
}

TEST(AttributionSettings, AKeyAndASecretAreRequired) {
  struct Case {
    AttributionConfig config;
    std::string message;
  };
  for (const auto& [config, message] : {
           Case{{.sdkKey = "", .sdkSecret = "s"},
                "SingularConfig.SdkKey is empty. The Singular SDK Key is required (from Singular Dashboard > "
                "Developer Tools > SDK Integration)."},
           Case{{.sdkKey = "k", .sdkSecret = ""},
                "SingularConfig.SdkSecret is empty. The Singular SDK Secret is required alongside the SDK Key."},
       }) {
    // The message is compared in full, so the exception is caught by hand. If the constructor
    // returns normally, ADD_FAILURE reports the case that should have been refused.
    try {
      AttributionModule module(config, nullptr);
      ADD_FAILURE() << message;
    } catch (const std::logic_error& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

}  // namespace
}  // namespace lorimend::services
