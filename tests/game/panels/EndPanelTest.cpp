/*
 * Checks which panel follows a finished chapter, what it shows, and what a tap on its buttons
 * costs, saves and starts. Most tests publish a manifest, finish a chapter, show the panel, emit a
 * button's Clicked signal, and then read the recording player, the ticket balance and the saved
 * progress. The price comes from the fixture's configuration, so finishing chapter 1 leads to a
 * free chapter and finishing chapter 2 to one that costs two tickets. The rewarded tests add a
 * sandbox ad module on top, and the last tests cover the season ladders and the ordinal they use.
 */
#include "game/panels/EndPanelFixture.h"
#include "game/panels/ProgressLadder.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"
#include "services/core/TarsidoSDK.h"
#include "testing/LogCapture.h"
#include "testing/SandboxAdsModule.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

using testing::EndPanelFixture;
using testing::LogCapture;

class EndPanelTest : public EndPanelFixture {};

TEST_F(EndPanelTest, TheStoryIsCompleteWhenNoWholeChapterUpToTheTotalFollows) {
  struct Case {
    std::vector<float> chapters;
    int total;
    float current;
    float pending;
    bool complete;
  };
  // A total of 0 means that the manifest states none, and a pending value of 0 that no branch was
  // named.
  const std::vector<Case> cases = {
      // 10.5 is an interlude, not a chapter that follows.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5f}, 0, 10, 0, true},
      // 11 lies beyond the stated total.
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 10, 10, 0, true},
      {{1, 2, 3}, 5, 2, 0, false},
      // A branch that names a published chapter always goes on.
      {{1, 2, 2.5f}, 2, 2, 2.5f, false},
      // A branch to a chapter not published yet does not.
      {{1, 2}, 2, 2, 7, true},
  };
  for (const Case& c : cases) {
    UseManifest(c.chapters, c.total);
    // The branch is not an argument of IsStoryComplete; it is read from the registered player, so
    // it has to be set for each case.
    player.pending = c.pending;
    EXPECT_EQ(ComingSoonPanel::IsStoryComplete(STORY, c.current), c.complete) << c.current << " of " << c.total;
  }
  // With no story or no manifest there is no proof that the story has ended, so the answer must be
  // false.
  EXPECT_FALSE(ComingSoonPanel::IsStoryComplete("", 10));
  EXPECT_FALSE(ComingSoonPanel::IsStoryComplete("unknown", 10));
}

TEST_F(EndPanelTest, TheEndOfStoryPanelMarksTheStoryOnlyOnceItsLastChapterIsPlayed) {
  struct Case {
    std::vector<float> chapters;
    int total;
    float finished;
    float completedUpTo;
  };
  // Ten of twenty-one chapters published: the player waits for the rest, and must not resume past them.
  for (auto [chapters, total, finished, completedUpTo] :
       {Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 21, 10, 0}, Case{{1, 2, 3}, 3, 3, 3},
        // No stated total: the interlude counts towards it, yet chapter 10 is the last.
        Case{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.5f}, 0, 10, 11}}) {
    UseManifest(chapters, total);
    Finish(finished);
    // The cases share one save, so the mark left by the case before is cleared first.
    save->GetStoryProgressOrNull(STORY)->completedUpTo = 0;
    ComingSoonPanel::ShowAppropriateEndPanel();
    frames.Step();
    EXPECT_TRUE(manager->IsPanelActive<ComingSoonPanel>());
    EXPECT_FLOAT_EQ(save->GetStoryProgressOrNull(STORY)->completedUpTo, completedUpTo) << finished;
    // Without hiding it, the next round would find the panel still active from this one.
    manager->HidePanel<ComingSoonPanel>();
    frames.Step();
  }
}

