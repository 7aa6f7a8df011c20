/*
 * Drives the panel's Debug tab by tapping its controls and checks what reaches the saved state,
 * the clipboard, the log and the ads module. A test launches the kept managers it needs, opens the
 * tab, taps a control by the text it shows, then compares Stored() with the live managers. The ad
 * tests start a sandbox ads module after the launch and step frames to let loads and shows run. On
 * teardown the event subscription ends first, then the SDK, then the scenes.
 */
#include "devtools/panel/DevToolsDebugTab.h"

#include "DevToolsPanelFixture.h"
#include "engine/core/DependencyResolver.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/DeviceInfo.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "services/core/events/EventPayloads.h"
#include "testing/LogCapture.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {
namespace {

using Tab = DevToolsPanel::Tab;

class DevToolsDebugTabTest : public testing::DevToolsPanelFixture {
 protected:
  void TearDown() override {
    // The subscription goes while the event bus that issued it still exists; the SDK is shut down
    // before the base fixture unloads the scenes.
    closing.reset();
    services::TarsidoSDK::Shutdown();
    DevToolsPanelFixture::TearDown();
  }
  // Dereferences the resolved manager unchecked, so call it only in tests that launched with the
  // balance manager in place.
  static CurrencyManager& Currency() { return *DependencyResolver::Resolve<CurrencyManager>(); }

  // What a balance cell shows above its caption.
  static std::string BalanceShown(std::string_view caption) {
    // A missing cell comes back as a text naming the caption, so the comparison fails readably
    // instead of dereferencing null.
    DevElement* label = Showing(caption);
    if (!label) return "no cell " + std::string(caption);
    // Relies on the cell's layout: caption and value share a parent, and the value is its first
    // child.
    return label->GetNode().Parent()->Child(0).Get<DevElement>()->Text();
  }

  // The placements of the ads that closed, as the ads module reports them.
  void WatchClosedAds() {
    // The callback writes into this fixture, so the subscription must not outlive it; TearDown
    // resets it. Both callers subscribe after the ads module has started and before the tap that
    // shows the ad.
    closing = services::TarsidoSDK::EventBus().Subscribe<services::AdClosedEvent>(
        [this](const services::AdClosedEvent& closed) { closedPlacements.push_back(closed.placement); });
  }

  // The game-scene reload a reset makes; the kept save and balance managers stay, the panel goes.
  void ReloadScene() {
    SceneManager::Get().Load(SceneManager::Get().Active()->Name());
    frames.Step();
  }

