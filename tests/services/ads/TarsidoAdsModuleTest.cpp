/*
 * Checks how the ads module turns requests from the game and reports from a network into finished
 * tasks, bus events and further loads. The fake adapter and the bus listeners write into one
 * trace, so a single comparison covers which calls and events happened and how they fall among
 * each other. The tests play the network by calling the module's callbacks by hand, and step
 * frames where a retry has to come due. Make gives a case a fresh module and an empty trace; tests
 * about the start itself build their own module.
 */
#include "services/ads/TarsidoAdsModule.h"

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "services/ads/FakeAdProvider.h"
#include "services/ads/NullAdProvider.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "services/core/logging/TarsidoLog.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend::services {
namespace {

using lorimend::testing::LogCapture;
using lorimend::testing::SteppedFrames;
using testing::FakeAdProvider;
using Trace = std::vector<std::string>;
using Report = std::function<void(IAdProviderCallbacks&)>;

// The tests compare whole log lines, so this has to match the module's text to the character. The
// placeholder takes the name of the format.
constexpr std::string_view MISSING_ID_LINE =
    "[Tarsido.Ads] {} ad unit ID is empty in AdsConfig — skipping to avoid a native SDK crash. Fill in the "
    "platform-specific ad unit ID.";

AdsConfig Configured() {
  AdsConfig config;
  config.interstitialAndroid = "unit-i";
  config.rewardedAndroid = "unit-r";
  config.bannerAndroid = "unit-b";
  return config;
}

AdsConfig Without(AdFormat format) {
  // The conditional below yields the field itself, not a copy, so clear() empties it inside
  // config. A format that is neither interstitial nor rewarded falls through to the banner.
  AdsConfig config = Configured();
  (format == AdFormat::Interstitial ? config.interstitialAndroid
   : format == AdFormat::Rewarded   ? config.rewardedAndroid
                                    : config.bannerAndroid)
      .clear();
  return config;
}

// Writes what the awaiting code sees into the trace, where it falls among the events and the adapter's calls.
Task<> Awaiting(Task<bool> show, Trace* trace) {
  // The show task is a by-value parameter and lives in this coroutine's frame for as long as the
  // wait lasts. The trace belongs to the caller and has to outlive it.
  bool result = co_await show;
  trace->push_back(fmt::format("resumed {}", result));
}

class AdsModuleTest : public ::testing::Test {
 protected:
  // Placements are written in brackets so that an empty one still shows, as [].
  AdsModuleTest() {
    TarsidoLog::SetEnvironment({.debugBuild = true, .development = false});
    auto& bus = TarsidoSDK::EventBus();
    _subscriptions.push_back(bus.Subscribe<AdShownEvent>([this](const AdShownEvent& e) {
      trace.push_back(fmt::format("Shown {} {} [{}]", e.adUnitId, NameOf(e.format), e.placement));
    }));
    _subscriptions.push_back(bus.Subscribe<AdFailedEvent>([this](const AdFailedEvent& e) {
      trace.push_back(fmt::format("Failed {} {} [{}] {}: {}", e.adUnitId, NameOf(e.format), e.placement, e.errorCode,
                                  e.errorMessage));
    }));
    _subscriptions.push_back(bus.Subscribe<AdClosedEvent>([this](const AdClosedEvent& e) {
      trace.push_back(fmt::format("Closed {} {} [{}]", e.adUnitId, NameOf(e.format), e.placement));
    }));
    _subscriptions.push_back(bus.Subscribe<AdClickedEvent>([this](const AdClickedEvent& e) {
      trace.push_back(fmt::format("Clicked {} {} [{}]", e.adUnitId, NameOf(e.format), e.placement));
    }));
    _subscriptions.push_back(bus.Subscribe<AdRewardedEvent>([this](const AdRewardedEvent& e) {
      trace.push_back(fmt::format("Rewarded {} [{}] {} {}", e.adUnitId, e.placement, e.rewardLabel, e.rewardAmount));
    }));
    _subscriptions.push_back(bus.Subscribe<AdImpressionEvent>([this](const AdImpressionEvent& e) {
      trace.push_back(fmt::format("Impression {} {} {} {} [{}] {}", e.adUnitId, NameOf(e.format), e.networkName,
                                  e.revenueUsd, e.placement, e.creativeId));
    }));
  }
  // The destructor's body runs before the members are destroyed, so the SDK shuts down while the
  // module, trace and subscriptions still exist.
  ~AdsModuleTest() override { TarsidoSDK::Shutdown(); }

