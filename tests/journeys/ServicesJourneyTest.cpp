// The service modules from the player's side: the first launch's consent screen, the modules that start after it,
// a refusal that holds across launches, rewarded ads and purchases, all through TarsidoGame over the sandbox.

#include "services/bootstrap/PlayerStatsTracker.h"
#include "services/bootstrap/ServicesLaunch.h"
#include "services/core/events/EventPayloads.h"
#include "testing/LogCapture.h"
#include "vendors/Vendors.h"
#include "vendors/sandbox/SandboxAds.h"
#include "vendors/sandbox/SandboxAnalytics.h"
#include "vendors/sandbox/SandboxAttribution.h"
#include "vendors/sandbox/StoreLedger.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;

// The order here fixes the order of the counts from JournalSizes, so two of its results compare
// journal by journal.
constexpr std::array JOURNALS{"app_events.jsonl", "product_analytics.jsonl", "game_metrics.jsonl", "attribution.jsonl"};

// Time moves only as a test steps frames, so each wait here is a StepUntil on some visible state,
// and a tap comes only after the button it needs has been seen. The fixture object outlives a
// Relaunch, which lets a test compare values from before and after one.
class ServicesJourney : public lorimend::testing::ServicesLaunch {
 protected:
  // A first launch on which the player answers the consent screen.
  void LaunchAndAnswer(std::string_view answerButton) {
    Launch();
    // A failed assertion in a helper leaves only the helper, not its caller. A SetUp that calls
    // this carries on with its own next line, and GoogleTest then skips the test body.
    ASSERT_TRUE(StepUntil([] { return Shown("consentAcceptAllButton"); }));
    Tap(answerButton);
    ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));
  }

  std::vector<size_t> JournalSizes() const {
    std::vector<size_t> sizes;
    for (const char* journal : JOURNALS) sizes.push_back(JournalLines(journal));
    return sizes;
  }

  // One report of every kind the game sends, and the ad and purchase payloads the modules would publish.
  static void ReportEverything() {
    TarsidoGame::Events::SessionStart();
    TarsidoGame::Events::FirstOpen();
    TarsidoGame::Events::Purchase("diamondpack1", 0.99, 1);
    TarsidoGame::Events::RewardedAdComplete("choice");
    TarsidoGame::GameAnalytics::LevelStart(2, "story", std::nullopt);
    TarsidoGame::GameAnalytics::ResourceAcquired("diamonds", "shop", 10, "pack", "diamondpack1");
    TarsidoGame::Ua::SetUserId("player-7");
    TarsidoGame::Ua::LogCustomEvent("custom", {});
    // Published straight onto the bus, so an ad impression is reported without an ad having to be
    // shown.
    TarsidoSDK::EventBus().Publish(AdImpressionEvent{"unit", AdFormat::Rewarded, "net", 0.02, "choice", "creative"});
  }

  static void ExpectEveryConsentSwitchOff() {
    // Casting to a reference throws if the vendor in place is not the sandbox one, so the check
    // can't pass against some other backend.
    EXPECT_FALSE(dynamic_cast<SandboxAppEvents&>(*Vendor<AppEvents>::Get()).Journal().Collecting());
    EXPECT_FALSE(dynamic_cast<SandboxProductAnalytics&>(*Vendor<ProductAnalytics>::Get()).Journal().Collecting());
    EXPECT_FALSE(dynamic_cast<SandboxGameMetrics&>(*Vendor<GameMetrics>::Get()).Journal().Collecting());
    EXPECT_FALSE(dynamic_cast<SandboxAttribution&>(*Vendor<Attribution>::Get()).Journal().Collecting());
    auto& ads = dynamic_cast<SandboxAds&>(*Vendor<AdNetwork>::Get());
    // The two ad flags point opposite ways: a refusal means no user consent, yet do-not-sell
    // switched on.
    EXPECT_EQ(ads.HasUserConsent(), false);
    EXPECT_EQ(ads.DoNotSell(), true);
  }

  LogCapture log;
};

