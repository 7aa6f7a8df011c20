/*
 * Checks the TarsidoGame facade against recording fakes: what it answers while no module is
 * registered, which module calls it makes once modules are there, and in which order a report fans
 * out to several of them. The fakes write the calls they receive as text lines into one trace, and
 * a test compares that trace with the lines it expects. Registration goes through TarsidoSDK,
 * whose state is global, so the fixture shuts it down after each test. The last two tests need no
 * module and cover state of the facade itself: the catalog and the readiness signal.
 */
#include "services/bootstrap/TarsidoGame.h"

#include "services/FakeModules.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;
using testing::FakeAds;
using testing::FakeAnalytics;
using testing::FakeConsent;
using testing::FakeGameAnalytics;
using testing::FakeIap;
using testing::FakeRemoteConfig;
using testing::FakeUa;
using testing::Trace;

// All fakes share one trace, so the expected lines fix the order between modules and not just
// within one. The fakes are held by shared pointers: a test can set up or trigger a fake after
// registering it, and can drop its own pointer to see who else keeps the module alive.
class TarsidoGameTest : public ::testing::Test {
 protected:
  // Registrations are global and would outlive the fixture. The destructor body runs before the
  // members are destroyed, so a fake that records its own shutdown still finds a living trace.
  ~TarsidoGameTest() override { TarsidoSDK::Shutdown(); }

  // A separate step and not part of construction, because several tests need the facade with no
  // module or with just one.
  void RegisterAll() {
    TarsidoSDK::Register(ads);
    TarsidoSDK::Register(analytics);
    TarsidoSDK::Register(consent);
    TarsidoSDK::Register(progression);
    TarsidoSDK::Register(iap);
    TarsidoSDK::Register(config);
    TarsidoSDK::Register(ua);
  }

  // Must stay above the fakes, whose initialisers use it: members are initialised in the order of
  // declaration and destroyed in reverse.
  Trace trace;
  std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>("Ads", trace);
  std::shared_ptr<FakeAnalytics> analytics = std::make_shared<FakeAnalytics>("Analytics", trace);
  std::shared_ptr<FakeConsent> consent = std::make_shared<FakeConsent>("Consent", trace);
  std::shared_ptr<FakeGameAnalytics> progression = std::make_shared<FakeGameAnalytics>("GameAnalytics", trace);
  std::shared_ptr<FakeIap> iap = std::make_shared<FakeIap>("IAP", trace);
  std::shared_ptr<FakeRemoteConfig> config = std::make_shared<FakeRemoteConfig>("RemoteConfig.Composite", trace);
  std::shared_ptr<FakeUa> ua = std::make_shared<FakeUa>("UA", trace);
};

TEST_F(TarsidoGameTest, AParkedDeepLinkHandlerReachesTheAttributionModuleAsSoonAsItIsRegistered) {
  // No module is registered yet, so the handler is parked and nothing is recorded.
  TarsidoGame::Ua::RegisterDeepLinkHandler([](const DeepLinkData&) {});
  EXPECT_EQ(trace, Trace{});
  // Registration alone hands over the parked handler; readiness hasn't been announced at this
  // point.
  TarsidoSDK::Register(ua);
  EXPECT_EQ(trace, Trace{"UA RegisterDeepLinkHandler"});
  TarsidoGame::NotifyReady();
  // The handler is delivered once. Neither the readiness signal nor a further attribution module
  // sets off a second delivery, which would show up as another line in the trace.
  TarsidoSDK::Register(std::make_shared<FakeUa>("Later", trace));
  EXPECT_EQ(trace, Trace{"UA RegisterDeepLinkHandler"});
}