  // A module over a fresh fake network, initialised, with the trace emptied.
  TarsidoAdsModule& Make(AdsConfig config = Configured()) {
    auto provider = std::make_unique<FakeAdProvider>(trace);
    // Taken before ownership moves into the module, since provider is empty afterwards.
    adapter = provider.get();
    module = std::make_unique<TarsidoAdsModule>(std::move(config), std::move(provider));
    EXPECT_TRUE(module->InitializeAsync().Succeeded());
    // Comes last, so it drops the "Initialize" line along with anything written while an earlier
    // module was replaced.
    trace.clear();
    return *module;
  }

  // Meant for interstitial and rewarded only; a banner passed here or to Show would be treated as
  // rewarded.
  Task<> Load(AdFormat format) {
    return format == AdFormat::Interstitial ? module->LoadInterstitialAsync() : module->LoadRewardedAsync();
  }
  Task<bool> Show(AdFormat format, std::string placement) {
    return format == AdFormat::Interstitial ? module->ShowInterstitialAsync(std::move(placement))
                                            : module->ShowRewardedAsync(std::move(placement));
  }
  void SetReady(AdFormat format, bool ready) {
    (format == AdFormat::Interstitial ? adapter->interstitialReady : adapter->rewardedReady) = ready;
  }
  // Counts lines that match in full, so a line with a different unit or placement is not included.
  long Count(std::string_view line) const { return std::ranges::count(trace, std::string(line)); }

  SteppedFrames frames;
  // Declared before the module, whose adapter keeps a reference to it, so it is destroyed after
  // it.
  Trace trace;
  // Owned by the module it was handed to, and not to be used once that module is gone.
  FakeAdProvider* adapter = nullptr;
  std::unique_ptr<TarsidoAdsModule> module;

 private:
  std::vector<IEventBus::Subscription> _subscriptions;
};

TEST_F(AdsModuleTest, RefusesToStartWithoutAnAdapter) {
  try {
    TarsidoAdsModule ads(Configured(), nullptr);
    FAIL() << "built without an adapter";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "provider");
  }
}

TEST_F(AdsModuleTest, IsReadyOnceTheAdapterHasInitialisedWithTheModuleAsItsCallbacks) {
  LogCapture log;
  auto provider = std::make_unique<FakeAdProvider>(trace);
  adapter = provider.get();
  // With a gate in place the fake's initialisation stops at it until the test calls Complete.
  adapter->initGate.emplace();
  TarsidoAdsModule ads(Configured(), std::move(provider));

  Task<> initialized = ads.InitializeAsync();
  EXPECT_EQ(adapter->callbacks, &ads);
  EXPECT_FALSE(ads.IsReady());
  adapter->initGate->Complete();

  // No frame is stepped after Complete, so the waiting code has to run on inside that call.
  EXPECT_TRUE(initialized.Succeeded());
  EXPECT_TRUE(ads.IsReady());
  EXPECT_EQ(ads.ModuleName(), "Ads");
  EXPECT_TRUE(log.Contains("[Tarsido.Ads] Ads initialized via FakeAdProvider."));

  ads.Shutdown();
  EXPECT_FALSE(ads.IsReady());
  EXPECT_EQ(trace, (Trace{"Initialize", "Shutdown"}));
}