TEST_F(ServicesJourney, TheConsentScreenComesFirstOncePerInstallationThenEveryModuleStartsInOrder) {
  Launch();
  ASSERT_TRUE(StepUntil([] { return Shown("consentAcceptAllButton"); }));
  // Two seconds of frames give a module that wrongly starts by itself the time to do so. Checked
  // at once, the expectations below could pass too early.
  frames.StepSeconds(2);
  // Nothing but the consent module exists while the player reads the screen.
  EXPECT_TRUE(TarsidoSDK::Consent());
  EXPECT_FALSE(TarsidoSDK::Ua());
  EXPECT_FALSE(TarsidoSDK::Analytics());

  Tap("consentAcceptAllButton");
  ASSERT_TRUE(StepUntil(TarsidoGame::IsReady));
  std::vector<std::string> steps;
  for (const std::string& line : log.Lines()) {
    for (std::string_view step : {"Module ready: ", "ConsentFlowConfig assigned", "Initialization complete."}) {
      // Cuts away whatever the log puts before the marker, so a line ending in "Module ready: UA"
      // is kept as just that text. Lines without a marker are dropped.
      if (auto at = line.find(step); at != std::string::npos) steps.push_back(line.substr(at));
    }
  }
  // Whole lists are compared, so a missing, repeated or swapped module fails as surely as a wrong
  // name.
  EXPECT_EQ(steps, (std::vector<std::string>{
                       "ConsentFlowConfig assigned (Cmp=ConsentPlatform) — running RunConsentFlowAsync() before other "
                       "modules initialize.",
                       "Module ready: Consent", "Module ready: UA", "Module ready: Analytics",
                       "Module ready: GameAnalytics", "Module ready: RemoteConfig.Composite", "Module ready: Ads",
                       "Module ready: IAP", "Initialization complete."}));
  EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Granted);
  EXPECT_TRUE(TarsidoGame::Iap::IsReady());
  EXPECT_EQ(TarsidoGame::Iap::GetLocalizedPrice("com.lorimend.game.removeads"), "3.99 USD");
  EXPECT_TRUE(StepUntil(TarsidoGame::Ads::IsRewardedReady));
  EXPECT_TRUE(TarsidoGame::Ads::IsInterstitialReady());
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("fake-attribution-sdk-secret"), std::string::npos);

  Relaunch();
  // Stepped by hand instead of with StepUntil, because the screen must be absent on every frame
  // and not just at the end. Each frame counts as 1/60 of a second. Running out of time merely
  // ends the loop, which is why initialization is checked again after it.
  for (double waited = 0; waited < ENOUGH_SECONDS && !TarsidoSDK::IsInitialized(); waited += 1.0 / 60) {
    ASSERT_FALSE(Shown("consentAcceptAllButton"));
    frames.Step();
  }
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
  EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Granted);
}

TEST_F(ServicesJourney, DenyAllReachesEveryBackendAndHoldsAfterARelaunch) {
  LaunchAndAnswer("consentDenyAllButton");
  // Counted once the modules are ready, so anything written while they start is already included.
  // The same counts serve after the relaunch too, which therefore must not add a line of its own.
  std::vector<size_t> before = JournalSizes();
  ReportEverything();
  frames.StepSeconds(2);
  EXPECT_EQ(JournalSizes(), before);
  ExpectEveryConsentSwitchOff();

  Relaunch();
  ASSERT_TRUE(StepUntil(TarsidoSDK::IsInitialized));
  EXPECT_FALSE(Shown("consentAcceptAllButton"));
  EXPECT_EQ(TarsidoGame::Consent::GdprStatus(), GdprStatus::Denied);
  ReportEverything();
  frames.StepSeconds(2);
  EXPECT_EQ(JournalSizes(), before);
  ExpectEveryConsentSwitchOff();
}

class RewardedAdJourney : public ServicesJourney {
 protected:
  void SetUp() override {
    ServicesJourney::SetUp();
    LaunchAndAnswer("consentAcceptAllButton");
    ASSERT_TRUE(StepUntil(TarsidoGame::Ads::IsRewardedReady));
    // Both handlers append to the one list, so it records which event came first as well as which
    // came at all.
    subs.push_back(TarsidoSDK::EventBus().Subscribe<AdRewardedEvent>(
        [this](const AdRewardedEvent& rewarded) { steps.push_back("rewarded " + rewarded.placement); }));
    subs.push_back(TarsidoSDK::EventBus().Subscribe<AdClosedEvent>(
        [this](const AdClosedEvent& closed) { steps.push_back("closed " + closed.placement); }));
  }

  std::vector<std::string> steps;
  // Declared after steps and so destroyed before it: the list the handlers write to is still there
  // when the subscriptions go.
  std::vector<IEventBus::Subscription> subs;
};

TEST_F(RewardedAdJourney, WatchedToTheEndGrantsTheRewardBeforeItCloses) {
  Task<bool> shown = TarsidoGame::Ads::ShowRewardedAsync("choice");
  ASSERT_TRUE(StepUntil([] { return Shown("adCloseButton"); }));
  // Half a second past the three seconds a reward needs; the next test closes after one second and
  // gets none.
  frames.StepSeconds(3.5);
  Tap("adCloseButton");

  ASSERT_TRUE(StepUntil([&] { return !shown.IsRunning(); }));
  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(steps, (std::vector<std::string>{"rewarded choice", "closed choice"}));
  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 1);
}