TEST_F(TarsidoGameTest, WithoutModulesEveryAnswerIsItsFallbackAtOnce) {
  EXPECT_FALSE(TarsidoGame::Ads::IsInterstitialReady());
  EXPECT_FALSE(TarsidoGame::Ads::IsRewardedReady());
  // Nothing in this test completes a task, so Result() can only work if the facade returns tasks
  // that are already finished.
  EXPECT_FALSE(TarsidoGame::Ads::ShowRewardedAsync("replay").Result());
  EXPECT_FALSE(TarsidoGame::Ads::ShowInterstitialAsync("chapter_end").Result());
  // A load has no answer to give, so without a module it counts as done and not as failed, and
  // callers can await it without a special case.
  EXPECT_TRUE(TarsidoGame::Ads::LoadInterstitialAsync().Succeeded());
  EXPECT_TRUE(TarsidoGame::Ads::LoadRewardedAsync().Succeeded());
  EXPECT_TRUE(TarsidoGame::Ads::LoadBannerAsync(BannerPosition::Bottom).Succeeded());
  // These calls return nothing to compare; getting past them without an exception is the check.
  TarsidoGame::Ads::ShowBanner(BannerPosition::Top);
  TarsidoGame::Ads::HideBanner();

  EXPECT_EQ(TarsidoGame::Config::GetString("story", "fallback"), "fallback");
  EXPECT_EQ(TarsidoGame::Config::GetInt("cap", 3), 3);
  // 1LL << 40 doesn't fit into 32 bits: a fallback narrowed to a 32-bit integer on its way through
  // would come back as 0.
  EXPECT_EQ(TarsidoGame::Config::GetLong("ticks", 1LL << 40), 1LL << 40);
  EXPECT_EQ(TarsidoGame::Config::GetFloat("speed", 1.5f), 1.5f);
  // The fallback is true here, so a facade that simply answered false for a missing module would
  // be caught.
  EXPECT_TRUE(TarsidoGame::Config::GetBool("banner", true));
  EXPECT_FALSE(TarsidoGame::Config::HasKey("story"));
  EXPECT_FALSE(TarsidoGame::Config::FetchAsync().Result());
  // With no module there is no signal to attach to, and the connection says so by not being
  // connected.
  EXPECT_FALSE(TarsidoGame::Config::OnFetched([] {}).Connected());

  EXPECT_EQ(TarsidoGame::Consent::AttStatus(), AttStatus::NotDetermined);
  EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Unknown);
  // Asking differs from looking up: the two status queries above stay at NotDetermined and
  // Unknown, while these two requests settle on NotApplicable and NotRequired. The two requests
  // after them answer Unknown.
  EXPECT_EQ(TarsidoGame::Consent::RequestAttAsync(5).Result(), AttStatus::NotApplicable);
  EXPECT_EQ(TarsidoGame::Consent::RequestGdprAsync().Result(), GdprStatus::NotRequired);
  EXPECT_EQ(TarsidoGame::Consent::RequestUsercentricsAsync().Result(), GdprStatus::Unknown);
  EXPECT_EQ(TarsidoGame::Consent::ShowConsentSettingsAsync().Result(), GdprStatus::Unknown);
  EXPECT_TRUE(TarsidoGame::Consent::RunConsentFlowAsync().Succeeded());
  TarsidoGame::Consent::ShowPrivacyPolicy("https://example.com/privacy");
  EXPECT_FALSE(TarsidoGame::Consent::OnConsentChanged([] {}).Connected());
}

