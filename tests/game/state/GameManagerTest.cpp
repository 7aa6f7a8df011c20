/*
 * Drives the game manager's pause counting and its gate before a chapter-end interstitial, against
 * a real save and stepped frames. A fixture test begins with Start, which launches the save under
 * a story configuration and then adds a manager to the active scene; Gate pushes one finished
 * episode through and counts completions. The ads fixtures put a sandbox network behind the ads
 * module first, so closed and failed ads can be told apart. The rewardedAdWithin hook is static
 * and outlives a test, so a test that sets it puts it back to null.
 */
#include "game/state/GameManager.h"

#include "engine/ui/widgets/Button.h"
#include "game/state/SaveFixture.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

class GameManagerTest : public testing::SaveFixture {
 protected:
  void Start(const std::vector<float>& skipped = {}) {
    CommonRemoteConfig config;
    config.story.skipInterstitialEpisodes = skipped;
    save = &Launch({.containers = true, .config = config});
    manager = &SceneManager::Get().Active()->Root().AddChild("Game").Add<GameManager>();
    frames.Step();
  }

  // Runs the gate and answers how often onComplete ran before it returned.
  int Gate(float episode) {
    // A completion that came only after the call would leave 0 here, so an expected 1 proves both
    // that the callback ran and that nothing held it back.
    int completed = 0;
    manager->TryShowInterstitial(episode, [&completed] { ++completed; });
    return completed;
  }