TEST_F(AdsModuleTest, AFailedAdapterFailsTheInitialisationAndCallsStillReachIt) {
  auto provider = std::make_unique<FakeAdProvider>(trace);
  provider->initError = "no network key";
  TarsidoAdsModule ads(Configured(), std::move(provider));

  // The adapter's error does not come out of this call; it stays in the task until Result rethrows
  // it.
  Task<> initialized = ads.InitializeAsync();

  EXPECT_TRUE(initialized.Failed());
  EXPECT_THROW(initialized.Result(), std::runtime_error);
  EXPECT_FALSE(ads.IsReady());
  static_cast<void>(ads.LoadRewardedAsync());
  EXPECT_EQ(trace, (Trace{"Initialize", "LoadRewarded unit-r"}));
}

TEST_F(AdsModuleTest, AFormatWithoutAnAdUnitNeverReachesTheNetwork) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    SCOPED_TRACE(NameOf(format));
    Make(Without(format));
    // Capturing starts after Make, so only what the load and the show log is counted.
    LogCapture log;
    std::string missing = fmt::format(MISSING_ID_LINE, NameOf(format));

    EXPECT_TRUE(Load(format).Succeeded());
    // The default retry delay is 5 seconds, so half a minute would show several retries. An empty
    // id is not retried, since waiting cannot fill it in.
    frames.StepSeconds(30);
    // The two blanks after "Failed" surround the empty unit id.
    EXPECT_EQ(trace,
              (Trace{fmt::format("Failed  {} [] empty_ad_unit_id: Ad unit ID is empty in AdsConfig", NameOf(format))}));

    trace.clear();
    // Unlike the load, the show publishes no Failed event; it answers false and logs.
    EXPECT_FALSE(Show(format, "replay").Result());
    EXPECT_EQ(trace, Trace{});
    // One line comes from the load and one from the show.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{missing, missing}));
  }
}

TEST_F(AdsModuleTest, AnAdUnitOfBlanksCountsAsGiven) {
  AdsConfig config = Configured();
  config.interstitialAndroid = " ";
  Make(config);
  static_cast<void>(module->LoadInterstitialAsync());
  // One blank belongs to the trace line and the other is the id itself: only an empty id is
  // refused.
  EXPECT_EQ(trace, (Trace{"LoadInterstitial  "}));
}

TEST_F(AdsModuleTest, ABannerWithoutAnAdUnitIsOnlyLogged) {
  Make(Without(AdFormat::Banner));
  LogCapture log;
  EXPECT_TRUE(module->LoadBannerAsync(BannerPosition::Top).Succeeded());
  module->ShowBanner();
  module->HideBanner();
  // A banner publishes no Failed event for its empty id, unlike the other two formats.
  EXPECT_EQ(trace, Trace{});
  std::string missing = fmt::format(MISSING_ID_LINE, "Banner");
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{missing, missing}));
}

TEST_F(AdsModuleTest, AShowOfAFormatThatIsNotReadyAnswersFalseAndReportsNothing) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Make();
    // Has to follow Make, which builds a new adapter with both formats ready.
    SetReady(format, false);
    EXPECT_FALSE(Show(format, "replay").Result());
    // The empty trace also shows that the refused show starts no load.
    EXPECT_EQ(trace, Trace{});
  }
}