TEST_F(TarsidoGameTest, WithoutAPurchaseModuleNothingCanBeBoughtOrOwned) {
  // A missing module is reported as an ordinary result with a reason, not as a failed task. Only
  // the product and the reason are set here; the other fields are expected as a fresh
  // PurchaseResult has them.
  PurchaseResult expected;
  expected.productId = "gems";
  expected.failureReason = "iap-not-initialized";
  EXPECT_EQ(TarsidoGame::Iap::PurchaseAsync("gems").Result(), expected);
  EXPECT_FALSE(TarsidoGame::Iap::RestorePurchasesAsync().Result());
  // Setting up the catalog succeeds without effect, yet IsReady() stays false: a finished task
  // here doesn't mean that there is a store.
  EXPECT_TRUE(TarsidoGame::Iap::InitializeCatalogAsync({{"gems", ProductKind::Consumable, 1}}).Succeeded());
  EXPECT_FALSE(TarsidoGame::Iap::IsReady());
  EXPECT_FALSE(TarsidoGame::Iap::IsSubscribed("weekly"));
  EXPECT_FALSE(TarsidoGame::Iap::IsPurchased("no_ads"));
  EXPECT_EQ(TarsidoGame::Iap::GetLocalizedPrice("gems"), std::nullopt);
  EXPECT_FALSE(TarsidoGame::Iap::OnUnclaimedDelivery([](const PurchaseResult&) {}).Connected());
  TarsidoGame::Iap::MarkGranted("GPA.7");

  // Filled with an active subscription first, because the call must overwrite the out parameter
  // even when it returns false. Only the id asked for may remain, so a caller that reuses one
  // status object can't mistake the old values for an answer.
  SubscriptionStatus status;
  status.isActive = true;
  status.expiryUtc = UtcDateTime{42};
  SubscriptionStatus none;
  none.productId = "weekly";
  EXPECT_FALSE(TarsidoGame::Iap::TryGetSubscriptionStatus("weekly", status));
  EXPECT_EQ(status, none);
}

TEST_F(TarsidoGameTest, ReportsReachOnlyTheModulesThatAreThere) {
  // These reports run before any module is registered and are dropped, not parked like a deep link
  // handler: the trace at the end holds only lines from the calls made after the registration.
  for (const std::function<void()>& report : std::initializer_list<std::function<void()>>{
           [] { TarsidoGame::Events::SessionStart(); },
           [] { TarsidoGame::Events::FirstOpen(); },
           [] { TarsidoGame::Events::Purchase("gems", 4.99, 1); },
           [] { TarsidoGame::GameAnalytics::LevelStart(7, "w", std::nullopt); },
           [] { TarsidoGame::Ua::SetUserId("player"); },
       }) {
    report();
  }
  TarsidoSDK::Register(analytics);
  TarsidoGame::Events::FirstOpen();
  TarsidoGame::Ua::SetUserId("player");
  // Custom events go to the attribution module alone, so this leaves no line. SetUserId() goes to
  // attribution and analytics, and reaches the one that is there.
  TarsidoGame::Ua::LogCustomEvent("custom", {});

  EXPECT_EQ(trace, (Trace{"Analytics LogEvent first_open {}", "Analytics SetUserId player"}));
}

