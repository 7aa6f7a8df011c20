/*
 * Runs the banner controller and its boot hook and checks the outcome through the log, the banner
 * node on screen and BannerVisible(). A test launches the game with a chosen configuration, spawns
 * the controller and steps the frames past its configuration wait, by which time it has shown the
 * banner or logged why not. The test may then change the save, the configuration or the scene and
 * look again: at once for what an event drives, after a reconcile period for what the controller
 * finds by polling. The last two tests leave the spawning to BannerAdBoot.
 */
#include "game/store/ads/BannerAdController.h"

#include "engine/scene/Scene.h"
#include "game/store/ads/AdsFixture.h"
#include "game/store/ads/BannerAdBoot.h"
#include "services/core/modules/IAdsModule.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace lorimend {
namespace {

// The controller waits this long for a remote configuration that these launches
// never resolve.
constexpr double START_SECONDS = BannerAdController::CONFIG_WAIT_LIMIT_SECONDS + 1;

CommonRemoteConfig BannerOn(bool on = true) {
  CommonRemoteConfig config;
  config.showBanner = on;
  return config;
}

// A live change of the configuration the game runs with, as the common-config
// router makes one.
void SetShowBanner(bool on) { DependencyResolver::Resolve<Containers>()->commonRemoteConfig->data.showBanner = on; }

class BannerAdControllerTest : public testing::AdsFixture {
 protected:
  // Returns after the configuration wait has run out, so with the services ready the start
  // decision has been made and logged by the time a test looks. The node belongs to the active
  // scene and goes with it.
  BannerAdController& Spawn() {
    auto& controller = SceneManager::Get().Active()->Root().AddChild("BannerAdController").Add<BannerAdController>();
    frames.StepSeconds(START_SECONDS);
    return controller;
  }