TEST_F(AdsModuleTest, ALoadEndsWhenTheNetworkAnswersEitherWay) {
  struct Case {
    AdFormat format;
    Report answer;
    Trace expected;
  };
  // Each lambda is stored as a Report, so its parameter is the callback interface and it can say
  // only what a network can.
  const std::vector<Case> cases{
      {AdFormat::Interstitial, [](auto& c) { c.OnInterstitialLoaded("unit-i"); }, {"LoadInterstitial unit-i"}},
      {AdFormat::Rewarded, [](auto& c) { c.OnRewardedLoaded("unit-r"); }, {"LoadRewarded unit-r"}},
      {AdFormat::Interstitial,
       [](auto& c) { c.OnInterstitialLoadFailed("unit-i", "204", "no fill"); },
       {"LoadInterstitial unit-i", "Failed unit-i Interstitial [] 204: no fill"}},
      {AdFormat::Rewarded,
       [](auto& c) { c.OnRewardedLoadFailed("unit-r", "-1009", "offline"); },
       {"LoadRewarded unit-r", "Failed unit-r Rewarded [] -1009: offline"}},
  };
  for (const auto& [format, answer, expected] : cases) {
    Make();
    Task<> loaded = Load(format);
    // The fake merely records the load, so the task stays open until the test reports an outcome.
    EXPECT_TRUE(loaded.IsRunning());
    answer(*module);
    // A failed load also ends its task as succeeded. The failure is told only by the Failed event,
    // so awaiting code has to check readiness to know whether there is an ad.
    EXPECT_TRUE(loaded.Succeeded());
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(AdsModuleTest, LoadsAskedForWhileOneIsInFlightEndWithIt) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Make();
    Task<> first = Load(format);
    Task<> second = Load(format);
    // The second request is not merged into the first: both reach the adapter, and one report then
    // ends both tasks.
    EXPECT_EQ(trace.size(), 2u);
    if (format == AdFormat::Interstitial)
      module->OnInterstitialLoaded("unit-i");
    else
      module->OnRewardedLoaded("unit-r");
    EXPECT_TRUE(first.Succeeded());
    EXPECT_TRUE(second.Succeeded());
  }
}

TEST_F(AdsModuleTest, AFailedLoadIsRetriedOnceAfterTheDelayOfGameTime) {
  struct Case {
    bool retry;
    float delay;
    float timeScale;
    double quietSeconds;
    int loadsAfterAMinute;
  };
  // The quiet time ends just before the retry is due. At time scale 0.5 a delay of 5 game seconds
  // takes 10 stepped seconds, so 9.9 is still quiet; at scale 1 the same delay is quiet until 4.9.
  // With retries off the whole minute is quiet.
  for (auto [retry, delay, timeScale, quiet, loads] :
       {Case{true, 5, 1, 4.9, 2}, Case{true, 2, 1, 1.9, 2}, Case{true, 5, 0.5f, 9.9, 2}, Case{false, 5, 1, 60, 1}}) {
    SCOPED_TRACE(fmt::format("retry {} after {} s at time scale {}", retry, delay, timeScale));
    AdsConfig config = Configured();
    config.retryLoadOnFail = retry;
    config.retryLoadDelaySeconds = delay;
    Make(config);
    FrameTime::SetTimeScale(timeScale);

    static_cast<void>(module->LoadRewardedAsync());
    module->OnRewardedLoadFailed("unit-r", "204", "no fill");
    frames.StepSeconds(quiet);
    EXPECT_EQ(Count("LoadRewarded unit-r"), 1);
    frames.StepSeconds(60 - quiet);
    // The count stops at two because the fake leaves the retried load unanswered, and only a
    // reported failure leads to another retry.
    EXPECT_EQ(Count("LoadRewarded unit-r"), loads);
    // The scale is set by a static call and outlives the module, so it is put back before the next
    // case. The checks above are EXPECTs, so a failed one does not skip this line.
    FrameTime::SetTimeScale(1);
  }
}

TEST_F(AdsModuleTest, ANetworkThatKeepsFailingIsTriedAgainEveryDelayForAsLongAsTheModuleLives) {
  Make();
  // The failure now arrives inside the load call, so the module's callback runs before the
  // adapter's load function has returned.
  adapter->failLoadsAtOnce = true;
  static_cast<void>(module->LoadInterstitialAsync());
  // The first load is at 0 and the retries at 5, 10, 15, 20, 25 and 30, which makes seven. The
  // extra 0.1 second makes sure the one at 30 has come due.
  frames.StepSeconds(30.1);
  EXPECT_EQ(Count("LoadInterstitial unit-i"), 7);
  EXPECT_EQ(Count("Failed unit-i Interstitial [] offline: no network"), 7);

  // The next retry would be due at 35 and is still waiting when the module goes. Stepping on to
  // 40.1 shows that it ends with the module.
  module.reset();
  frames.StepSeconds(10);
  EXPECT_EQ(Count("LoadInterstitial unit-i"), 7);
}