TEST_F(TarsidoGameTest, ForwardsEachCallToItsModule) {
  RegisterAll();
  config->values = {{"story", "wexborne"}};
  // One group of calls with the complete list of lines it must leave, in order. Returned values
  // are checked inside the lambda, because plain queries such as GetInt() or IsSubscribed() leave
  // no line.
  struct Case {
    std::function<void()> call;
    Trace expected;
  };
  for (const auto& [call, expected] : std::initializer_list<Case>{
           {[] { EXPECT_TRUE(TarsidoGame::Ads::ShowInterstitialAsync("chapter_end").Result()); },
            {"Ads ShowInterstitial chapter_end"}},
           {[] {
              (void)TarsidoGame::Ads::LoadBannerAsync(BannerPosition::Bottom);
              TarsidoGame::Ads::ShowBanner(BannerPosition::Top);
              TarsidoGame::Ads::HideBanner();
            },
            {"Ads LoadBanner Bottom", "Ads ShowBanner", "Ads HideBanner"}},
           {[] {
              (void)TarsidoGame::Ads::LoadInterstitialAsync();
              (void)TarsidoGame::Ads::LoadRewardedAsync();
            },
            {"Ads LoadInterstitial", "Ads LoadRewarded"}},
           {[] {
              EXPECT_EQ(TarsidoGame::Config::GetString("story", "none"), "wexborne");
              EXPECT_EQ(TarsidoGame::Config::GetString("absent", "none"), "none");
              // The expected values differ from the fallbacks passed in, such as 4 against 3, so a
              // facade that merely returned the fallback would fail.
              EXPECT_EQ(TarsidoGame::Config::GetInt("cap", 3), 4);
              EXPECT_EQ(TarsidoGame::Config::GetLong("ticks", 1), 3);
              EXPECT_EQ(TarsidoGame::Config::GetFloat("speed", 1), 1.5f);
              EXPECT_FALSE(TarsidoGame::Config::GetBool("banner", true));
              EXPECT_TRUE(TarsidoGame::Config::HasKey("story"));
              EXPECT_TRUE(TarsidoGame::Config::FetchAsync().Result());
            },
            {"RemoteConfig.Composite Fetch"}},
           {[] {
              // The two status queries leave no line, which is why the expected list starts with
              // RequestAtt.
              EXPECT_EQ(TarsidoGame::Consent::AttStatus(), AttStatus::Authorized);
              EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Granted);
              EXPECT_EQ(TarsidoGame::Consent::RequestAttAsync(30).Result(), AttStatus::Denied);
              EXPECT_EQ(TarsidoGame::Consent::RequestGdprAsync().Result(), GdprStatus::Required);
              EXPECT_EQ(TarsidoGame::Consent::RequestUsercentricsAsync().Result(), GdprStatus::Granted);
              EXPECT_EQ(TarsidoGame::Consent::ShowConsentSettingsAsync().Result(), GdprStatus::Denied);
              // This task carries no value; Result() is called because it would rethrow a failure.
              TarsidoGame::Consent::RunConsentFlowAsync().Result();
              TarsidoGame::Consent::ShowPrivacyPolicy("https://example.com/privacy");
            },
            {"Consent RequestAtt 30", "Consent RequestGdpr", "Consent RequestUsercentrics",
             "Consent ShowConsentSettings", "Consent RunConsentFlow",
             "Consent ShowPrivacyPolicy https://example.com/privacy"}},
           {[] {
              EXPECT_TRUE(TarsidoGame::Iap::PurchaseAsync("gems").Result().success);
              EXPECT_TRUE(TarsidoGame::Iap::RestorePurchasesAsync().Result());
              TarsidoGame::Iap::InitializeCatalogAsync({{"gems", ProductKind::Consumable, 1}}).Result();
              EXPECT_TRUE(TarsidoGame::Iap::IsSubscribed("weekly"));
              EXPECT_TRUE(TarsidoGame::Iap::IsPurchased("no_ads"));
              // The price is ready-made text and is passed on as it is, with its decimal comma and
              // currency sign.
              EXPECT_EQ(TarsidoGame::Iap::GetLocalizedPrice("gems"), "gems 4,99 €");
              SubscriptionStatus status;
              EXPECT_TRUE(TarsidoGame::Iap::TryGetSubscriptionStatus("weekly", status));
              EXPECT_TRUE(status.reliable);
              EXPECT_TRUE(TarsidoGame::Iap::OnUnclaimedDelivery([](const PurchaseResult&) {}).Connected());
              TarsidoGame::Iap::MarkGranted("GPA.7");
            },
            {"IAP Purchase gems", "IAP RestorePurchases", "IAP InitializeCatalog 1", "IAP OnUnclaimedDelivery",
             "IAP MarkGranted GPA.7"}},
           {[] {
              // Resource, design and error reports go to the progression module alone, unlike the
              // level reports, which also reach analytics and attribution.
              TarsidoGame::GameAnalytics::ResourceAcquired("diamonds", "shop", 50, "pack", "gems");
              TarsidoGame::GameAnalytics::ResourceSpent("tickets", "chapter", 1, "chapter", "3");
              TarsidoGame::GameAnalytics::DesignEvent("choice:paid", 2);
              TarsidoGame::GameAnalytics::ErrorEvent(ErrorSeverity::Warning, "slow");
            },
            {"GameAnalytics ResourceAcquired diamonds shop 50.00 pack gems",
             "GameAnalytics ResourceSpent tickets chapter 1.00 chapter 3", "GameAnalytics DesignEvent choice:paid 2.00",
             "GameAnalytics ErrorEvent Warning slow"}},
           {[] {
              // The user id goes to attribution first and then to analytics. The user property
              // goes to analytics alone, and the three calls after it to attribution alone.
              TarsidoGame::Ua::SetUserId("player");
              TarsidoGame::Ua::SetUserProperty("tier", "gold");
              TarsidoGame::Ua::LogCustomEvent("custom", {{"n", 2}});
              TarsidoGame::Ua::RegisterDeepLinkHandler([](const DeepLinkData&) {});
              TarsidoGame::Ua::UpdateSkanConversionValue(12, SkanCoarseValue::High, true);
            },
            {"UA SetCustomerUserId player", "Analytics SetUserId player", "Analytics SetUserProperty tier gold",
             "UA LogEvent custom {n=2}", "UA RegisterDeepLinkHandler", "UA UpdateSkanConversionValue 12 High true"}},
       }) {
    // Drops whatever was recorded earlier, so that each case is compared with its own lines only.
    trace.clear();
    call();
    EXPECT_EQ(trace, expected);
  }
}

