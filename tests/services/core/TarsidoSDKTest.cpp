/*
 * Checks how the SDK registers, initialises and shuts down its modules, using fakes that write
 * each call into one shared trace. Register puts a module into the slot of its interface,
 * InitializeAsync walks the slots in a fixed order and waits for each module, and Shutdown goes
 * through the registered modules backwards and empties the registry. The SDK's state is static, so
 * a test that leaves modules behind would affect the next one. Expected traces therefore hold the
 * exact sequence, and the captured log shows failures and warnings that the trace cannot.
 */
#include "services/core/TarsidoSDK.h"

#include "services/core/logging/TarsidoLog.h"

#include "services/FakeModules.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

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

// One object that is both an ads and a purchase module.
class FakeStorefront final : public FakeAds, public FakeIap {
 public:
  explicit FakeStorefront(Trace& trace) : FakeAds("Storefront", trace), FakeIap("Storefront", trace) {}
  // These four overrides send calls made through either interface to the ads half, so a single
  // shutdown leaves a single entry in the trace.
  std::string ModuleName() const override { return FakeAds::ModuleName(); }
  bool IsReady() const override { return FakeAds::IsReady(); }
  Task<> InitializeAsync() override { return FakeAds::InitializeAsync(); }
  void Shutdown() override { FakeAds::Shutdown(); }
};

class TarsidoSDKTest : public ::testing::Test {
 protected:
  // The debug build lets information lines through, which several tests search for. Leaving
  // development off keeps colour markup out of the tags, so that lines can be matched by their
  // plain "[Tarsido.SDK] " start.
  void SetUp() override { TarsidoLog::SetEnvironment({.debugBuild = true, .development = false}); }
  // Runs before the fixture's members are destroyed, so modules that are shut down here can still
  // write to the trace.
  void TearDown() override { TarsidoSDK::Shutdown(); }

  template <typename Fake>
  std::shared_ptr<Fake> Make(std::string name) {
    return std::make_shared<Fake>(std::move(name), trace);
  }

  Trace trace;
  LogCapture log;
};

// Registration runs in a different order from the expected trace, so the order must come from the
// slots. None of these fakes waits, so the whole initialisation is finished when the call returns.
TEST_F(TarsidoSDKTest, InitialisesTheSlotsInTheirFixedOrderWhateverTheOrderOfRegistration) {
  TarsidoSDK::Register(Make<FakeIap>("IAP"));
  TarsidoSDK::Register(Make<FakeAds>("Ads"));
  TarsidoSDK::Register(Make<FakeRemoteConfig>("RemoteConfig.Composite"));
  TarsidoSDK::Register(Make<FakeGameAnalytics>("GameAnalytics"));
  TarsidoSDK::Register(Make<FakeAnalytics>("Analytics"));
  TarsidoSDK::Register(Make<FakeUa>("UA"));
  TarsidoSDK::Register(Make<FakeConsent>("Consent"));

  Task<> initialized = TarsidoSDK::InitializeAsync();

  EXPECT_TRUE(initialized.Succeeded());
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
  EXPECT_EQ(trace, (Trace{"Consent init", "UA init", "Analytics init", "GameAnalytics init",
                          "RemoteConfig.Composite init", "Ads init", "IAP init"}));
  EXPECT_TRUE(log.Contains("[Tarsido.SDK] Module ready: RemoteConfig.Composite"));
  EXPECT_TRUE(log.Contains("[Tarsido.SDK] Initialization complete."));
}

TEST_F(TarsidoSDKTest, StartsEachModuleOnlyOnceTheOneBeforeHasFinished) {
  auto consent = Make<FakeConsent>("Consent");
  // An open gate keeps the module's initialisation waiting until the test completes it.
  consent->initGate.emplace();
  TarsidoSDK::Register(consent);
  TarsidoSDK::Register(Make<FakeAds>("Ads"));

  Task<> initialized = TarsidoSDK::InitializeAsync();
  EXPECT_EQ(trace, Trace{"Consent init"});
  EXPECT_FALSE(TarsidoSDK::IsInitialized());

  // Completing the gate resumes the sequence inside this call, so the next module has already
  // started on the following line.
  consent->initGate->Complete();
  EXPECT_EQ(trace, (Trace{"Consent init", "Ads init"}));
  EXPECT_TRUE(initialized.Succeeded());
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
}

