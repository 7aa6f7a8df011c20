// The developer panel's debug and clear tabs played through taps: the balance cheats reach the save and the top
// bar, the remove-ads switch survives a relaunch, and each reset brings the game scene back for chapter 1 to play
// again from its start.

#include "devtools/panel/DevToolsPanel.h"
#include "engine/scene/SceneManager.h"
#include "game/hud/CurrencyDisplayUI.h"
#include "journeys/StoryJourney.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::testing {
namespace {

// Driver time stepped after a tap, so that the panel or the game has moved on before the next
// lookup.
constexpr double SETTLE_SECONDS = 1;
// Long enough for a balance's counter to count up to its new value.
constexpr double COUNTED_SECONDS = 4;
// The caption a reset button carries after its first tap. A reset takes two taps, and the second
// is aimed by this text, so it must match the panel's wording exactly.
constexpr const char* ARMED = "TAP AGAIN TO CONFIRM";
// The balances Nuke All must leave behind. The diamonds are also a floor: a saved balance above 10
// shows that the cheat's diamonds arrived.
constexpr int STARTER_DIAMONDS = 10;
constexpr int STARTER_TICKETS = 5;

float Stat(const GameData& game, const char* name) { return game.characteristics.GetStat(name); }

class DevToolsDebugJourneyTest : public StoryJourney {
 protected:
  // The tools are switched on before any test launches the game, as a launch without this call has
  // no panel to open.
  void SetUp() override {
    StoryJourney::SetUp();
    UseDevTools();
  }

  // The panel opened as a developer opens it, on one of its tabs.
  void OpenTab(std::string_view tab) {
    OpenDevTools();
    driver->Step(SETTLE_SECONDS);
    // An ASSERT here ends only this helper, not the test that called it; the failure is recorded
    // and the caller runs on.
    ASSERT_TRUE(TapItem("", tab)) << DescribeScreen();
    driver->Step(SETTLE_SECONDS);
  }

  bool PanelOpen() const { return DevToolsPanel::AnyOpen(); }

  // With no readable save this records a failure and hands back a default GameData, so callers can
  // read fields without checking an optional.
  GameData Saved() const {
    std::optional<GameData> game = SavedGame();
    EXPECT_TRUE(game);
    return game.value_or(GameData{});
  }