  // Optional so that emplace() can swap in an empty capture partway through a test; checks after
  // that see just the lines written since.
  std::optional<testing::LogCapture> log{std::in_place};
};

// The wait ends by its time limit, so the start line reads rcResolved=False, yet cfg=ok: the
// controller goes on with the configuration the launch supplied.
TEST_F(BannerAdControllerTest, ShowsTheBannerOnceLoadedAndReportsItsLife) {
  Start(BannerOn());
  Spawn();

  EXPECT_TRUE(BannerOnScreen());
  EXPECT_TRUE(BannerAdController::BannerVisible());
  EXPECT_TRUE(
      log->Contains("[Banner] Start — IsReady=true rcResolved=False "
                    "cfg=ok showBanner=True adRemoved=False"));
  EXPECT_TRUE(log->Contains("[AnalyticsLocal] banner_ad_request placement=bottom"));
  EXPECT_TRUE(log->Contains("[AnalyticsLocal] banner_ad_loaded placement=bottom load=0ms"));
  EXPECT_TRUE(log->Contains("[AnalyticsLocal] banner_ad_show placement=bottom"));
}

// However long the services take to start, the controller waits for them before anything else.
TEST_F(BannerAdControllerTest, NothingIsLoadedBeforeTheServicesAreReady) {
  Start(BannerOn(), false);
  Spawn();
  // With the one inside Spawn this makes three times START_SECONDS, so running out of the
  // configuration wait is not enough to start the controller.
  frames.StepSeconds(2 * START_SECONDS);
  EXPECT_FALSE(log->Contains("[Banner] Start"));
  EXPECT_FALSE(log->Contains("banner_ad_request"));
  EXPECT_FALSE(BannerOnScreen());

  services::TarsidoGame::NotifyReady();
  frames.StepSeconds(START_SECONDS);
  EXPECT_TRUE(log->Contains("[Banner] Start — IsReady=true"));
  EXPECT_TRUE(BannerOnScreen());
}

TEST_F(BannerAdControllerTest, ABannerRefusedAtStartIsNeverLoadedWhileTheControllerLives) {
  struct Case {
    bool showBanner;
    bool adsRemoved;
    const char* reason;
  };
  // Each case has a single reason to refuse: the first turns the banner off with ads not removed,
  // the second leaves it on with ads removed.
  for (auto [showBanner, adsRemoved, reason] :
       {Case{false, false, "showBanner=false (remote config)"}, {true, true, "ad removed (IAP / subscription)"}}) {
    SCOPED_TRACE(reason);
    UserDataManager& save = Start(BannerOn(showBanner));
    // Must be in the save before Spawn, since the controller decides once, at its start.
    save.SetAdRemoved(adsRemoved);
    frames.Step();
    Spawn();

    EXPECT_TRUE(log->Contains(std::string("[Banner] NOT SHOWN — ") + reason));
    EXPECT_FALSE(log->Contains("banner_ad_request"));
    // Turning things back on changes nothing until the game scene loads again.
    SetShowBanner(true);
    save.SetAdRemoved(false);
    frames.StepSeconds(3 * BannerAdController::RECONCILE_SECONDS);
    EXPECT_FALSE(BannerOnScreen());
    EXPECT_FALSE(BannerAdController::BannerVisible());

    // TearDown runs once per test, so each case clears up for itself: the services stop, the scene
    // load takes away the refused controller, and a new capture keeps this case's lines out of the
    // next one's checks.
    services::TarsidoSDK::Shutdown();
    SceneManager::Get().LoadNow("save-test");
    log.emplace();
  }
}

// Launches without containers, so there is no configuration to read, and without the sandbox ads:
// IsReady=true comes from the announcement alone. A missing configuration counts as a refusal,
// with showBanner logged as a question mark.
TEST_F(BannerAdControllerTest, WithoutAConfigurationViewTheBannerIsNeverShown) {
  Launch();
  services::TarsidoGame::NotifyReady();
  Spawn();
  EXPECT_TRUE(
      log->Contains("[Banner] Start — IsReady=true rcResolved=False "
                    "cfg=NULL showBanner=? adRemoved=False"));
  EXPECT_TRUE(log->Contains("[Banner] NOT SHOWN — configContainer missing"));
}

TEST_F(BannerAdControllerTest, BuyingTheRemoveAdsPackHidesTheBannerAtOnce) {
  UserDataManager& save = Start(BannerOn());
  Spawn();
  ASSERT_TRUE(BannerOnScreen());

  // The purchase manager records the pack, then announces it.
  save.SetAdRemoved(true);
  IAPManager::OnPackPurchased.Emit("remove_ads");

  // No frame has been stepped since the event, so the hiding was done while it was emitted and did
  // not wait for a reconcile tick.
  EXPECT_FALSE(BannerOnScreen());
  EXPECT_FALSE(BannerAdController::BannerVisible());
  EXPECT_TRUE(log->Contains("[Banner] HIDDEN — showBanner=false or ad removed"));
}

TEST_F(BannerAdControllerTest, TheNextTickFollowsASubscriptionOrAVanishedConfiguration) {
  struct Case {
    const char* name;
    std::function<void(UserDataManager&)> change;
  };
  const Case cases[] = {
      {"subscription removes ads", [](UserDataManager& save) { save.SetAdRemovedBySubscription(true); }},
      {"configuration view gone", [](UserDataManager&) { DependencyResolver::Resolve<Containers>()->Destroy(); }},
      {"banner turned off", [](UserDataManager&) { SetShowBanner(false); }},
  };
  for (const auto& [name, change] : cases) {
    SCOPED_TRACE(name);
    UserDataManager& save = Start(BannerOn());
    Spawn();
    ASSERT_TRUE(BannerOnScreen());

    change(save);
    EXPECT_TRUE(BannerOnScreen()) << "hidden before the tick";
    // One whole period contains a tick wherever in its cycle the controller stands after Spawn.
    frames.StepSeconds(BannerAdController::RECONCILE_SECONDS);
    EXPECT_FALSE(BannerOnScreen());
    EXPECT_FALSE(BannerAdController::BannerVisible());

    // Clears the flag the first case sets, while this save is still there, so that it cannot carry
    // over into the next launch.
    save.SetAdRemovedBySubscription(false);
    services::TarsidoSDK::Shutdown();
    SceneManager::Get().LoadNow("save-test");
  }
}

// The one fault the sandbox network cannot produce: a banner load that throws.
class ThrowingBannerAds final : public services::IAdsModule {
 public:
  std::string ModuleName() const override { return "ThrowingBannerAds"; }
  bool IsReady() const override { return true; }
  Task<> InitializeAsync() override { co_return; }
  void Shutdown() override {}
  Task<> LoadInterstitialAsync() override { co_return; }
  bool IsInterstitialReady() const override { return false; }
  Task<bool> ShowInterstitialAsync(std::string) override { co_return false; }
  Task<> LoadRewardedAsync() override { co_return; }
  bool IsRewardedReady() const override { return false; }
  Task<bool> ShowRewardedAsync(std::string) override { co_return false; }
  Task<> LoadBannerAsync(services::BannerPosition) override {
    ++loads;
    throw std::runtime_error("no banner unit");
    // Unreachable, but it makes this function a coroutine: the exception goes to the task's
    // promise for the awaiting code to meet, where a plain function would throw straight out of
    // the call.
    co_return;
  }
  void ShowBanner() override { ++shows; }
  void HideBanner() override {}