  std::vector<std::string> closedPlacements;
  // Empty in tests that never watch ads, which makes the reset in TearDown a no-op there.
  std::optional<services::IEventBus::Subscription> closing;
};

TEST_F(DevToolsDebugTabTest, BalanceButtonsChangeTheSavedBalanceCloseThePanelAndShowTheWholePartNextTime) {
  struct Case {
    std::string button;
    CurrencyType type;
    float before, after;
    std::string shown;
  };
  LaunchKept();
  // Each case sets its own starting balance, so none builds on the one before. 12.5 + 500 is saved
  // as 512.5 but shown as 512; rounding half up would show 513.
  for (const auto& [button, type, before, after, shown] :
       {Case{"+ 500 Diamonds", CurrencyType::Diamond, 12.5f, 512.5f, "512"},
        {"+ 500 Tickets", CurrencyType::Ticket, 3, 503, "503"},
        {"Reset D", CurrencyType::Diamond, 12.5f, 0, "0"},
        {"Reset T", CurrencyType::Ticket, 3, 0, "0"}}) {
    Currency().SetCurrency(type, before);
    DevToolsPanel& panel = OpenPanel(Tab::Debug);
    Tap(button);
    EXPECT_FALSE(panel.IsOpen()) << button;
    EXPECT_EQ(Currency().GetCurrency(type), after) << button;
    const PlayerCurrency stored = Stored().currency;
    EXPECT_EQ(type == CurrencyType::Diamond ? stored.diamond : stored.ticket, after) << button;
    // The tap closed the panel, so the same instance is opened again to see the new balance drawn.
    panel.Open();
    frames.Step();
    // The conditional yields a character pointer, so the reference binds to a temporary string
    // that lives until the end of the loop body.
    const std::string& balance = type == CurrencyType::Diamond ? "Diamonds" : "Tickets";
    EXPECT_NE(Showing(shown), nullptr) << button << ": the " << balance << " cell shows " << shown;
    // Showing searches the whole scene, so the old panel has to be gone before the next case opens
    // another; the step lets the destruction finish.
    panel.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(DevToolsDebugTabTest, WithoutABalanceManagerTheBalancesShowDashesAndTheButtonsOnlyClose) {
  UserDataManager& save = LaunchKept({.currency = false});
  // With no manager to go through, the balances are written straight into the save. Being
  // non-zero, they would visibly change if a button added to them or reset them.
  save.Data().currency = PlayerCurrency{.ticket = 3, .diamond = 12.5f};
  save.SaveData();
  for (const char* button : {"+ 500 Diamonds", "+ 500 Tickets", "Reset D", "Reset T"}) {
    DevToolsPanel& panel = OpenPanel(Tab::Debug);
    // The save holds 12.5 and 3, yet both cells show a dash: they depend on the manager and do not
    // fall back to the save.
    EXPECT_EQ(BalanceShown("Diamonds"), "—") << button;
    EXPECT_EQ(BalanceShown("Tickets"), "—") << button;
    Tap(button);
    EXPECT_FALSE(panel.IsOpen()) << button;
    EXPECT_EQ(Stored().currency.diamond, 12.5f) << button;
    EXPECT_EQ(Stored().currency.ticket, 3) << button;
    panel.GetNode().Destroy();
    frames.Step();
  }
}

TEST_F(DevToolsDebugTabTest, WithoutASaveManagerTheRemoveAdsControlsStayOffAndStoreNothing) {
  // Nothing is launched here, so the tab is built with no save manager to find.
  DevToolsPanel& panel = OpenPanel(Tab::Debug);
  auto* toggle = SceneManager::Get().FindFirst<DevToolsUI::Switch>();
  ASSERT_NE(toggle, nullptr);
  // Both controls are tried, the button first and then the switch, because each could store the
  // flag by itself.
  Tap("Remove Ads · OFF — tap to remove ads");
  TapAt(toggle->Track());
  EXPECT_NE(Showing("Remove Ads · OFF — tap to remove ads"), nullptr);
  EXPECT_FALSE(toggle->Value()) << "the switch goes back to the stored state";
  EXPECT_TRUE(panel.IsOpen());
  EXPECT_FALSE(store->Has(UserDataManager::SAVE_KEY));
}

TEST_F(DevToolsDebugTabTest, CopyAllNamesTheConfiguredStory) {
  CommonRemoteConfig config;
  config.story.storyId = "wexborne";
  LaunchKept({.containers = true, .config = config});
  OpenPanel(Tab::Debug);
  Tap("Copy All");
  const std::string copied = Clipboard::GetText();
  // The story is the last line and has no line break after it, hence the match on the end of the
  // text.
  EXPECT_TRUE(copied.ends_with("\nStory: wexborne")) << copied;
}

TEST_F(DevToolsDebugTabTest, CopyAllWithoutAContentConfigurationCopiesUnresolvedAndHyphens) {
  LaunchKept();
  OpenPanel(Tab::Debug);
  testing::LogCapture log;
  Tap("Copy All");
  const std::string engine = DeviceInfo::IsDevelopmentBuild() ? "Development" : "Release";
  // The engine build, version and platform come from DeviceInfo, so the expectation holds in
  // either build. Values of the content configuration fall back to a hyphen, while the story falls
  // back to a long dash.
  EXPECT_EQ(Clipboard::GetText(), "Environment: unresolved\nApp version: " + DeviceInfo::AppVersion() +
                                      "\nContent version: -\nBundle id: com.lorimend.game\nEngine build: " + engine +
                                      "\nPlatform: " + DeviceInfo::Platform() +
                                      "\nBase URL: -\nEnv folder: -\nStory: —");
  EXPECT_TRUE(log.Contains("[DevTools] build info copied to clipboard"));
  EXPECT_NE(Showing("config unresolved"), nullptr);
}

TEST_F(DevToolsDebugTabTest, TheRowsAndTheCopyShowTheRegisteredContentConfiguration) {
  LaunchKept();
  R2CloudConfig config;
  config.mode = R2CloudConfig::Mode::Prod;
  // The slashes around these values are deliberate input: the rows and the copy must show the
  // address without its trailing slash and "/live/" as "live".
  config.prodBaseUrl = "https://cdn.example/lorimend/";
  config.prodEnvFolder = "/live/";
  config.contentVersion = "2.3";
  // Registers the configuration, which has to happen before the panel opens and fills its rows.
  config.OnEnable();
  OpenPanel(Tab::Debug);
  // The environment row has two spaces before the bracket; the copied line below has one.
  for (const char* row : {"Production  (Prod)", "2.3", "https://cdn.example/lorimend", "live"}) {
    EXPECT_NE(Showing(row), nullptr) << row;
  }
  Tap("Copy All");
  const std::string copied = Clipboard::GetText();
  for (const char* line : {"Environment: Production (Prod)\n", "Content version: 2.3\n",
                           "Base URL: https://cdn.example/lorimend\n", "Env folder: live\n"}) {
    EXPECT_NE(copied.find(line), std::string::npos) << line << " in\n" << copied;
  }
}

// Ads removed by a subscription alone: the switch shows the pack flag only, and revoking the pack leaves the
// subscription's removal in force.
TEST_F(DevToolsDebugTabTest, TheRemoveAdsControlsGrantAndRevokeThePackAlone) {
  UserDataManager& save = LaunchKept();
  save.SetAdRemovedBySubscription(true);
  DevToolsPanel& panel = OpenPanel(Tab::Debug);
  ASSERT_NE(Showing("Remove Ads · OFF — tap to remove ads"), nullptr);
  auto* toggle = SceneManager::Get().FindFirst<DevToolsUI::Switch>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->Value());
  testing::LogCapture log;

  TapAt(toggle->Track());
  EXPECT_TRUE(Stored().iap.isAdRemoved);
  EXPECT_TRUE(toggle->Value());
  EXPECT_NE(Showing("Remove Ads · ON — tap to restore ads"), nullptr);
  EXPECT_TRUE(log.Contains("[DevTools] removeads pack -> GRANTED"));
  EXPECT_TRUE(panel.IsOpen()) << "the remove-ads controls leave the panel open";

  // Finding the button by its new caption also proves that the switch's tap refreshed it.
  Tap("Remove Ads · ON — tap to restore ads");
  EXPECT_FALSE(Stored().iap.isAdRemoved);
  EXPECT_FALSE(toggle->Value());
  // Either flag is enough to remove ads: the pack is now false, the subscription still true.
  EXPECT_TRUE(save.IsAdRemoved()) << "the subscription still removes ads";
  EXPECT_TRUE(log.Contains("[DevTools] removeads pack -> REVOKED"));
}

TEST_F(DevToolsDebugTabTest, DebugRvLoadsWhenNothingIsReadyAndShowsTheDebugPlacementOnceItIs) {
  LaunchKept();
  testing::SandboxAdsModule ads;
  // Starting with the interstitial leaves no rewarded video ready, which the assertion below
  // confirms before the test relies on it.
  ads.Start(frames, {.interstitial = true, .rewarded = true}, testing::SandboxFirstAd::Interstitial);
  ASSERT_FALSE(services::TarsidoGame::Ads::IsRewardedReady());
  int loads = 0;
  // Declared after the counter and the ads module, the connection is destroyed before both.
  ScopedConnection counting = ads.network->rewarded.loaded.Connect([&loads](std::string) { ++loads; });
  DevToolsPanel& panel = OpenPanel(Tab::Debug);
  WatchClosedAds();
  testing::LogCapture log;

  Tap("Debug RV");
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(log.Contains("[RV] debug button: NOT ready → requesting load, tap again once it loads"));
  EXPECT_FALSE(testing::SandboxAdOnScreen());
  // One second more than a load takes, so the load requested by the tap has finished and a second
  // one would show in the count.
  frames.StepSeconds(testing::SandboxAdsModule::LOAD_SECONDS + 1);
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(services::TarsidoGame::Ads::IsRewardedReady());

  panel.Open();
  frames.Step();
  Tap("Debug RV");
  EXPECT_TRUE(log.Contains("[RV] debug button: ready → showing"));
  ASSERT_TRUE(testing::SandboxAdOnScreen());
  // Watching past the reward time before closing is what makes the result rewarded=True.
  frames.StepSeconds(AdsSandboxSettings{}.rewardSeconds + 1);
  testing::CloseSandboxAd(frames);
  frames.Step(3);
  EXPECT_EQ(closedPlacements, std::vector<std::string>{"debug_rv"});
  EXPECT_TRUE(log.Contains("[RV] debug button: result rewarded=True"));
  EXPECT_EQ(Currency().Diamond(), Stored().currency.diamond) << "nothing is granted";
}

TEST_F(DevToolsDebugTabTest, DebugIsWithNothingReadyClosesThePanelAndStartsOneLoad) {
  LaunchKept();
  testing::SandboxAdsModule ads;
  // The mirror of the rewarded test: the rewarded video comes first, so no interstitial is ready.
  ads.Start(frames, {.interstitial = true, .rewarded = true}, testing::SandboxFirstAd::Rewarded);
  ASSERT_FALSE(services::TarsidoGame::Ads::IsInterstitialReady());
  int loads = 0;
  ScopedConnection counting = ads.network->interstitial.loaded.Connect([&loads](std::string) { ++loads; });
  DevToolsPanel& panel = OpenPanel(Tab::Debug);
  testing::LogCapture log;

  Tap("Debug IS");
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(log.Contains("[IS] debug button: NOT ready → requesting load, tap again once it loads"));
  EXPECT_FALSE(testing::SandboxAdOnScreen());
  frames.StepSeconds(testing::SandboxAdsModule::LOAD_SECONDS + 1);
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(services::TarsidoGame::Ads::IsInterstitialReady());
}

// A scene reload while the ad shows ends the panel; the show goes on and its result is still logged.
TEST_F(DevToolsDebugTabTest, DebugIsShowsTheDebugPlacementAndLogsTheResultAfterThePanelHasGone) {
  LaunchKept();
  testing::SandboxAdsModule ads;
  ads.Start(frames, {.interstitial = true}, testing::SandboxFirstAd::Interstitial);
  ASSERT_TRUE(services::TarsidoGame::Ads::IsInterstitialReady());
  OpenPanel(Tab::Debug);
  WatchClosedAds();
  // Created before the reload and kept through it, so it holds both the line logged by the tap and
  // the result logged once the panel is gone.
  testing::LogCapture log;
  Tap("Debug IS");
  ASSERT_TRUE(testing::SandboxAdOnScreen());
  ReloadScene();
  ASSERT_EQ(SceneManager::Get().FindFirst<DevToolsPanel>(true), nullptr);
  frames.StepSeconds(1);
  testing::CloseSandboxAd(frames);
  frames.Step(3);
  EXPECT_EQ(closedPlacements, std::vector<std::string>{"debug_is"});
  EXPECT_TRUE(log.Contains("[IS] debug button: ready → showing"));
  EXPECT_TRUE(log.Contains("[IS] debug button: result shown=True"));
}

}  // namespace
}  // namespace lorimend