// The order isn't the same for all reports: FirstOpen() goes to attribution, analytics and then
// progression, while Purchase() goes to progression, analytics and then attribution.
// SessionStart() leaves attribution out, and RewardedAdComplete() leaves progression out. As the
// modules write into one trace, swapping two calls in the facade fails the comparison.
TEST_F(TarsidoGameTest, StartUpAndCommerceReportsFanOutInTheirOrder) {
  RegisterAll();
  struct Case {
    std::function<void()> report;
    Trace expected;
  };
  // The amount is passed on as given: Purchase("gems", 4.99, 2) reports 4.99 and not 9.98, with
  // the quantity as a parameter beside it. For Subscribe() the last argument decides whether money
  // is reported at all: with false, 6.99 goes out as revenue; with true, a trial, analytics and
  // attribution get events without the price, and the design event ends in ":trial".
  for (const auto& [report, expected] : std::initializer_list<Case>{
           {[] { TarsidoGame::Events::SessionStart(); },
            {"Analytics LogEvent game_start {}", "GameAnalytics DesignEvent game_start 0.00"}},
           {[] { TarsidoGame::Events::FirstOpen(); },
            {"UA LogEvent first_open {}", "Analytics LogEvent first_open {}",
             "GameAnalytics DesignEvent first_open 0.00"}},
           {[] { TarsidoGame::Events::IapInitiated("gems"); },
            {"GameAnalytics DesignEvent IAP:PurchaseAttempt:gems 0.00",
             R"(Analytics LogEvent sng_checkout_initiated {sng_attr_content_id="gems"})",
             R"(UA LogEvent sng_checkout_initiated {sng_attr_content_id="gems"})"}},
           {[] { TarsidoGame::Events::RewardedAdComplete("replay"); },
            {R"(UA LogEvent rv_watch {ad_placement="replay"})",
             R"(Analytics LogEvent rv_watch {ad_placement="replay"})"}},
           {[] { TarsidoGame::Events::Purchase("gems", 4.99, 2); },
            {"GameAnalytics DesignEvent IAP:Purchase:gems 0.00",
             R"(Analytics LogRevenue 4.99 purchase {product_id="gems", sng_attr_quantity=2})",
             R"(UA LogRevenueEvent sng_ecommerce_purchase 4.99 {sng_attr_content_id="gems", sng_attr_quantity=2})"}},
           {[] { TarsidoGame::Events::Subscribe("weekly", 6.99, false); },
            {"GameAnalytics DesignEvent IAP:Subscribe:weekly 0.00",
             R"(Analytics LogRevenue 6.99 subscribe {product_id="weekly"})",
             R"(UA LogRevenueEvent sng_subscribe 6.99 {sng_attr_content_id="weekly"})"}},
           {[] { TarsidoGame::Events::Subscribe("weekly", 6.99, true); },
            {"GameAnalytics DesignEvent IAP:Subscribe:weekly:trial 0.00",
             R"(Analytics LogEventTo Facebook fb_mobile_start_trial {sng_attr_content_id="weekly"})",
             R"(UA LogEvent sng_start_trial {sng_attr_content_id="weekly"})"}},
       }) {
    trace.clear();
    report();
    EXPECT_EQ(trace, expected);
  }
}