TEST_F(AdsModuleTest, AShowEndsWithWhatTheNetworkReportsInTheOrderListenersExpect) {
  struct Case {
    std::string name;
    AdFormat format;
    Report reports;
    Trace expected;
  };
  // On a close, listeners hear Closed first, then the awaiting code resumes, and only then is the
  // next ad requested. A failed show goes the other way round: the awaiting code resumes with
  // false before Failed is published. No load follows in that case, because the fake still says an
  // ad is ready.
  const std::vector<Case> cases{
      {"interstitial closed",
       AdFormat::Interstitial,
       [](auto& c) {
         c.OnInterstitialShown("unit-i");
         c.OnInterstitialHidden("unit-i");
       },
       {"ShowInterstitial unit-i end", "Shown unit-i Interstitial [end]", "Closed unit-i Interstitial [end]",
        "resumed true", "LoadInterstitial unit-i"}},
      {"rewarded watched to its reward",
       AdFormat::Rewarded,
       [](auto& c) {
         c.OnRewardedShown("unit-r");
         // The reward is reported before the close, so listeners hear Rewarded before Closed and
         // before the awaiting code goes on.
         c.OnRewardGranted("unit-r", "diamonds", 5);
         c.OnRewardedHidden("unit-r", true);
       },
       {"ShowRewarded unit-r end", "Shown unit-r Rewarded [end]", "Rewarded unit-r [end] diamonds 5",
        "Closed unit-r Rewarded [end]", "resumed true", "LoadRewarded unit-r"}},
      {"rewarded closed before its reward",
       AdFormat::Rewarded,
       [](auto& c) { c.OnRewardedHidden("unit-r", false); },
       {"ShowRewarded unit-r end", "Closed unit-r Rewarded [end]", "resumed false", "LoadRewarded unit-r"}},
      {"a late second close changes no answer",
       AdFormat::Rewarded,
       [](auto& c) {
         // The first close settles the answer as false. The second still publishes Closed and asks
         // for a load, but there is no open show left for its true to answer.
         c.OnRewardedHidden("unit-r", false);
         c.OnRewardedHidden("unit-r", true);
       },
       {"ShowRewarded unit-r end", "Closed unit-r Rewarded [end]", "resumed false", "LoadRewarded unit-r",
        "Closed unit-r Rewarded [end]", "LoadRewarded unit-r"}},
      {"failed show with the ad still loaded",
       AdFormat::Interstitial,
       [](auto& c) { c.OnInterstitialShowFailed("unit-i", "-23", "presenting"); },
       {"ShowInterstitial unit-i end", "resumed false", "Failed unit-i Interstitial [end] -23: presenting"}},
  };
  for (const auto& [name, format, reports, expected] : cases) {
    SCOPED_TRACE(name);
    Make();
    // The show is requested here, before a report is made, which is why the Show call heads each
    // expected trace.
    Task<> awaiting = Awaiting(Show(format, "end"), &trace);
    reports(*module);
    // No frame is stepped, so the awaiting code has to be resumed from within the report.
    EXPECT_TRUE(awaiting.Succeeded());
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(AdsModuleTest, AFailedShowThatSpentTheAdLoadsTheFormatAgain) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Make();
    std::string unit = format == AdFormat::Interstitial ? "unit-i" : "unit-r";
    Task<bool> shown = Show(format, "end");
    // The ad has to be ready when the show begins, or the show would be refused, and no longer
    // ready when the failure arrives. That second look at readiness decides whether a new load is
    // needed.
    SetReady(format, false);
    if (format == AdFormat::Interstitial)
      module->OnInterstitialShowFailed(unit, "-1", "expired");
    else
      module->OnRewardedShowFailed(unit, "-1", "expired");
    EXPECT_FALSE(shown.Result());
    // The expected line is built from the format's name, for example "LoadInterstitial unit-i".
    EXPECT_EQ(trace.back(), fmt::format("Load{} {}", NameOf(format), unit));
  }
}