TEST_F(TarsidoSDKTest, SkipsEmptySlotsSilently) {
  TarsidoSDK::Register(Make<FakeAds>("Ads"));
  TarsidoSDK::Register(Make<FakeConsent>("Consent"));

  TarsidoSDK::InitializeAsync().Result();

  EXPECT_EQ(trace, (Trace{"Consent init", "Ads init"}));
  int sdkLines = 0;
  // Adds 1 for each line of the SDK's own tag. A line about a slot without a module would push the
  // sum above 4.
  for (const auto& line : log.Lines()) sdkLines += line.starts_with("[Tarsido.SDK] ");
  EXPECT_EQ(sdkLines, 4);  // the order, two modules ready, complete
}

// A module may fail by throwing at once or later, while it is awaited. Either way the failure is
// only logged: the next module is still initialised, the overall task succeeds, and the failed
// module stays in its slot, where Ads() returns it.
TEST_F(TarsidoSDKTest, AModuleThatFailsToInitialiseStopsNoOther) {
  struct Case {
    bool atOnce;
    std::string error;
  };
  for (const auto& [atOnce, error] : {Case{true, "refused at once"}, Case{false, "failed later"}}) {
    SCOPED_TRACE(error);
    auto ads = Make<FakeAds>("Ads");
    (atOnce ? ads->refuseAtOnce : ads->failWhileAwaited) = true;
    TarsidoSDK::Register(ads);
    TarsidoSDK::Register(Make<FakeIap>("IAP"));

    Task<> initialized = TarsidoSDK::InitializeAsync();

    EXPECT_TRUE(initialized.Succeeded());
    EXPECT_TRUE(TarsidoSDK::IsInitialized());
    EXPECT_EQ(trace, (Trace{"Ads init", "IAP init"}));
    EXPECT_TRUE(log.Contains("[Tarsido.SDK] Module Ads failed to init: " + error));
    EXPECT_EQ(TarsidoSDK::Ads(), ads);
    // The second case needs an empty registry, and the shutdown itself writes to the trace, so the
    // clearing has to come after it. The log is not cleared; the two error texts differ, which
    // keeps the cases apart.
    TarsidoSDK::Shutdown();
    trace.clear();
  }
}

// A call during initialisation returns a task that finishes together with the first one; a call
// afterwards succeeds at once. Both log the warning, giving 2, and the module is initialised only
// once.
TEST_F(TarsidoSDKTest, ASecondInitialisationIsIgnoredWithAWarning) {
  auto consent = Make<FakeConsent>("Consent");
  consent->initGate.emplace();
  TarsidoSDK::Register(consent);

  Task<> first = TarsidoSDK::InitializeAsync();
  Task<> whileRunning = TarsidoSDK::InitializeAsync();
  EXPECT_TRUE(whileRunning.IsRunning());
  consent->initGate->Complete();
  EXPECT_TRUE(whileRunning.Succeeded());
  Task<> afterwards = TarsidoSDK::InitializeAsync();

  EXPECT_TRUE(afterwards.Succeeded());
  EXPECT_EQ(trace, Trace{"Consent init"});
  int warnings = 0;
  for (const auto& line : log.Lines()) {
    warnings += line == "[Tarsido.SDK] TarsidoSDK.InitializeAsync called more than once — ignoring.";
  }
  EXPECT_EQ(warnings, 2);
}

TEST_F(TarsidoSDKTest, AModuleInSeveralSlotsIsTrackedOnce) {
  auto storefront = std::make_shared<FakeStorefront>(trace);
  // The object converts to both interfaces, so the cast chooses which slot this registration
  // fills.
  TarsidoSDK::Register(std::static_pointer_cast<IAdsModule>(storefront));
  TarsidoSDK::Register(std::static_pointer_cast<IIapModule>(storefront));

  TarsidoSDK::Shutdown();

  // Shutdown also reaches modules that were never initialised. Two registrations counted as two
  // modules would give this line twice.
  EXPECT_EQ(trace, Trace{"Storefront shutdown"});
}