  // What every counter of the balance on screen shows.
  static std::vector<int> Counters(CurrencyType type) {
    std::vector<int> shown;
    for (CurrencyDisplayUI* counter : SceneManager::Get().FindAll<CurrencyDisplayUI>()) {
      // Counters that are inactive or disabled are left out, since only those on screen have to
      // show the new balance.
      if (counter->Currency() == type && counter->IsActiveAndEnabled()) shown.push_back(counter->DisplayedValue());
    }
    return shown;
  }
};

TEST_F(DevToolsDebugJourneyTest, BalanceCheatsReachTheSaveAndTheTopBar) {
  Launch();
  struct Case {
    const char* button;
    CurrencyType type;
  };
  // The first entry names Case so that the list's type can be deduced; the second then needs only
  // braces.
  for (auto [button, type] : {Case{"+ 500 Diamonds", CurrencyType::Diamond}, {"+ 500 Tickets", CurrencyType::Ticket}}) {
    // Each pass opens the panel anew because a balance cheat closes it, and reads its own
    // baseline, so the tickets pass starts from a save that already holds the added diamonds.
    OpenTab("Debug");
    const PlayerCurrency before = Saved().currency;
    ASSERT_TRUE(TapItem("", button)) << DescribeScreen();
    driver->Step(COUNTED_SECONDS);
    EXPECT_FALSE(PanelOpen()) << button;
    const PlayerCurrency after = Saved().currency;
    const bool diamonds = type == CurrencyType::Diamond;
    const int added = diamonds ? DevToolsPanel::DIAMONDS_PER_ADD : DevToolsPanel::TICKETS_PER_ADD;
    const float expected = (diamonds ? before.diamond : before.ticket) + static_cast<float>(added);
    EXPECT_EQ(diamonds ? after.diamond : after.ticket, expected) << button;
    // The other currency must stay put, which catches a button wired to the wrong balance.
    EXPECT_EQ(diamonds ? after.ticket : after.diamond, diamonds ? before.ticket : before.diamond) << button;
    const std::vector<int> counters = Counters(type);
    // With no counter found the loop below would compare nothing and still pass.
    ASSERT_FALSE(counters.empty()) << button;
    for (int shown : counters) EXPECT_EQ(shown, static_cast<int>(expected)) << button;
  }
}

TEST_F(DevToolsDebugJourneyTest, TheRemoveAdsSwitchSurvivesARelaunch) {
  Launch();
  OpenTab("Debug");
  // The caption includes the state, so finding it also proves the switch starts off.
  ASSERT_TRUE(TapItem("", "Remove Ads · OFF — tap to remove ads")) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_TRUE(PanelOpen());
  EXPECT_TRUE(Saved().iap.isAdRemoved);

  // Closing and launching again makes the switch come back from the save instead of from the
  // running panel.
  Close();
  Launch();
  OpenTab("Debug");
  EXPECT_TRUE(Find("", "Remove Ads · ON — tap to restore ads")) << DescribeScreen();
  EXPECT_TRUE(Saved().iap.isAdRemoved);
}

// Nuke All leaves this run as a first launch; the next start must keep what was played since, not wipe it again.
TEST_F(DevToolsDebugJourneyTest, WhatIsPlayedAfterNukeAllSurvivesTheNextStart) {
  picks = {"Hand it over"};
  Launch();
  OpenTab("Clear");
  ASSERT_TRUE(TapItem("", "Nuke All · Fresh Install")) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  ASSERT_TRUE(TapItem("", ARMED)) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  // Waited for after the wipe, so the Trust in the save belongs to the play that followed it.
  ASSERT_TRUE(PlayUntil([&] { return Stat(Saved(), "Trust") == 2; })) << DescribeScreen();
  OpenTab("Debug");
  ASSERT_TRUE(TapItem("", "+ 500 Diamonds")) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  Close();
  // Read once the game is closed, so this is the save the next start finds.
  const GameData played = Saved();
  ASSERT_GT(played.currency.diamond, STARTER_DIAMONDS);

  const std::string relaunch = RelaunchProgram("relaunch", 20);
  // The relaunched program's output must not hold the wipe's log tag; the values below then show
  // that the save was kept as well.
  EXPECT_EQ(relaunch.find("[FreshInstallWipe]"), std::string::npos) << relaunch;
  const GameData kept = Saved();
  EXPECT_EQ(Stat(kept, "Trust"), 2);
  EXPECT_EQ(kept.currentStoryId, "wexborne");
  EXPECT_EQ(kept.currency.diamond, played.currency.diamond);
  // Only a lower bound, as the relaunched run may move on but must not fall back.
  EXPECT_GE(kept.progress.lastSceneIndex, played.progress.lastSceneIndex);
  // Nuke All leaves the count at 1, so a start that keeps the save makes it 2, while another wipe
  // would not carry it on.
  EXPECT_EQ(kept.firstTime.launchCount, played.firstTime.launchCount + 1);
}

// One row of the reset suite: the name ends the test's name, so it must be unique and hold only
// letters, digits or underscores; the button is the caption to tap; freshInstall selects which
// balances are expected.
struct ResetRun {
  const char* name;
  const char* button;
  bool freshInstall;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResetRun; without it a failing parameter prints as raw bytes.
void PrintTo(const ResetRun& run, std::ostream* out) { *out << run.name; }

class DevToolsResetJourneyTest : public DevToolsDebugJourneyTest, public ::testing::WithParamInterface<ResetRun> {};

// Chapter 1 played past its choice with one option, reset, and played again to its end with the other.
TEST_P(DevToolsResetJourneyTest, TheGameComesBackAndChapterOnePlaysAgainFromItsStart) {
  picks = {"Hand it over"};
  Launch();
  ASSERT_TRUE(PlayUntil([&] { return Stat(Saved(), "Trust") == 2; })) << DescribeScreen();
  // Taken before the reset, as the balances the two story resets must leave untouched.
  const PlayerCurrency played = Saved().currency;

  OpenTab("Clear");
  ASSERT_TRUE(TapItem("", GetParam().button)) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  ASSERT_TRUE(TapItem("", ARMED)) << DescribeScreen();
  driver->Step(SETTLE_SECONDS);
  EXPECT_FALSE(PanelOpen());

  GameData reset = Saved();
  // Episodes count from 1 and scenes from 0, so this pair is the very start of the story.
  EXPECT_EQ(reset.progress.lastEpisode, 1);
  EXPECT_EQ(reset.progress.lastSceneIndex, 0);
  EXPECT_FALSE(reset.progress.activeMission.active);
  EXPECT_TRUE(reset.progress.activeMission.missionId.empty());
  EXPECT_EQ(Stat(reset, "Trust"), 0);
  EXPECT_EQ(reset.currentStoryId, "wexborne");
  // Only the fresh install puts the balances back to the starter amounts and restarts the launch
  // count.
  if (GetParam().freshInstall) {
    EXPECT_EQ(reset.currency.diamond, STARTER_DIAMONDS);
    EXPECT_EQ(reset.currency.ticket, STARTER_TICKETS);
    EXPECT_EQ(reset.firstTime.launchCount, 1);
  } else {
    EXPECT_EQ(reset.currency.diamond, played.diamond);
    EXPECT_EQ(reset.currency.ticket, played.ticket);
  }

  picks = {"Keep it hidden"};
  ASSERT_TRUE(PlayUntil([&] { return OnEndPanel(); })) << DescribeScreen();
  EXPECT_EQ(Chapter(), 1);
  // A pick leaves the list when it is used, so an empty list proves that the choice was offered
  // again.
  EXPECT_TRUE(picks.empty()) << "the choice never showed again";
  Close();
  GameData replayed = Saved();
  EXPECT_EQ(Stat(replayed, "Courage"), 2);
  // The first run left Trust at 2; anything but 0 here would be a remnant that the reset missed.
  EXPECT_EQ(Stat(replayed, "Trust"), 0);
  EXPECT_EQ(replayed.progress.lastEpisode, 1);
}

INSTANTIATE_TEST_SUITE_P(Resets, DevToolsResetJourneyTest,
                         ::testing::Values(ResetRun{"CurrentStory", "Reset Current Story", false},
                                           ResetRun{"AllStories", "Reset All Stories", false},
                                           ResetRun{"NukeAll", "Nuke All · Fresh Install", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lorimend::testing