// For analytics a level without a name gets one built from its number, padded to three digits: 7
// becomes level_007, while 1234 is longer already and becomes level_1234. Progression is told that
// there is no name. A given name, such as bridge, reaches both unchanged, and attribution gets
// just the number.
TEST_F(TarsidoGameTest, LevelReportsNameUnnamedLevelsForAnalyticsButNotForProgression) {
  RegisterAll();
  struct Case {
    std::function<void()> report;
    Trace expected;
  };
  // The modules learn the outcome in different ways: attribution gets success as 1 or 0, while
  // analytics gets it only with level_end and tells a failure by the event name. The 90 given to
  // LevelComplete() and the "stats" given to LevelFailed() reach progression alone.
  for (const auto& [report, expected] : std::initializer_list<Case>{
           {[] { TarsidoGame::GameAnalytics::LevelStart(7, "w", std::nullopt); },
            {"GameAnalytics LevelStart 7 w <none>",
             R"(Analytics LogEvent level_start {level_name="level_007", level=7})",
             "UA LogEvent level_start {sng_attr_level=7}"}},
           {[] { TarsidoGame::GameAnalytics::LevelComplete(1234, 90, "w", std::nullopt); },
            {"GameAnalytics LevelComplete 1234 90 w <none>",
             R"(Analytics LogEvent level_end {level_name="level_1234", level=1234, success=1})",
             "UA LogEvent sng_level_achieved {sng_attr_level=1234, sng_attr_success=1}"}},
           {[] { TarsidoGame::GameAnalytics::LevelFailed(3, "stats", "w", "bridge"); },
            {"GameAnalytics LevelFailed 3 stats w bridge",
             R"(Analytics LogEvent level_fail {level_name="bridge", level=3})",
             "UA LogEvent level_fail {sng_attr_level=3, sng_attr_success=0}"}},
       }) {
    trace.clear();
    report();
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(TarsidoGameTest, AModulesFailurePassesThroughUnchanged) {
  // Makes the fake fail its purchase task with this text.
  iap->purchaseError = "store unreachable";
  TarsidoSDK::Register(iap);

  // An error inside a module stays a failed task. It isn't turned into a PurchaseResult with a
  // failure reason, which is the answer for a missing module.
  Task<PurchaseResult> purchase = TarsidoGame::Iap::PurchaseAsync("gems");

  // Needed besides the try block, which would pass unnoticed if Result() didn't throw.
  ASSERT_TRUE(purchase.Failed());
  try {
    (void)purchase.Result();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "store unreachable");
  }
}

TEST_F(TarsidoGameTest, AShowUnderWayKeepsItsModuleThroughAShutdown) {
  TarsidoSDK::Register(ads);
  // Stays pending until the fake's rewardGranted is completed further down.
  Task<bool> rewarded = TarsidoGame::Ads::ShowRewardedAsync("replay");
  // Watches the module without owning it. Once the fixture's pointer is reset and the SDK is shut
  // down, only the show under way can still be keeping the module alive.
  std::weak_ptr<FakeAds> watched = ads;
  ads.reset();
  TarsidoSDK::Shutdown();
  ASSERT_FALSE(watched.expired());

  // The temporary from lock() owns the module until the end of the statement, so the module can't
  // vanish while the completion runs the rest of the show.
  watched.lock()->rewardGranted.Complete(true);

  EXPECT_TRUE(rewarded.Result());
  // The hold ends with the show. The task object is still in scope here, so a finished task
  // doesn't keep its module.
  EXPECT_TRUE(watched.expired());
  // The shutdown line stands between the start and the end of the show: a shutdown neither waits
  // for a running ad nor cuts it off.
  EXPECT_EQ(trace, (Trace{"Ads ShowRewarded replay", "Ads shutdown", "Ads rewarded replay closed"}));
}

TEST_F(TarsidoGameTest, NotificationsReachTheModulesOwnSignals) {
  RegisterAll();
  // Declared before the connections, whose callbacks capture them by reference, so the connections
  // are gone first when the test ends.
  int fetched = 0, changed = 0;
  ScopedConnection onFetched = TarsidoGame::Config::OnFetched([&] { ++fetched; });
  ScopedConnection onChanged = TarsidoGame::Consent::OnConsentChanged([&] { ++changed; });

  config->fetched.Emit();
  consent->consentChanged.Emit();
  onFetched.Disconnect();
  // Comes after the disconnect and must not be counted, so fetched ends at 1 and not at 2.
  config->fetched.Emit();

  EXPECT_EQ(fetched, 1);
  EXPECT_EQ(changed, 1);
}

TEST(TarsidoGame, KeepsTheCatalogItWasGiven) {
  // The catalog is held by the facade for the whole process, so this needs a run in which nobody
  // has left one set. The reset at the end of the test does its part.
  EXPECT_EQ(TarsidoGame::Iap::Catalog(), nullptr);
  TarsidoGame::Iap::SetCatalog(IapCatalog({{"gems", "ios.gems", "", ProductKind::Consumable, "", 1}}));
  // An assertion that stops the test, because the next line dereferences the pointer.
  ASSERT_NE(TarsidoGame::Iap::Catalog(), nullptr);
  EXPECT_EQ(TarsidoGame::Iap::Catalog()->GetStoreId("gems"), "ios.gems");
  TarsidoGame::Iap::SetCatalog(std::nullopt);
  EXPECT_EQ(TarsidoGame::Iap::Catalog(), nullptr);
}

TEST(TarsidoGame, ReadinessIsAnnouncedOnceAndOnlyToThoseAlreadyListening) {
  LogCapture log;
  std::vector<std::string> calls;
  ScopedConnection first = TarsidoGame::OnReady([&] { calls.push_back("first"); });
  // Placed between two other subscribers to show that its exception neither keeps the later one
  // from being called nor leaves NotifyReady(); it becomes an error line in the log.
  ScopedConnection thrower = TarsidoGame::OnReady([] { throw std::runtime_error("not now"); });
  ScopedConnection after = TarsidoGame::OnReady([&] { calls.push_back("after"); });
  // Needs a process in which readiness hasn't been announced before: as the check after Shutdown()
  // below shows, a shutdown doesn't take it back.
  EXPECT_FALSE(TarsidoGame::IsReady());

  TarsidoGame::NotifyReady();
  // Subscribing after the announcement brings no call, and the second NotifyReady() brings none
  // either. Code that may come late has to ask IsReady() as well.
  ScopedConnection late = TarsidoGame::OnReady([&] { calls.push_back("late"); });
  TarsidoGame::NotifyReady();
  TarsidoSDK::Shutdown();

  EXPECT_TRUE(TarsidoGame::IsReady());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "after"}));
  // Exactly one error line, so the throwing subscriber was called only once too.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[Tarsido.TarsidoGame] OnReady subscriber threw: not now"});
}

}  // namespace
}  // namespace lorimend::services