TEST_F(AdsModuleTest, WithoutAutomaticReloadsAClosedAdLeavesTheFormatUnloaded) {
  AdsConfig config = Configured();
  config.autoReloadOnClose = false;
  Make(config);
  static_cast<void>(module->ShowInterstitialAsync("end"));
  static_cast<void>(module->ShowRewardedAsync("end"));
  module->OnInterstitialHidden("unit-i");
  module->OnRewardedHidden("unit-r", true);
  EXPECT_EQ(Count("LoadInterstitial unit-i") + Count("LoadRewarded unit-r"), 0);
}

TEST_F(AdsModuleTest, OneShowOfAFormatAtATime) {
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    Make();
    std::string unit = format == AdFormat::Interstitial ? "unit-i" : "unit-r";
    Task<bool> first = Show(format, "end");
    // The second show is refused at once and never reaches the adapter. It does not disturb the
    // open one either: the close below still carries [end], not [shop].
    EXPECT_FALSE(Show(format, "shop").Result());
    if (format == AdFormat::Interstitial)
      module->OnInterstitialHidden(unit);
    else
      module->OnRewardedHidden(unit, true);
    ASSERT_TRUE(first.Succeeded());
    EXPECT_TRUE(first.Result());
    EXPECT_EQ(trace, (Trace{fmt::format("Show{} {} end", NameOf(format), unit),
                            fmt::format("Closed {} {} [end]", unit, NameOf(format)),
                            fmt::format("Load{} {}", NameOf(format), unit)}));
  }
}

TEST_F(AdsModuleTest, ReportsCarryThePlacementOfTheFormatsLastShow) {
  struct Case {
    Report report;
    std::string expected;
  };
  const std::vector<Case> cases{
      {[](auto& c) { c.OnInterstitialClicked("unit-i"); }, "Clicked unit-i Interstitial [chapter_end]"},
      {[](auto& c) { c.OnRewardedClicked("unit-r"); }, "Clicked unit-r Rewarded [replay]"},
      {[](auto& c) { c.OnInterstitialRevenuePaid("unit-i", "net", 0.25, "c1"); },
       "Impression unit-i Interstitial net 0.25 [chapter_end] c1"},
      {[](auto& c) { c.OnRewardedRevenuePaid("unit-r", "net", 0.5, "c2"); },
       "Impression unit-r Rewarded net 0.5 [replay] c2"},
      {[](auto& c) { c.OnBannerRevenuePaid("unit-b", "net", 0.01, "c3"); },
       "Impression unit-b Banner net 0.01 [banner] c3"},
      {[](auto& c) { c.OnRewardedLoadFailed("unit-r", "204", "no fill"); },
       "Failed unit-r Rewarded [replay] 204: no fill"},
  };
  AdsConfig config = Configured();
  config.retryLoadOnFail = false;
  Make(config);
  static_cast<void>(module->ShowInterstitialAsync("chapter_end"));
  // The interstitial is still open, yet this show is accepted, because the limit of one show at a
  // time holds per format. Each format also keeps a placement of its own.
  static_cast<void>(module->ShowRewardedAsync("replay"));
  // The cases share one module, so the placements set by the two shows have to last through the
  // whole list. Even the failed load carries [replay], while a load that fails before a show has
  // been made reports [].
  for (const auto& [report, expected] : cases) {
    trace.clear();
    report(*module);
    EXPECT_EQ(trace, Trace{expected});
  }
}