TEST_F(EndPanelTest, ThePanelShowsTheFinishedAndTheNextChapterWithItsPrice) {
  struct Case {
    float finished;
    bool costShown;
    const char* cost;
    float labelX;
  };
  // Chapters 1 and 2 are free; a paid chapter shows its price and the label makes room for it.
  for (auto [finished, costShown, cost, labelX] : {Case{1, false, "", 0}, Case{2, true, "2", -40}}) {
    // Finishing 1 leads to chapter 2, which is free, so no cost shows and the caption sits at 0.
    // Finishing 2 leads to chapter 3, which shows "2" and keeps the caption at -40.
    UseManifest({1, 2, 3}, 3);
    Finish(finished);
    EpisodeEndPanel* panel = ShowEndPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->currentChapterNumberText->Text(), fmt::format("Chapter {}", finished));
    EXPECT_EQ(panel->currentChapterTitleText->Text(), "The Ferry");
    EXPECT_EQ(panel->currentChapterDescriptionText->Text(), "You crossed the river.");
    EXPECT_TRUE(panel->nextChapterCard->ActiveSelf());
    EXPECT_EQ(panel->nextChapterTitleText->Text(), "The Harbour");
    EXPECT_EQ(panel->playNextCostRoot->ActiveSelf(), costShown);
    EXPECT_EQ(panel->ticketCostText->Text(), cost);
    EXPECT_FLOAT_EQ(panel->playNextLabelRect->AnchoredPosition().x, labelX);
    manager->HidePanel<EpisodeEndPanel>();
    frames.Step();
  }
}

TEST_F(EndPanelTest, AfterAnInterludeTheStoryGoesOnAtTheNextWholeChapter) {
  UseManifest({1, 2, 2.5f, 3}, 3);
  Finish(2.5f);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  // From 2.5 the next whole chapter is 3, not a repeat of 2.
  EXPECT_FLOAT_EQ(panel->NextChapterId(), 3);
  EXPECT_TRUE(panel->HasNext());
  // Chapter 3 is a paid one, so the tap needs at least two tickets to start it.
  SetTickets(5);
  panel->playNextButton->Clicked.Emit();
  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_FLOAT_EQ(player.plays[0].first, 3);
}

TEST_F(EndPanelTest, PlayingAPaidChapterSpendsOnceAndMovesTheResumePointToIt) {
  UseManifest({1, 2, 3, 4}, 4);
  Finish(2);
  // A branch named chapter 4 at its harbour scene, as a relaunch on the end panel restores it.
  player.pending = 4;
  // The branch skips chapter 3, so both the chapter and the scene must come from the pending
  // values and not from the manifest's order.
  player.pendingScene = "harbour";
  // The paid chapter is registered in advance so that its scene can be turned into an index: quay
  // is 0 and harbour is 1, the value expected as lastSceneIndex below.
  auto paid = std::make_shared<StoryCreatorData>();
  paid->chapterId = 4;
  paid->AddScene("Quay").id = "quay";
  paid->AddScene("Harbour").id = "harbour";
  RemoteEpisodeRegistry::Register(STORY, 4, paid);
  // Starts from the end-panel state, so the later check for InScene proves that the purchase
  // changed it.
  save->SaveLastUiState(static_cast<int32_t>(LastUiState::OnEndPanel));
  SetTickets(3);
  int triggered = 0;
  ScopedConnection watch = EpisodeEndPanel::OnNextChapterTriggered.Connect([&triggered] { ++triggered; });
  // The spend writes the save; the resume point must already be in it, or a kill right after charges again.
  std::vector<float> resumeAtSpend;
  // The handler runs during the spend and notes the resume point as it is at that moment; reading
  // it after the tap could not show the order.
  ScopedConnection spent = CurrencyManager::OnCurrencySpent.Connect(
      [&](CurrencyType, float) { resumeAtSpend.push_back(save->GetStoryProgressOrNull(STORY)->lastEpisode); });
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  panel->playNextButton->Clicked.Emit();
  // A second tap with no frame in between must not charge, trigger or play again.
  panel->playNextButton->Clicked.Emit();

  // Three tickets less the price of two.
  EXPECT_FLOAT_EQ(Tickets(), 1);
  EXPECT_EQ(triggered, 1);
  ASSERT_EQ(player.plays.size(), 1u);
  EXPECT_EQ(player.plays[0], std::make_pair(4.f, std::string("harbour")));
  EXPECT_FALSE(manager->IsPanelActive<EpisodeEndPanel>());
  // A relaunch now resumes in the paid chapter instead of charging for it again.
  const ChapterProgress& progress = *save->GetStoryProgressOrNull(STORY);
  EXPECT_FLOAT_EQ(progress.lastEpisode, 4);
  EXPECT_EQ(progress.lastSceneIndex, 1);
  EXPECT_EQ(progress.lastUiState, LastUiState::InScene);
  EXPECT_EQ(resumeAtSpend, std::vector<float>{4});
  // The live progress could be right while the written save lags behind, so the stored copy is
  // compared as well.
  GameData stored = Stored();
  EXPECT_FLOAT_EQ(stored.currency.ticket, 1);
  EXPECT_FLOAT_EQ(stored.progress.lastEpisode, 4);
  EXPECT_EQ(stored.progress.lastSceneIndex, 1);
}

