/*
 * Taps the destructive buttons of the developer panel and checks what is left in the save document
 * and the preference store. Each button needs a second tap to confirm, after which the scene
 * reloads at the end of the frame; the tests therefore step a frame before looking. The save
 * manager outlives that reload, so the tests also check that its in-memory document does not undo
 * a reset.
 */
#include "devtools/panel/DevToolsDangerTab.h"

#include "DevToolsPanelFixture.h"
#include "engine/core/Json.h"
#include "game/boot/FreshInstallWipe.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

using Tab = DevToolsPanel::Tab;
constexpr const char* ARMED = "TAP AGAIN TO CONFIRM";
constexpr const char* NUKE = "Nuke All · Fresh Install";
constexpr double DISARM_SECONDS = 3;

class DevToolsDangerTabTest : public testing::DevToolsPanelFixture {
 protected:
  // A player deep in the active story, with another story waiting in the stash and an unrelated preference.
  UserDataManager& LaunchPlayedSave() {
    UserDataManager& save = LaunchKept();
    save.ActivateStoryContext("other");
    save.SaveProgress(2, 1);
    save.ActivateStoryContext("wexborne");
    GameData& data = save.Data();
    data.progress.lastEpisode = 3;
    data.progress.lastSceneIndex = 2;
    data.progress.playTimeSecTotal = 600;
    data.progress.activeMission.missionId = "m_wexborne_01";
    data.characteristics.power = 5;
    data.characteristics.SetStat("Courage", 4);
    data.currency.diamond = 777;
    data.currency.ticket = 9;
    data.iap.isAdRemoved = true;
    save.SaveData();
    store->SetString("tarsido.iap.tx.recent", "kept until nuked");
    store->Flush();
    return save;
  }

  // Both taps of a confirm button; the scene reloads at the end of the frame.
  void Confirm(const std::string& button) {
    Tap(button);
    Tap(ARMED);
  }

  static bool PanelGone() { return SceneManager::Get().FindFirst<DevToolsPanel>(true) == nullptr; }
};

TEST_F(DevToolsDangerTabTest, StoryResetsStartTheActiveStoryOverAndKeepEverythingElse) {
  struct Case {
    std::string button;
    bool stashKept;
  };
  for (const auto& [button, stashKept] : {Case{"Reset Current Story", true}, {"Reset All Stories", false}}) {
    UserDataManager& save = LaunchPlayedSave();
    OpenPanel(Tab::Danger);
    Confirm(button);
    frames.Step();

    EXPECT_TRUE(PanelGone()) << button << ": the scene was reloaded";
    GameData stored = Stored();
    // The stored section is compared as JSON with a default-built one, so a field that was not
    // reset is caught even if no line here names it.
    EXPECT_EQ(WriteJson(stored.progress), WriteJson(ChapterProgress{})) << button;
    EXPECT_EQ(stored.progress.lastEpisode, 1) << button;
    EXPECT_EQ(WriteJson(stored.characteristics), WriteJson(PlayerCharacteristics{})) << button;
    EXPECT_EQ(stored.currentStoryId, "wexborne") << button;
    EXPECT_EQ(stored.currency.diamond, 777) << button;
    EXPECT_EQ(stored.currency.ticket, 9) << button;
    EXPECT_TRUE(stored.iap.isAdRemoved) << button;
    EXPECT_EQ(stored.stashedStories.size(), stashKept ? 2u : 0u) << button;
    EXPECT_EQ(save.HasStoryProgress("other"), stashKept) << button;
    EXPECT_EQ(store->GetString("tarsido.iap.tx.recent"), "kept until nuked") << button;
    // The next case needs a scene free of what this one left behind, so the scene is dropped and
    // loaded again before the save is relaunched.
    SceneManager::Get().UnloadAll();
    SceneManager::Get().LoadNow("save-test");
  }
}