TEST_F(AdsModuleTest, TheBannerIsCreatedOnceAtThePositionItFirstGets) {
  using Steps = std::function<void(TarsidoAdsModule&)>;
  struct Case {
    Steps steps;
    Trace expected;
  };
  // Whichever call needs the banner first creates it, and the position is fixed from then on.
  // Showing without a load creates it at the bottom, so the later request for the top adds no
  // line. Hiding a banner that was never created does not reach the adapter.
  const std::vector<Case> cases{
      {[](auto& ads) {
         ads.ShowBanner();
         static_cast<void>(ads.LoadBannerAsync(BannerPosition::Top));
       },
       {"CreateBanner unit-b Bottom", "ShowBanner unit-b"}},
      {[](auto& ads) {
         static_cast<void>(ads.LoadBannerAsync(BannerPosition::Top));
         // The banner already stands at the top, so this neither moves it nor creates another.
         static_cast<void>(ads.LoadBannerAsync(BannerPosition::Bottom));
         ads.ShowBanner();
         ads.HideBanner();
       },
       {"CreateBanner unit-b Top", "ShowBanner unit-b", "HideBanner unit-b"}},
      {[](auto& ads) { ads.HideBanner(); }, {}},
  };
  for (const auto& [steps, expected] : cases) {
    Make();
    steps(*module);
    EXPECT_EQ(trace, expected);
  }
}

TEST_F(AdsModuleTest, AfterShutdownTheModuleStartsNoLoadOfItsOwn) {
  Make();
  static_cast<void>(module->LoadInterstitialAsync());
  // Leaves a retry waiting, due in 5 seconds, for the shutdown to cancel.
  module->OnInterstitialLoadFailed("unit-i", "204", "no fill");
  Task<bool> shown = module->ShowRewardedAsync("end");
  trace.clear();

  module->Shutdown();
  frames.StepSeconds(10);
  // Shutdown does not settle a show that is still open; its task waits for the network's close.
  EXPECT_TRUE(shown.IsRunning());
  // Late reports are still passed on after shutdown: the show gets its answer and both events are
  // published. What stops is the follow-up, so neither the reload after a close nor the retry
  // after a failure appears.
  module->OnRewardedHidden("unit-r", true);
  module->OnInterstitialLoadFailed("unit-i", "204", "no fill");
  frames.StepSeconds(10);

  EXPECT_TRUE(shown.Result());
  EXPECT_EQ(trace, (Trace{"Shutdown", "Closed unit-r Rewarded [end]", "Failed unit-i Interstitial [] 204: no fill"}));
}

TEST_F(AdsModuleTest, WithoutANetworkNoAdIsEverReady) {
  TarsidoAdsModule ads(Configured(), std::make_unique<NullAdProvider>());
  EXPECT_TRUE(ads.InitializeAsync().Succeeded());
  // Readiness of the module speaks only of its initialisation, not of ads being available.
  EXPECT_TRUE(ads.IsReady());
  EXPECT_FALSE(ads.IsInterstitialReady());
  EXPECT_FALSE(ads.IsRewardedReady());
  EXPECT_FALSE(ads.ShowInterstitialAsync("end").Result());
  EXPECT_FALSE(ads.ShowRewardedAsync("replay").Result());
  Task<> loaded = ads.LoadRewardedAsync();
  frames.StepSeconds(10);
  // This adapter does not answer the load, so the task is still open after 10 seconds. Code that
  // must go on without a network cannot await it.
  EXPECT_TRUE(loaded.IsRunning());
  // The adapter used here does not write to the trace, so this shows only that no ad event was
  // published.
  EXPECT_EQ(trace, Trace{});
}

TEST_F(AdsModuleTest, SettingsReadFromJsonKeepTheirDefaultsWhereTheTextIsSilent) {
  auto config = ParseJson<AdsConfig>(R"({"rewardedAndroid": "r", "retryLoadOnFail": false})");
  // ASSERT guards the dereferences below, which need a parsed value.
  ASSERT_TRUE(config);
  EXPECT_EQ(config->GetRewardedId(), "r");
  // A setting the text leaves out keeps its default: the id stays empty here and the retry delay
  // stays at 5.
  EXPECT_EQ(config->GetInterstitialId(), "");
  EXPECT_FALSE(config->retryLoadOnFail);
  EXPECT_TRUE(config->autoReloadOnClose);
  EXPECT_EQ(config->retryLoadDelaySeconds, 5);
}

}  // namespace
}  // namespace lorimend::services