TEST_F(EndPanelTest, TooFewTicketsLeaveThePanelReadyForAnotherTap) {
  UseManifest({1, 2, 3}, 3);
  Finish(2);
  SetTickets(1);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  panel->playNextButton->Clicked.Emit();
  // The failed purchase has to clear the in-flight mark, or the panel would ignore the second tap
  // below.
  EXPECT_FALSE(panel->PlayNextInFlight());
  EXPECT_TRUE(player.plays.empty());
  EXPECT_FLOAT_EQ(Tickets(), 1);
  SetTickets(2);
  panel->playNextButton->Clicked.Emit();
  EXPECT_EQ(player.plays.size(), 1u);
  EXPECT_FLOAT_EQ(Tickets(), 0);
}

TEST_F(EndPanelTest, AChapterWithdrawnWhileThePanelShowsIsNotCharged) {
  UseManifest({1, 2, 3}, 3);
  Finish(2);
  SetTickets(5);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel && panel->HasNext());
  // Chapter 3 disappears from the manifest while the open panel still offers it. The tap must look
  // it up again before spending.
  UseManifest({1, 2}, 3);
  panel->playNextButton->Clicked.Emit();
  EXPECT_FLOAT_EQ(Tickets(), 5);
  EXPECT_TRUE(player.plays.empty());
  // The resume point must not move to a chapter that can no longer be played.
  EXPECT_FLOAT_EQ(save->GetStoryProgressOrNull(STORY)->lastEpisode, 1);
  EXPECT_FALSE(panel->PlayNextInFlight());
}

TEST_F(EndPanelTest, WithoutANextChapterThereIsNoCardAndNoPlay) {
  UseManifest({1, 2, 3}, 5);
  Finish(3);
  // Chapters 4 and 5 are announced but not published: the end-of-story panel comes.
  ComingSoonPanel::ShowAppropriateEndPanel();
  frames.Step();
  EXPECT_TRUE(manager->IsPanelActive<ComingSoonPanel>());
  // Shown directly, past the choice made by ShowAppropriateEndPanel, to see how the panel copes
  // when nothing follows.
  auto* panel = manager->ShowPanel<EpisodeEndPanel>();
  frames.Step();
  EXPECT_FALSE(panel->HasNext());
  EXPECT_FALSE(panel->nextChapterCard->ActiveSelf());
  EXPECT_FALSE(panel->playNextButton->GetNode().ActiveSelf());
  // The button is inactive, so the handler is called by hand to prove that it refuses by itself.
  panel->OnPlayNextClicked();
  EXPECT_TRUE(player.plays.empty());
}