TEST_F(RewardedAdJourney, ClosedBeforeThreeSecondsGrantsNothing) {
  Task<bool> shown = TarsidoGame::Ads::ShowRewardedAsync("choice");
  ASSERT_TRUE(StepUntil([] { return Shown("adCloseButton"); }));
  frames.StepSeconds(1);
  Tap("adCloseButton");

  ASSERT_TRUE(StepUntil([&] { return !shown.IsRunning(); }));
  EXPECT_FALSE(shown.Result());
  // The close is still announced without a reward, so a listener can't take a closed ad for a
  // watched one.
  EXPECT_EQ(steps, (std::vector<std::string>{"closed choice"}));
  EXPECT_EQ(PlayerStatsTracker::RvWatchedCount(), 0);
}

class PurchaseJourney : public ServicesJourney {
 protected:
  static constexpr std::string_view PACK = "com.lorimend.game.diamondpack1";

  void SetUp() override {
    ServicesJourney::SetUp();
    LaunchAndAnswer("consentAcceptAllButton");
    ASSERT_TRUE(TarsidoGame::Iap::IsReady());
  }

  // Buys the pack on the store's sheet with this button.
  PurchaseResult Buy(std::string_view button) {
    Task<PurchaseResult> purchase = TarsidoGame::Iap::PurchaseAsync(std::string(PACK));
    // The buy button shows that the sheet is open, whichever button is tapped next. These are
    // EXPECT checks because GoogleTest's ASSERT macros can't be used in a function that returns a
    // value.
    EXPECT_TRUE(StepUntil([] { return Shown("storeBuyButton"); }));
    Tap(button);
    EXPECT_TRUE(StepUntil([&] { return !purchase.IsRunning(); }));
    return purchase.Result();
  }

  // What the game does with every delivery: grants it, then tells the module.
  void Grant(const PurchaseResult& delivery) {
    // Counts every call without looking for duplicates, so a delivery that gets through twice
    // shows up as 2.
    ++granted;
    TarsidoGame::Iap::MarkGranted(delivery.transactionId);
  }

  OrderState LedgerState(const std::string& transactionId) const {
    // Opens the ledger file anew, so the answer comes from what was saved to disk. An unknown
    // order reads as Deferred, a state no test here expects, and so fails the comparison.
    StoreLedger ledger(SandboxFile(StoreLedger::FILE_NAME));
    const LedgerOrder* order = ledger.Find(transactionId);
    return order ? order->state : OrderState::Deferred;
  }

  int granted = 0;
};

TEST_F(PurchaseJourney, ABoughtPackIsDeliveredOnceAndConfirmedAfterTheGrant) {
  PurchaseResult bought = Buy("storeBuyButton");
  ASSERT_TRUE(bought.success);
  EXPECT_EQ(bought.productId, PACK);
  // The order must stay pending until the game has granted it: confirmed any earlier, a crash
  // before the grant could lose a paid pack.
  EXPECT_EQ(LedgerState(bought.transactionId), OrderState::Pending);
  Grant(bought);
  frames.Step(2);

  EXPECT_EQ(granted, 1);
  EXPECT_EQ(LedgerState(bought.transactionId), OrderState::Confirmed);
  EXPECT_EQ(PlayerStatsTracker::IapPurchaseCount(), 1);
}

TEST_F(PurchaseJourney, ACancelledPurchaseFailsAndChargesNothing) {
  PurchaseResult cancelled = Buy("storeCancelButton");

  EXPECT_FALSE(cancelled.success);
  EXPECT_EQ(cancelled.productId, PACK);
  EXPECT_FALSE(cancelled.failureReason.empty());
  EXPECT_EQ(PlayerStatsTracker::IapPurchaseCount(), 0);
}

TEST_F(PurchaseJourney, AnOrderDeliveredAgainAfterItsGrantIsNotGrantedTwice) {
  PurchaseResult bought = Buy("storeBuyButton");
  ASSERT_TRUE(bought.success);
  Grant(bought);
  frames.Step(2);
  // As if the process was killed between saving the grant and confirming the order with the store.
  {
    // Sets the confirmed order back to pending on disk. The block ends this ledger's life before
    // the relaunch opens the store again.
    StoreLedger ledger(SandboxFile(StoreLedger::FILE_NAME));
    ledger.Find(bought.transactionId)->state = OrderState::Pending;
    ASSERT_TRUE(ledger.Save());
  }

  Relaunch();
  ASSERT_TRUE(StepUntil(TarsidoSDK::IsInitialized));
  // Held in a named variable so that the handler stays connected while the frames below run.
  ScopedConnection unclaimed =
      TarsidoGame::Iap::OnUnclaimedDelivery([this](const PurchaseResult& delivery) { Grant(delivery); });
  frames.StepSeconds(2);

  // Still the 1 from before the relaunch; a second grant through the handler would make it 2.
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(LedgerState(bought.transactionId), OrderState::Confirmed);
  // Without this line the count of 1 would also fit an order that was never delivered again. The
  // log shows that it came back and was held off.
  EXPECT_TRUE(log.Contains("Duplicate transactionId " + bought.transactionId + " suppressed."));
}

}  // namespace
}  // namespace lorimend::services