// The replaced module loses its slot and so its initialisation, but the SDK still owes it a
// shutdown. Going backwards through the registrations puts Ads2 before Ads1.
TEST_F(TarsidoSDKTest, ADisplacedModuleIsNotInitialisedButStillShutDownAfterItsSuccessor) {
  auto first = Make<FakeAds>("Ads1");
  auto second = Make<FakeAds>("Ads2");
  TarsidoSDK::Register(first);
  TarsidoSDK::Register(second);

  TarsidoSDK::InitializeAsync().Result();
  TarsidoSDK::Shutdown();

  EXPECT_EQ(trace, (Trace{"Ads2 init", "Ads2 shutdown", "Ads1 shutdown"}));
}

TEST_F(TarsidoSDKTest, RegisteringNullEmptiesTheSlot) {
  TarsidoSDK::Register(Make<FakeAds>("Ads"));
  // The pointer carries the interface type even when it is null, which tells Register which slot
  // to empty.
  TarsidoSDK::Register(std::shared_ptr<IAdsModule>());

  TarsidoSDK::InitializeAsync().Result();

  EXPECT_EQ(TarsidoSDK::Ads(), nullptr);
  EXPECT_TRUE(trace.empty());
}

// Ads throws in the middle of the shutdown, between IAP and Consent, so the trace shows that the
// loop goes on after the exception. The bus remains the same object, which keeps references to it
// valid, but its subscriptions are gone.
TEST_F(TarsidoSDKTest, ShutdownGoesOnPastAThrowingModuleAndLeavesAnEmptyRegistryThatCanStartAgain) {
  auto consent = Make<FakeConsent>("Consent");
  auto ads = Make<FakeAds>("Ads");
  ads->throwOnShutdown = true;
  TarsidoSDK::Register(consent);
  TarsidoSDK::Register(ads);
  TarsidoSDK::Register(Make<FakeIap>("IAP"));
  TarsidoSDK::InitializeAsync().Result();
  int delivered = 0;
  // The subscription must be held in a variable: dropping it would unsubscribe the handler, and a
  // count of 0 would then say nothing about Shutdown.
  auto subscription = TarsidoSDK::EventBus().Subscribe<AdClosedEvent>([&](const AdClosedEvent&) { ++delivered; });
  IEventBus* bus = &TarsidoSDK::EventBus();
  trace.clear();

  TarsidoSDK::Shutdown();

  EXPECT_EQ(trace, (Trace{"IAP shutdown", "Ads shutdown", "Consent shutdown"}));
  EXPECT_TRUE(log.Contains("[Tarsido.SDK] Shutdown of Ads threw: would not stop"));
  EXPECT_FALSE(TarsidoSDK::IsInitialized());
  EXPECT_EQ(TarsidoSDK::Consent(), nullptr);
  EXPECT_EQ(TarsidoSDK::Ads(), nullptr);
  EXPECT_EQ(TarsidoSDK::Iap(), nullptr);
  EXPECT_EQ(&TarsidoSDK::EventBus(), bus);
  TarsidoSDK::EventBus().Publish(AdClosedEvent{});
  EXPECT_EQ(delivered, 0);
  subscription.Dispose();

  trace.clear();
  // The same module object can be registered again after its shutdown.
  TarsidoSDK::Register(consent);
  TarsidoSDK::InitializeAsync().Result();
  EXPECT_EQ(trace, Trace{"Consent init"});
  EXPECT_TRUE(TarsidoSDK::IsInitialized());
}

// Shutdown arrives while Consent is waiting at its gate. Opening the gate afterwards must not
// carry the sequence on to Ads, so no "Ads init" appears and the task ends as stopped. Ads is shut
// down nevertheless, since being registered is enough.
TEST_F(TarsidoSDKTest, ShutdownStopsAnInitialisationUnderWay) {
  auto consent = Make<FakeConsent>("Consent");
  consent->initGate.emplace();
  TarsidoSDK::Register(consent);
  TarsidoSDK::Register(Make<FakeAds>("Ads"));
  Task<> initialized = TarsidoSDK::InitializeAsync();

  TarsidoSDK::Shutdown();
  consent->initGate->Complete();

  EXPECT_TRUE(initialized.IsStopped());
  EXPECT_FALSE(TarsidoSDK::IsInitialized());
  EXPECT_EQ(trace, (Trace{"Consent init", "Ads shutdown", "Consent shutdown"}));
}

}  // namespace
}  // namespace lorimend::services