TEST_F(EndPanelTest, AReplayWithoutAWatchedAdvertisementStaysLocked) {
  UseManifest({1, 2}, 2);
  Finish(1);
  LogCapture log;
  int replays = 0;
  ScopedConnection watch = EpisodeEndPanel::OnReplayTriggered.Connect([&replays] { ++replays; });
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  // This fixture starts no ads module, so no rewarded ad can be ready and the replay must be
  // refused.
  panel->replayButton->Clicked.Emit();
  frames.Step();
  EXPECT_TRUE(log.Contains("[EpisodeEndPanel] Replay requested for chapter 1"));
  EXPECT_TRUE(log.Contains("[EpisodeEndPanel] Replay RV is not ready; replay remains locked."));
  EXPECT_EQ(replays, 0);
  EXPECT_TRUE(player.plays.empty());
  EXPECT_TRUE(manager->IsPanelActive<EpisodeEndPanel>());
}

// The sandbox's ad network behind the real ads module, with a rewarded ad loaded.
class EndPanelRewardedTest : public EndPanelTest {
 protected:
  void SetUp() override {
    EndPanelTest::SetUp();
    // Started after the base set-up, because it steps the fixture's frames until the first
    // rewarded ad is in.
    ads.Start(frames, {.rewarded = true}, testing::SandboxFirstAd::Rewarded);
  }
  void TearDown() override {
    // The SDK shuts down first, while the game state it was started in still exists.
    services::TarsidoSDK::Shutdown();
    EndPanelTest::TearDown();
  }

  testing::SandboxAdsModule ads;
};

// A watched replay ad starts the rewarded cool-down the chapter-end interstitial stands aside for.
TEST_F(EndPanelRewardedTest, AWatchedReplayAdvertisementReplaysAndStampsTheRewardedCooldown) {
  UseManifest({1, 2}, 2);
  Finish(1);
  // The fixture changes only the two chapter price settings, so a default configuration gives the
  // same window as the launched game.
  const float window = CommonRemoteConfig{}.interstitialSkipAfterRvSeconds;
  // The cool-down must be off beforehand, or the final check would prove nothing about this ad.
  ASSERT_FALSE(RvCooldown::IsActive(window));
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  ASSERT_TRUE(services::TarsidoGame::Ads::IsRewardedReady());

  panel->replayButton->Clicked.Emit();
  // One second beyond the reward time, so the ad counts as watched before it is closed.
  frames.StepSeconds(AdsSandboxSettings{}.rewardSeconds + 1);
  testing::CloseSandboxAd(frames);

  // A replay starts the finished chapter, and the empty scene id names no particular starting
  // scene.
  EXPECT_EQ(player.plays, (std::vector<std::pair<float, std::string>>{{1.0f, ""}}));
  EXPECT_TRUE(RvCooldown::IsActive(window));
}

// The settings button asks the episode player first and opens the settings panel itself when there is none.
TEST_F(EndPanelTest, TheSettingsButtonOpensSettingsWithOrWithoutAPlayer) {
  UseManifest({1, 2}, 2);
  Finish(1);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  panel->settingsButton->Clicked.Emit();
  frames.Step();
  EXPECT_EQ(player.settingsOpened, 1);
  EXPECT_FALSE(manager->IsPanelActive<SettingPanel>());

  // The panel is already open, so this also shows that it looks the player up on each tap and does
  // not keep the one it found first.
  DependencyResolver::Unregister<EpisodePlayerView>();
  panel->settingsButton->Clicked.Emit();
  frames.Step();
  EXPECT_EQ(player.settingsOpened, 1);
  EXPECT_TRUE(manager->IsPanelActive<SettingPanel>());
}

TEST_F(EndPanelTest, AFreeNextChapterSpendsNothing) {
  UseManifest({1, 2, 3}, 3);
  Finish(1);
  SetTickets(5);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  panel->playNextButton->Clicked.Emit();
  EXPECT_FLOAT_EQ(Tickets(), 5);
  ASSERT_EQ(player.plays.size(), 1u);
  // Chapter 2 starts without a scene id, since no branch named one.
  EXPECT_EQ(player.plays[0], std::make_pair(2.f, std::string()));
  EXPECT_FALSE(manager->IsPanelActive<EpisodeEndPanel>());
}

