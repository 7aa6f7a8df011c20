/*
 * Checks how CompositeAnalyticsModule passes calls and event bus payloads on to its three
 * backends, comparing the lines each sandbox service wrote to its journal. The fixture's Start
 * builds the backends, registers the composite with the SDK and steps frames until it is ready;
 * tests then publish payloads, use the TarsidoGame facade or call the composite directly. Journals
 * are read from files and grow during a test, so an expected size is a total that includes
 * start-up lines, while TakeLines removes the log lines it returns. The SDK, the bus and the
 * revenue gate are static state, which the base fixture shuts down or resets after each test.
 */
#include "services/analytics/CompositeAnalyticsModule.h"

#include "services/analytics/AppEventsAnalyticsModule.h"
#include "services/analytics/GameMetricsAnalyticsModule.h"
#include "services/analytics/ProductAnalyticsModule.h"
#include "services/analytics/SandboxServices.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/modules/RevenueReportingGate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lorimend::services {
namespace {

using testing::Lines;
using testing::StoredConsent;

// Fails every call, as a service client can.
class BrokenBackend final : public IAnalyticsModule {
 public:
  // The composite puts this name in its error lines, so the expected log texts contain "Broken"
  // literally.
  std::string ModuleName() const override { return "Broken"; }
  bool IsReady() const override { return false; }
  // This is not a coroutine, because its body has no co_return or co_await. The exception
  // therefore leaves the call itself and is not stored in a returned task, so the composite has to
  // guard the call as well as the wait.
  Task<> InitializeAsync() override { throw std::runtime_error("no init"); }
  void Shutdown() override { throw std::runtime_error("no shutdown"); }
  void LogEvent(std::string_view, const ParameterMap&) override { throw std::runtime_error("no event"); }
  // The empty bodies accept the call silently, so a test that expects an error line has to go
  // through one of the methods that throw.
  void LogEventTo(std::string_view, std::string_view, const ParameterMap&) override {}
  void LogRevenue(double, std::string_view, const ParameterMap&) override { throw std::runtime_error("no revenue"); }
  void LogAdImpression(const AdImpressionEvent&) override {}
  void LogPurchase(const IapPurchasedEvent&) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void SetUserId(std::string_view) override { throw std::runtime_error("no id"); }
};

// Adds the analytics modules to the sandbox services. Start has to run before anything is
// published, because the composite first reaches the bus through the SDK's registration and
// initialisation.
class AnalyticsFanOut : public testing::SandboxServicesTest {
 protected:
  // The three backends in the bootstrap's order, registered and initialised as the registry does.
  std::shared_ptr<CompositeAnalyticsModule> Start(const std::shared_ptr<IConsentModule>& consent = nullptr,
                                                  const std::shared_ptr<IAnalyticsModule>& broken = nullptr) {
    // The order of this list is the order in which backends are called. A broken backend goes in
    // second place, with one working backend before it and two after it, so a test can tell
    // whether an exception stops the round.
    std::vector<std::shared_ptr<IAnalyticsModule>> backends{std::make_shared<AppEventsAnalyticsModule>(consent)};
    if (broken) backends.push_back(broken);
    backends.push_back(std::make_shared<ProductAnalyticsModule>(consent));
    backends.push_back(std::make_shared<GameMetricsAnalyticsModule>(consent));
    auto composite = std::make_shared<CompositeAnalyticsModule>(std::move(backends));
    // The backends hold the same consent pointer that is registered here. With no consent module
    // they get null, and the tests that start this way expect events to be sent.
    if (consent) TarsidoSDK::Register(consent);
    TarsidoSDK::Register(composite);
    Task<> initialised = TarsidoSDK::InitializeAsync();
    // Two stepped frames are enough for the initialisation to finish, as the next two checks
    // confirm.
    frames.Step(2);
    EXPECT_TRUE(initialised.Succeeded());
    // This also has to hold with BrokenBackend in the list, whose own IsReady returns false: the
    // composite's readiness does not depend on every backend being ready.
    EXPECT_TRUE(composite->IsReady());
    return composite;
  }