  // Both point at components of the active scene. Loading a scene ends them, so Start must run
  // again before they are used.
  UserDataManager* save = nullptr;
  GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, PausesWhileAnyRequestIsOpenOnTheOneCounter) {
  Start();
  std::vector<std::string> heard;
  ScopedConnection paused = GameManager::OnGamePaused().Connect([&] { heard.emplace_back("paused"); });
  ScopedConnection resumed = GameManager::OnGameResumed().Connect([&] { heard.emplace_back("resumed"); });

  // The requests go 1, 2, 1, so the first Resume leaves the game paused; the next reaches 0. The
  // third has nothing to release and must not announce another "resumed".
  manager->Pause();
  GamePause::Pause();
  manager->Resume();
  EXPECT_TRUE(manager->IsPaused());
  manager->Resume();
  manager->Resume();
  EXPECT_FALSE(GamePause::IsPaused());

  // Two requests dropped in one go give a single "resumed": the signals follow the change between
  // paused and running, not the single requests.
  manager->Pause();
  manager->Pause();
  manager->ForceResume();
  EXPECT_EQ(GamePause::Requests(), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed", "paused", "resumed"}));
}

TEST_F(GameManagerTest, AHoldTakenBeforeForceResumeReleasesNoLaterRequest) {
  Start();
  GamePause::Hold overlay;
  overlay.Take();
  // ForceResume also detaches the hold, which then reports itself free although it was never
  // released.
  manager->ForceResume();
  EXPECT_FALSE(overlay.Held());

  GamePause::Hold panel;
  panel.Take();
  // This must do nothing. If it lowered the counter, it would use up the panel's request and
  // resume the game behind an open panel.
  overlay.Release();
  EXPECT_TRUE(GamePause::IsPaused());
  EXPECT_TRUE(panel.Held());

  // A hold freed by ForceResume may be taken again and then owns a request of its own.
  overlay.Take();
  EXPECT_EQ(GamePause::Requests(), 2);
  panel.Release();
  overlay.Release();
  EXPECT_FALSE(GamePause::IsPaused());
}

TEST_F(GameManagerTest, TheGateAlwaysCompletesOnceAndMarksTheFirstPassOnlyWhenItGetsThrough) {
  struct Case {
    const char* name;
    float episode;
    float tickets;
    bool adsRemoved;
    bool recentRewarded;
    bool passes;
  };
  // Each blocked row has just one reason to be blocked. After episode 2 the next chapter is free,
  // so 0 tickets pass; after episode 3 it costs 1, so a balance of 1 passes and 0 does not. The
  // last three rows hold 5 tickets, which rules out the price as the cause.
  for (auto [name, episode, tickets, adsRemoved, recentRewarded, passes] : {
           Case{"next chapter free", 2, 0, false, false, true},
           {"next chapter paid and affordable", 3, 1, false, false, true},
           {"next chapter paid, no tickets", 3, 0, false, false, false},
           {"ads removed", 2, 5, true, false, false},
           {"a rewarded video within the window", 2, 5, false, true, false},
           {"on the skip list", 4, 5, false, false, false},
       }) {
    SCOPED_TRACE(name);
    Start({4});
    save->Data().currency.ticket = tickets;
    // Cleared for every row, so a true value afterwards can only come from the gate.
    save->Data().firstTime.firstIsWatched = false;
    save->SetAdRemovedBySubscription(adsRemoved);
    GameManager::rewardedAdWithin = [recentRewarded](float) { return recentRewarded; };

    // One completion is expected even in the blocked rows, since the flow after a chapter waits
    // for this callback.
    EXPECT_EQ(Gate(episode), 1);
    EXPECT_EQ(save->Data().firstTime.firstIsWatched, passes);
    // Ends this row's components, so the next Start places new ones. The store stays the same,
    // which is why each row sets its tickets and flags itself.
    SceneManager::Get().LoadNow("save-test");
  }
  GameManager::rewardedAdWithin = nullptr;
}

TEST_F(GameManagerTest, TheRewardedCooldownIsAskedWithTheConfiguredWindow) {
  Start();
  std::vector<float> asked;
  // The hook refers to a local of this test, so it has to be cleared before the test ends.
  GameManager::rewardedAdWithin = [&asked](float seconds) {
    asked.push_back(seconds);
    return false;
  };

  Gate(2);

  GameManager::rewardedAdWithin = nullptr;
  // Start changes only the skip list, so the window is still the configuration's default.
  // Comparing whole lists also shows that the gate asked exactly once.
  EXPECT_EQ(asked, std::vector<float>{CommonRemoteConfig{}.interstitialSkipAfterRvSeconds});
}

TEST_F(GameManagerTest, AnUnaffordableNextChapterIsLoggedWithItsCostAndBalance) {
  Start();
  // Half a ticket does not cover a cost of 1, and the log line shows it as balance=0.
  save->Data().currency.ticket = 0.5f;
  testing::LogCapture log;

  Gate(3);

  EXPECT_TRUE(
      log.Contains("[IS] Skipped after Level_003: next chapter costs 1 ticket(s), balance=0. Player gets the "
                   "end-panel RV opportunity instead."));
}

// The sandbox's ad network behind the real ads module, as the service bootstrap puts it in place.
class GameManagerAdsTest : public GameManagerTest {
 protected:
  void SetUp() override {
    GameManagerTest::SetUp();
    ads.Start(frames, {.interstitial = true}, testing::SandboxFirstAd::Interstitial, Network());
  }
  // Called from SetUp, when the object is fully constructed, so a derived fixture's override takes
  // effect.
  virtual AdsSandboxSettings Network() const { return {}; }
  void TearDown() override {
    // The services stop while the preference store is still in place; the base TearDown then takes
    // it away.
    services::TarsidoSDK::Shutdown();
    GameManagerTest::TearDown();
  }

  void TapClose() { testing::CloseSandboxAd(frames); }

  // Starts the game with an interstitial loaded, and counts each interstitial the game reports finished.
  void StartWithInterstitialReady() {
    Start();
    // Without a loaded ad the gate could complete with nothing to show, and the tests below would
    // prove nothing.
    EXPECT_TRUE(services::TarsidoGame::Ads::IsInterstitialReady());
    counting = GameManager::OnInterstitialFinished.Connect([this] { ++finished; });
  }

  testing::SandboxAdsModule ads;
  int finished = 0;
  ScopedConnection counting;
};

TEST_F(GameManagerAdsTest, AReadyInterstitialStartsWithoutHoldingTheEndCardAndIsReportedOnceShown) {
  StartWithInterstitialReady();
  testing::LogCapture log;

  EXPECT_EQ(Gate(2), 1);
  EXPECT_FALSE(log.Contains("interstitial_shown"));
  EXPECT_EQ(finished, 0) << "the remove-ads offer waits for the interstitial to close";
  TapClose();

  EXPECT_TRUE(log.Contains("interstitial_shown placement=Level_002"));
  EXPECT_EQ(finished, 1);
}

// A network whose interstitials load but never show.
class GameManagerFailingAdTest : public GameManagerAdsTest {
 protected:
  AdsSandboxSettings Network() const override { return {.failShow = true}; }
};

TEST_F(GameManagerFailingAdTest, AnInterstitialThatFailsToShowStillLeadsToTheRemoveAdsOffer) {
  StartWithInterstitialReady();
  testing::LogCapture log;

  EXPECT_EQ(Gate(2), 1);
  // The report of a failed show may come after the gate has returned, so time passes before it is
  // counted.
  frames.StepSeconds(testing::SandboxAdsModule::LOAD_SECONDS);

  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(log.Contains("interstitial_shown"));
}

TEST(GameManagerPlacement, NamesTheChapterWithThreeDigitsOrItsDecimals) {
  struct Case {
    float episode;
    const char* expected;
  };
  // Whole numbers are padded to three digits and never cut, so 1000 keeps all four. A fraction
  // drops the padding and puts an underscore for the point: 2.5 gives 2_5. Both fractions here are
  // exact as floats, so no rounding digits can appear.
  for (auto [episode, expected] :
       {Case{3, "Level_003"}, {12, "Level_012"}, {1000, "Level_1000"}, {2.5f, "Level_2_5"}, {1.125f, "Level_1_125"}}) {
    EXPECT_EQ(GameManager::PlacementFor(episode), expected);
  }
}

}  // namespace
}  // namespace lorimend