TEST_F(EndPanelTest, TheLadderShowsTheSeasonAndTheChapterReached) {
  UseManifest({1, 2, 3}, 0);
  Finish(2);
  EpisodeEndPanel* panel = ShowEndPanel();
  ASSERT_TRUE(panel);
  // The fixture's panel has no ladders, so they are added after it is shown and take effect
  // through the explicit RefreshUI in the loop.
  auto addLadder = [panel](const char* name) {
    auto& ladder = panel->GetNode().AddChild(name).Add<ProgressLadder>();
    ladder.preProgressFillValue = 0;
    return &ladder;
  };
  panel->seasonOneProgressLadder = addLadder("seasonOne");
  panel->seasonTwoProgressLadder = addLadder("seasonTwo");
  struct Case {
    std::string story;
    float chapter;
    bool seasonTwo;
    int reached;
    int total;
  };
  // Season one covers the first 11 chapters and season two has 10. Chapter 12 is therefore 12 - 11
  // = 1 of 10, while 25 would give 14 and is capped at 10.
  const std::vector<Case> cases = {
      {"zenbrook", 12, true, 1, 10},
      {"zenbrook", 11, false, 11, 11},
      {"zenbrook", 25, true, 10, 10},
      {"zenbrook", 5, false, 5, 11},
      // Another story counts the manifest's chapters, and without a manifest falls back to the whole count.
      {STORY, 2, false, 2, 3},
      {"unlisted", 2, false, 2, EpisodeEndPanel::ZenbrookTotalChapterCount},
  };
  for (const Case& c : cases) {
    LibraryRouter::SetActiveStoryId(c.story);
    auto chapter = std::make_shared<StoryCreatorData>();
    chapter->chapterId = c.chapter;
    // Each case registers its chapter under its own story, so the refresh finds data that match
    // the active story and the current number.
    RemoteEpisodeRegistry::Register(c.story, c.chapter, chapter);
    player.current = c.chapter;
    panel->RefreshUI();
    ProgressLadder* shown = c.seasonTwo ? panel->seasonTwoProgressLadder.Get() : panel->seasonOneProgressLadder.Get();
    ProgressLadder* hidden = c.seasonTwo ? panel->seasonOneProgressLadder.Get() : panel->seasonTwoProgressLadder.Get();
    EXPECT_TRUE(shown->GetNode().ActiveSelf()) << c.story << " " << c.chapter;
    EXPECT_FALSE(hidden->GetNode().ActiveSelf()) << c.story << " " << c.chapter;
    // The expected fill comes from the ladder's own formula, so this checks the ordinal and the
    // total passed in, not the shape of the fill.
    EXPECT_FLOAT_EQ(shown->LastAppliedFill(), shown->FillForOrdinal(c.reached, c.total)) << c.story << " " << c.chapter;
  }
}

TEST_F(EndPanelTest, TheCompletedOrdinalFollowsTheManifestOrder) {
  UseManifest({1, 2, 2.5f, 3}, 0);
  struct Case {
    float current;
    int total;
    int ordinal;
  };
  // In this manifest 2.5 is the third entry and 3 the fourth. A total of 2 caps the ordinal at 2,
  // and 7.9, which is not listed, falls back to its whole part, 7.
  for (auto [current, total, ordinal] : {Case{2.5f, 10, 3}, Case{3, 10, 4}, Case{3, 2, 2}, Case{7.9f, 10, 7}}) {
    EXPECT_EQ(EpisodeEndPanel::ResolveCompletedChapterOrdinal(STORY, current, total), ordinal) << current;
  }
  // The name may stand anywhere in the id and in any letter case, but a part of it is not enough.
  EXPECT_TRUE(EpisodeEndPanel::IsZenbrookStory("The_ZenBrook_Saga"));
  EXPECT_FALSE(EpisodeEndPanel::IsZenbrookStory("zen"));
}

}  // namespace
}  // namespace lorimend