  // The payload's type selects the subscribers, so each call has to name the event type in front
  // of its braces.
  template <typename T>
  static void Publish(T payload) {
    TarsidoSDK::EventBus().Publish(std::move(payload));
  }

  // Each call reads the file again, so a journal taken before a publish does not show what came
  // after it.
  Lines AppEventsJournal() const { return Journal(SandboxAppEvents::FILE_NAME); }
  Lines ProductJournal() const { return Journal(SandboxProductAnalytics::FILE_NAME); }
  Lines MetricsJournal() const { return Journal(SandboxGameMetrics::FILE_NAME); }
};

TEST_F(AnalyticsFanOut, BusPayloadsReachEveryBackendWithItsOwnRenamesAndDrops) {
  Start();
  // A rewarded ad being shown is rv_shown for AppEvents and tarsido_rv_shown for ProductAnalytics.
  // GameMetrics drops it, as it does every payload here that carries no revenue.
  Publish(AdShownEvent{"unit-r", AdFormat::Rewarded, "shop"});
  // A banner takes the interstitial's name in ProductAnalytics, tarsido_int_shown, and is dropped
  // by AppEvents.
  Publish(AdShownEvent{"unit-b", AdFormat::Banner, "menu"});
  // Closing a rewarded ad leaves no line in any of the journals. The interstitial on the next line
  // becomes int_closed in two of them.
  Publish(AdClosedEvent{"unit-r", AdFormat::Rewarded, "shop"});
  Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  Publish(AdClickedEvent{"unit-i", AdFormat::Interstitial, "level"});
  Publish(AdRewardedEvent{"unit-r", "shop", "coins", 5});
  Publish(AdFailedEvent{"unit-i", AdFormat::Interstitial, "level", "204", "no fill"});
  Publish(IapInitiatedEvent{"pack1"});
  Publish(IapFailedEvent{"pack1", "cancelled"});
  // A trial is an event and not revenue: AppEvents and ProductAnalytics write iap_trial_start
  // without an amount, and GameMetrics gets nothing.
  Publish(IapPurchasedEvent{"trial1", "t-1", 0, "EUR", true, true, 0, "EUR", {}});
  // The two prices differ on purpose-built numbers: 4.75 is reported as the USD amount and 4.5 as
  // the local price in EUR, so swapping them would show. GameMetrics receives 4.75 * 100 = 475
  // cents.
  Publish(IapPurchasedEvent{"pack1", "t-2", 4.75, "EUR", false, false, 4.5, "EUR", {}});
  // A renewal of zero is still reported. AppEvents writes valueToSum 0.0 here, whereas events
  // without an amount have null.
  Publish(SubscriptionRenewedEvent{"sub1", "t-3", 0});
  Publish(AdImpressionEvent{"unit-r", AdFormat::Rewarded, "NetA", 0.125, "shop", "c-9"});

  // The first entry comes from starting the service, before any payload. Impressions, clicks and
  // rewards are missing because this backend drops them.
  EXPECT_EQ(
      AppEventsJournal(),
      (Lines{
          R"(ActivateApp {})",
          R"(LogAppEvent {"name":"rv_shown","valueToSum":null,"parameters":{"ad_placement":"shop"}})",
          R"(LogAppEvent {"name":"int_closed","valueToSum":null,"parameters":{"ad_placement":"level"}})",
          R"(LogAppEvent {"name":"ad_failed","valueToSum":null,"parameters":{"ad_format":"Interstitial","placement":"level","error_code":"204","error_message":"no fill"}})",
          R"(LogAppEvent {"name":"iap_attempt","valueToSum":null,"parameters":{"product_id":"pack1"}})",
          R"(LogAppEvent {"name":"iap_failed","valueToSum":null,"parameters":{"product_id":"pack1","reason":"cancelled"}})",
          R"(LogAppEvent {"name":"iap_trial_start","valueToSum":null,"parameters":{"product_id":"trial1","local_currency":"EUR"}})",
          R"(LogPurchase {"amount":4.75,"currency":"USD","parameters":{"product_id":"pack1","transaction_id":"t-2","currency_original":"EUR","local_price":4.5,"local_currency":"EUR","is_subscription":false}})",
          R"(LogAppEvent {"name":"subscription_renew","valueToSum":0.0,"parameters":{"product_id":"sub1","transaction_id":"t-3"}})",
      }));
  // Purchases and renewals share the name "revenue" here and differ in revenue_source. The flag
  // is_subscription arrives as 0, where AppEvents keeps the boolean false.
  EXPECT_EQ(
      ProductJournal(),
      (Lines{
          R"(LogEvent {"name":"tarsido_rv_shown","parameters":{"ad_placement":"shop"}})",
          R"(LogEvent {"name":"tarsido_int_shown","parameters":{"ad_placement":"menu"}})",
          R"(LogEvent {"name":"int_closed","parameters":{"ad_placement":"level"}})",
          R"(LogEvent {"name":"ad_click","parameters":{"ad_type":"Interstitial","placement":"level"}})",
          R"(LogEvent {"name":"rv_completed","parameters":{"ad_placement":"shop","reward_label":"coins","reward_amount":5}})",
          R"(LogEvent {"name":"ad_failed","parameters":{"ad_format":"Interstitial","placement":"level","error_code":"204","error_message":"no fill"}})",
          R"(LogEvent {"name":"iap_attempt","parameters":{"product_id":"pack1"}})",
          R"(LogEvent {"name":"iap_failed","parameters":{"product_id":"pack1","reason":"cancelled"}})",
          R"(LogEvent {"name":"iap_trial_start","parameters":{"product_id":"trial1","local_currency":"EUR"}})",
          R"(LogEvent {"name":"revenue","parameters":{"product_id":"pack1","transaction_id":"t-2","currency_original":"EUR","local_price":4.5,"local_currency":"EUR","is_subscription":0,"value":4.75,"currency":"USD","revenue_source":"purchase"}})",
          R"(LogEvent {"name":"revenue","parameters":{"product_id":"sub1","transaction_id":"t-3","value":0.0,"currency":"USD","revenue_source":"subscription_renew"}})",
          R"(LogEvent {"name":"ad_impression","parameters":{"ad_platform":"AdNetwork","ad_source":"NetA","ad_format":"Rewarded","value":0.125,"currency":"USD","placement":"shop","creative_id":"c-9"}})",
      }));
  // The item id is the product for purchases and renewals, and the ad format for impressions. The
  // impression's 0.125 USD is 12.5 cents, a tie that rounds to the even 12.
  EXPECT_EQ(
      MetricsJournal(),
      (Lines{
          R"(AddBusinessEvent {"currency":"USD","amountCents":475,"itemType":"purchase","itemId":"pack1","cartType":"purchase"})",
          R"(AddBusinessEvent {"currency":"USD","amountCents":0,"itemType":"subscription_renew","itemId":"sub1","cartType":"subscription_renew"})",
          R"(AddBusinessEvent {"currency":"USD","amountCents":12,"itemType":"ad_impression","itemId":"Rewarded","cartType":"ad_impression"})",
      }));
}

TEST_F(AnalyticsFanOut, RevenueReachesTheMetricsServiceInCentsTiesToEven) {
  auto analytics = Start();
  struct Case {
    double amountUsd;
    ParameterMap parameters;
    std::string sent;
  };
  // The amounts give 1.23, 12.5 and 37.5 cents, which become 1, 12 and 38: both ties go to the
  // even neighbour. 0.125 and 0.375 are exact in binary, so they really are ties. The parameters
  // cover the item id's fallbacks: a format is used as it is, an empty format becomes "ad", and
  // with no format at all the id is "item".
  for (const auto& [amountUsd, parameters, sent] : {
           Case{0.0123, {{"ad_format", "Banner"}}, R"("amountCents":1,"itemType":"ad_impression","itemId":"Banner")"},
           Case{0.125, {{"ad_format", ""}}, R"("amountCents":12,"itemType":"ad_impression","itemId":"ad")"},
           Case{0.375, {{"placement", "x"}}, R"("amountCents":38,"itemType":"ad_impression","itemId":"item")"},
       }) {
    analytics->LogRevenue(amountUsd, "ad_impression", parameters);
    // An assertion that ends the test is needed here, because calling back() on an empty vector is
    // undefined.
    ASSERT_FALSE(MetricsJournal().empty());
    EXPECT_NE(MetricsJournal().back().find(sent), std::string::npos) << MetricsJournal().back();
  }
}

TEST_F(AnalyticsFanOut, TheRevenueGateHoldsBackPurchasesButNeverImpressions) {
  Start();
  // Removes what GameMetrics logged while starting, so that the later check sees the gate's line
  // alone.
  TakeLines("GameMetrics");
  // The gate is static, so this setting would outlast the test if the base fixture's destructor
  // did not set it back to RevenueTarget::All.
  RevenueReportingGate::SetEnabled(RevenueTarget::ProductAnalytics);
  Publish(IapPurchasedEvent{"pack1", "t-2", 1.5, "USD", false, false, 1.5, "USD", {}});
  Publish(AdImpressionEvent{"unit-i", AdFormat::Interstitial, "NetA", 0.02, "level", ""});

  // The two lines are ActivateApp and the purchase: AppEvents reports it although the gate names
  // ProductAnalytics alone. The impression adds no line here.
  EXPECT_EQ(AppEventsJournal().size(), 2U);
  EXPECT_TRUE(AppEventsJournal().back().starts_with("LogPurchase {\"amount\":1.5,"));
  Lines product = ProductJournal();
  ASSERT_EQ(product.size(), 2U);
  EXPECT_TRUE(product[0].starts_with(R"(LogEvent {"name":"revenue")"));
  EXPECT_TRUE(product[1].starts_with(R"(LogEvent {"name":"ad_impression")"));
  // The purchase is held back, but the impression passes the closed gate as 0.02 * 100 = 2 cents.
  EXPECT_EQ(
      MetricsJournal(),
      (Lines{
          R"(AddBusinessEvent {"currency":"USD","amountCents":2,"itemType":"ad_impression","itemId":"Interstitial","cartType":"ad_impression"})"}));
  EXPECT_EQ(TakeLines("GameMetrics"), (Lines{"I: Revenue reporting disabled (QA): purchase $1.50"}));

  RevenueReportingGate::SetEnabled(RevenueTarget::None);
  Publish(SubscriptionRenewedEvent{"sub1", "t-3", 2});
  EXPECT_EQ(TakeLines("ProductAnalytics"), (Lines{"I: Revenue reporting disabled (QA): subscription_renew $2.00"}));
  // Still the two lines from before: the renewal was held back and left its trace in the log
  // instead.
  EXPECT_EQ(ProductJournal().size(), 2U);
}

TEST_F(AnalyticsFanOut, ABackendThatThrowsIsLoggedAndTheOthersStillReceive) {
  auto analytics = Start(nullptr, std::make_shared<BrokenBackend>());
  // The failed initialisation is logged and goes no further, since Start has already checked that
  // the composite's own task succeeded.
  EXPECT_EQ(TakeLines("Analytics"), (Lines{"E: Backend Broken init failed: no init"}));

  Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  analytics->LogRevenue(1, "bonus", {});
  // AppEvents has ActivateApp, int_closed and the bonus. ProductAnalytics has the last two, and
  // GameMetrics has the bonus alone because it drops int_closed.
  EXPECT_EQ(AppEventsJournal().size(), 3U);
  EXPECT_EQ(ProductJournal().size(), 2U);
  EXPECT_EQ(MetricsJournal().size(), 1U);
  EXPECT_EQ(TakeLines("Analytics"),
            (Lines{"E: Broken.LogEvent threw: no event", "E: Broken.LogRevenue threw: no revenue"}));

  // An identity that only some services received would split the player's data, so this failure reaches the caller.
  EXPECT_THROW(TarsidoGame::Ua::SetUserId("player-1"), std::runtime_error);
  // ProductAnalytics comes after the broken backend in the list, and its count has not moved: the
  // exception ended the round before its turn.
  EXPECT_EQ(ProductJournal().size(), 2U);

  // A backend that throws here must not keep the composite from shutting down. The fixture's
  // destructor calls Shutdown once more, so a repeated call has to work too.
  TarsidoSDK::Shutdown();
  EXPECT_EQ(TakeLines("Analytics"), (Lines{"E: Broken.Shutdown threw: no shutdown"}));
  EXPECT_FALSE(analytics->IsReady());
  // After the shutdown a bus payload must no longer be forwarded, so the count below stays at two.
  Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  EXPECT_EQ(ProductJournal().size(), 2U);
}

TEST_F(AnalyticsFanOut, TheFacadesCallsReachTheBackendsTheyConcern) {
  auto analytics = Start();
  TarsidoGame::Events::SessionStart();
  // ProductAnalytics keeps the property's name, GameMetrics puts "tier" into its first custom
  // dimension without the name, and AppEvents writes nothing.
  TarsidoGame::Ua::SetUserProperty("tier", "gold");
  TarsidoGame::Ua::SetUserId("player-1");
  // The target is matched against the backends' module names. ProductAnalytics still applies its
  // own renaming to the event, GameMetrics is found but drops it, and the unknown name is ignored
  // without a log line, as the last check shows.
  analytics->LogEventTo("ProductAnalytics", "rv_shown", {});
  analytics->LogEventTo("GameMetrics", "rv_shown", {});
  analytics->LogEventTo("Nobody", "rv_shown", {});
  // AppEvents drops level_end_10 but takes level_fail, while ProductAnalytics takes both.
  analytics->LogEvent("level_end_10", {});
  analytics->LogEvent("level_fail", {});

  EXPECT_EQ(AppEventsJournal(), (Lines{
                                    R"(ActivateApp {})",
                                    R"(LogAppEvent {"name":"game_start","valueToSum":null,"parameters":{}})",
                                    R"(LogAppEvent {"name":"level_fail","valueToSum":null,"parameters":{}})",
                                }));
  EXPECT_EQ(ProductJournal(), (Lines{
                                  R"(LogEvent {"name":"game_start","parameters":{}})",
                                  R"(SetUserProperty {"name":"tier","value":"gold"})",
                                  R"(SetUserId {"id":"player-1"})",
                                  R"(LogEvent {"name":"tarsido_rv_shown","parameters":{}})",
                                  R"(LogEvent {"name":"level_end_10","parameters":{}})",
                                  R"(LogEvent {"name":"level_fail","parameters":{}})",
                              }));
  EXPECT_EQ(MetricsJournal(), (Lines{R"(SetCustomDimension01 {"value":"gold"})"}));
  EXPECT_TRUE(TakeLines("Analytics").empty());
}

TEST_F(AnalyticsFanOut, DenyAllSwitchesEveryServiceOffAndStaysSoAfterARelaunch) {
  auto consent = std::make_shared<StoredConsent>(GdprStatus::Granted);
  Start(consent);
  for (std::string_view tag : {"AppEvents", "ProductAnalytics", "GameMetrics"}) TakeLines(tag);
  // The change goes out on the bus, and each backend answers by switching its own service off. The
  // session start and the renewal that follow must then leave no journal line.
  consent->Answer(GdprStatus::Denied);
  TarsidoGame::Events::SessionStart();
  Publish(SubscriptionRenewedEvent{"sub1", "t-3", 2});
  EXPECT_EQ(TakeLines("AppEvents"), (Lines{"I: ATT=NotApplicable Gdpr=Denied -> AutoLogAppEvents=False"}));
  EXPECT_EQ(TakeLines("ProductAnalytics"), (Lines{"I: SetConsent(all=Denied) (Gdpr=Denied)"}));
  EXPECT_EQ(TakeLines("GameMetrics"), (Lines{"I: SetEnabledEventSubmission(False) (Gdpr=Denied)"}));

  // The old modules have to be shut down before Launch replaces the clients and the store they
  // work with.
  TarsidoSDK::Shutdown();
  Launch();
  consent = std::make_shared<StoredConsent>(GdprStatus::Denied);
  Start(consent);
  TarsidoGame::Events::SessionStart();
  Publish(SubscriptionRenewedEvent{"sub1", "t-4", 2});
  // The journals stay in the same folder across Launch, so these checks cover both sessions. The
  // one ActivateApp belongs to the first start, when consent was granted; the denied start adds
  // none.
  EXPECT_EQ(AppEventsJournal(), (Lines{R"(ActivateApp {})"}));
  EXPECT_TRUE(ProductJournal().empty());
  EXPECT_TRUE(MetricsJournal().empty());

  consent->Answer(GdprStatus::NotRequired);
  TarsidoGame::Events::SessionStart();
  EXPECT_EQ(AppEventsJournal().size(), 2U);
  // SessionStart has been called three times by now, twice under a denial. One game_start in the
  // journal means the denied ones were dropped and not kept for later.
  EXPECT_EQ(ProductJournal(), (Lines{R"(LogEvent {"name":"game_start","parameters":{}})"}));
  EXPECT_EQ(TakeLines("GameMetrics"), (Lines{"I: SetEnabledEventSubmission(False) (Gdpr=Denied)",
                                             "I: SetEnabledEventSubmission(True) (Gdpr=NotRequired)"}));
}

TEST_F(AnalyticsFanOut, ABackendWhoseServiceNeverCameUpDropsEveryCall) {
  SandboxSettings settings;
  settings.productAnalytics.failInitialization = true;
  settings.appEvents.failInitialization = true;
  // Replaces the clients that the fixture's constructor installed. It has to come before Start, so
  // that the modules initialise against the failing services.
  Launch(settings);
  auto analytics = Start();
  EXPECT_EQ(TakeLines("ProductAnalytics"),
            (Lines{"W: Product analytics dependencies not available: UnavailableMissing"}));
  Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  TarsidoGame::Ua::SetUserId("player-1");
  EXPECT_TRUE(ProductJournal().empty());
  EXPECT_TRUE(AppEventsJournal().empty());
  // An empty journal alone could also mean that entries are waiting for the service to start. A
  // held count of zero shows that the calls were dropped.
  EXPECT_EQ(productAnalytics->Journal().HeldCount(), 0U);
  EXPECT_EQ(appEvents->Journal().HeldCount(), 0U);
  EXPECT_TRUE(analytics->IsReady());
}

// Uses no fixture, so there are no sandbox clients, registered modules or stepped frames. With an
// empty backend list the initialisation has to be complete as soon as the call returns.
TEST(AnalyticsWithoutBackends, InitialisesAndIgnoresEveryCall) {
  CompositeAnalyticsModule analytics;
  Task<> initialised = analytics.InitializeAsync();
  EXPECT_TRUE(initialised.Succeeded());
  EXPECT_TRUE(analytics.IsReady());
  TarsidoSDK::EventBus().Publish(AdClosedEvent{"unit-i", AdFormat::Interstitial, "level"});
  analytics.SetUserId("player-1");
  analytics.Shutdown();
  EXPECT_FALSE(analytics.IsReady());
}

}  // namespace
}  // namespace lorimend::services