  int loads = 0;
  int shows = 0;
};

// Launch is used in place of Start, which would bring in the sandbox network. The test keeps its
// own pointer to the module to read the counters afterwards.
TEST_F(BannerAdControllerTest, AFailedLoadIsReportedWithItsTypeAndNeverRetried) {
  Launch({.containers = true, .config = BannerOn()});
  auto ads = std::make_shared<ThrowingBannerAds>();
  services::TarsidoSDK::Register(ads);
  services::TarsidoGame::NotifyReady();
  Spawn();
  frames.StepSeconds(3 * BannerAdController::RECONCILE_SECONDS);

  EXPECT_TRUE(log->Contains("[AnalyticsLocal] banner_ad_failed placement=bottom error=runtime_error"));
  EXPECT_TRUE(log->Contains("[Banner] load failed: no banner unit"));
  EXPECT_EQ(ads->loads, 1);
  EXPECT_EQ(ads->shows, 0);
  EXPECT_FALSE(BannerAdController::BannerVisible());
}

// The boot's own scene, so that the save lives on while the game scene loads
// and reloads.
class BannerAdBootTest : public BannerAdControllerTest {
 protected:
  void SetUp() override {
    BannerAdControllerTest::SetUp();
    // The builder adds nothing, so a controller found in this scene can only come from the boot
    // hook.
    SceneManager::Get().Register(BannerAdBoot::GAME_SCENE, [](Scene&) {});
    Start(BannerOn());
    boot = SceneManager::Get().Active()->Root().FindDescendant("Boot", true);
    SceneManager::Get().KeepAcrossScenes(*boot);
  }
  // Scene loads leave a kept node alone, so it is destroyed by hand, with a frame stepped before
  // the base tears down the rest.
  void TearDown() override {
    boot->Destroy();
    frames.Step();
    BannerAdControllerTest::TearDown();
  }

  Node* boot = nullptr;
};

TEST_F(BannerAdBootTest, EachLoadOfTheGameSceneGetsOneControllerThatShowsTheBannerAgain) {
  BannerAdBoot::Hook();
  SceneManager::Get().LoadNow(BannerAdBoot::GAME_SCENE);
  frames.StepSeconds(START_SECONDS);
  ASSERT_EQ(SceneManager::Get().FindAll<BannerAdController>(true).size(), 1U);
  ASSERT_TRUE(BannerOnScreen());
  EXPECT_TRUE(BannerAdController::BannerVisible());

  // From here on the log holds only what the second load writes.
  log.emplace();
  SceneManager::Get().LoadNow(BannerAdBoot::GAME_SCENE);
  EXPECT_TRUE(log->Contains("[Banner] controller destroyed (scene change) — banner hidden"));
  EXPECT_TRUE(log->Contains("[Banner] MainGameScene active — spawning BannerAdController"));
  // No frame has run since the load: the old controller has hidden its banner and the new one is
  // still waiting.
  EXPECT_FALSE(BannerOnScreen());
  EXPECT_FALSE(BannerAdController::BannerVisible());

  frames.StepSeconds(START_SECONDS);
  EXPECT_EQ(SceneManager::Get().FindAll<BannerAdController>(true).size(), 1U);
  EXPECT_TRUE(BannerOnScreen());
}

// The first hook finds the scene already active and has to spawn without a load to react to; the
// second must not add another controller.
TEST_F(BannerAdBootTest, AHookRunWhileTheGameSceneIsActiveSpawnsTheControllerOnce) {
  SceneManager::Get().LoadNow(BannerAdBoot::GAME_SCENE);
  BannerAdBoot::Hook();
  BannerAdBoot::Hook();
  EXPECT_EQ(SceneManager::Get().FindAll<BannerAdController>(true).size(), 1U);
}

}  // namespace
}  // namespace lorimend