TEST_F(DevToolsDangerTabTest, NukeAllFiresOnlyOnASecondTapWithinThreeSeconds) {
  LaunchPlayedSave();
  OpenPanel(Tab::Danger);

  Tap(NUKE);
  EXPECT_NE(Showing(ARMED), nullptr);
  EXPECT_EQ(Stored().currency.diamond, 777) << "one tap only arms it";
  // 3.1 s is just past the disarm time, so the armed caption must be gone and the next tap can
  // only arm the button again.
  frames.StepSeconds(DISARM_SECONDS + 0.1);
  EXPECT_EQ(Showing(ARMED), nullptr);
  Tap(NUKE);
  EXPECT_NE(Showing(ARMED), nullptr) << "a tap after the three seconds arms it again";
  EXPECT_EQ(Stored().currency.diamond, 777);
  EXPECT_FALSE(PanelGone());

  // The button is still armed from the tap above, so this is the confirming one.
  Tap(ARMED);
  frames.Step();
  EXPECT_TRUE(PanelGone());
  EXPECT_FALSE(store->Has("tarsido.iap.tx.recent"));
  EXPECT_EQ(store->GetInt(FreshInstallWipe::WIPE_DONE_KEY), 1) << "the next start keeps what this run plays";
}

TEST_F(DevToolsDangerTabTest, WithoutASaveManagerTheStoryResetsStillReloadTheScene) {
  for (const char* button : {"Reset Current Story", "Reset All Stories"}) {
    // No save is launched in this test. The missing save key afterwards shows that the reset did
    // not write a document of its own.
    OpenPanel(Tab::Danger);
    Confirm(button);
    frames.Step();
    EXPECT_TRUE(PanelGone()) << button;
    EXPECT_FALSE(store->Has(UserDataManager::SAVE_KEY)) << button;
  }
}

// A panel kept across scenes while none is active has nothing to reload; that is said, not passed over.
TEST_F(DevToolsDangerTabTest, AResetWithNoActiveSceneLogsThatNothingReloaded) {
  SceneManager::Get().UnloadAll();
  // The panel is built by hand under the persistent root, because it must exist while no scene is
  // active.
  Node& canvas = SceneManager::Get().Persistent().Root().AddChild("canvas");
  canvas.Stretch();
  canvas.Add<Canvas>();
  Node& node = canvas.AddChild("DevToolsPanel");
  node.Stretch();
  auto& panel = node.Add<DevToolsPanel>();
  frames.Step();
  panel.Open();
  panel.SwitchTab(Tab::Danger);
  frames.Step();
  // The capture starts after the setup, so the exact list of errors below holds what the reset
  // logged and nothing from opening the panel.
  testing::LogCapture log;
  Confirm("Reset Current Story");
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"[DevTools] no active scene to reload after the reset."});
}

// The save manager held the played document: it starts over on the emptied store as a first launch would, and no
// later save brings the old document back.
TEST_F(DevToolsDangerTabTest, AfterNukeAllThisRunGoesOnAsAFirstLaunch) {
  UserDataManager& save = LaunchPlayedSave();
  int started = 0;
  // The connection is made after the played save was launched, so the count covers the start that
  // follows the wipe.
  ScopedConnection counting = UserDataManager::GameStart.Connect([&started] { ++started; });
  OpenPanel(Tab::Danger);
  testing::LogCapture log;
  Confirm(NUKE);
  // Waiting one second longer than the starter grant's limit lets the fallback amounts be granted,
  // and these are checked below.
  frames.StepSeconds(UserDataManager::STARTER_GRANT_WAIT_SECONDS + 1);

  EXPECT_EQ(started, 1);
  // Pause and quit are sent to give the manager its chance to write. If it still held the played
  // document, the old 777 diamonds would be back in the store.
  SceneManager::Get().NotifyPause(true);
  SceneManager::Get().NotifyQuit();
  GameData stored = Stored();
  EXPECT_EQ(stored.currency.diamond, UserDataManager::STARTER_DIAMOND_FALLBACK);
  EXPECT_EQ(stored.currency.ticket, UserDataManager::STARTER_TICKET_FALLBACK);
  EXPECT_EQ(stored.firstTime.launchCount, 1);
  EXPECT_FALSE(stored.iap.isAdRemoved);
  EXPECT_EQ(stored.progress.lastEpisode, 1);
  EXPECT_TRUE(stored.characteristics.stats.empty());
  EXPECT_FALSE(save.HasStoryProgress("other"));
  EXPECT_TRUE(log.Contains("first-time GRANT: 10 diamonds + 5 tickets"));
}

}  // namespace
}  // namespace lorimend
