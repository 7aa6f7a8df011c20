/*
 * Runs the save manager through launches, relaunches and failures, and compares what it holds in
 * memory with what reached the store. Tests prepare the store before Launch when they need an
 * earlier state, since the launch is what reads, migrates or replaces the save and gives the
 * starter grant. After that they change data through the manager or directly in Data(), and
 * Stored() tells whether the change was written. Simulated time drives the waits and deadlines, so
 * no test sleeps.
 */
#include "game/state/save/UserDataManager.h"

#include "engine/core/Json.h"
#include "game/boot/FreshInstallWipe.h"
#include "game/state/SaveFixture.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace lorimend {
namespace {

class UserDataManagerTest : public testing::SaveFixture {};

TEST_F(UserDataManagerTest, AFirstLaunchWritesAFreshProfileAndGivesTheStarterGrantOnce) {
  testing::LogCapture log;
  int started = 0;
  // Connected before the launch because the signal fires during it. The connection is kept across
  // the relaunch below, which brings the count to 2.
  ScopedConnection counting = UserDataManager::GameStart.Connect([&] { ++started; });

  Launch();

  GameData stored = Stored();
  EXPECT_EQ(stored.currentStoryId, "ProjectOVRIN");
  EXPECT_EQ(stored.progress.lastEpisode, 1);
  EXPECT_EQ(stored.currency.diamond, 10);
  EXPECT_EQ(stored.currency.ticket, 5);
  EXPECT_TRUE(stored.firstTime.starterDiamondsGranted);
  EXPECT_EQ(stored.firstTime.launchCount, 1);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(log.Contains("first-time GRANT: 10 diamonds + 5 tickets (source=hardcoded fallback)."));
  // No remote configuration ever answers here, so the grant went ahead once its wait ran out.
  EXPECT_TRUE(log.Contains("[UserDataManager] first-time grant gate: remoteConfigResolved=False waited=20.0s"));

  // Spending 4 of the 10 makes a repeated grant visible: the relaunch must find 6, where a second
  // grant would change the amount.
  DependencyResolver::Resolve<CurrencyManager>()->SpendCurrency(CurrencyType::Diamond, 4);
  Relaunch();
  stored = Stored();
  EXPECT_EQ(stored.currency.diamond, 6) << "a second launch gives no grant";
  EXPECT_EQ(stored.firstTime.launchCount, 2);
  EXPECT_EQ(started, 2);
}

TEST_F(UserDataManagerTest, TheStarterGrantFollowsTheConfiguration) {
  CommonRemoteConfig config;
  config.starterDiamonds = 25;
  config.starterTickets = 3;
  config.defaultAutoPlayEnabled = false;
  config.defaultMusicEnabled = false;
  // A fractional speed is not kept as given: 1.7 is stored as 1.
  config.defaultReadingSpeed = 1.7f;
  testing::LogCapture log;

  Launch({.containers = true, .config = config});

  GameData stored = Stored();
  EXPECT_EQ(stored.currency.diamond, 25);
  EXPECT_EQ(stored.currency.ticket, 3);
  EXPECT_FALSE(stored.audioHapticSettings.IsAutoPlayEnabled);
  EXPECT_FALSE(stored.audioHapticSettings.IsBgMusicEnabled);
  EXPECT_TRUE(stored.audioHapticSettings.IsSoundEnabled);
  EXPECT_EQ(stored.audioHapticSettings.ReadingSpeed, 1);
  EXPECT_TRUE(log.Contains("first-time GRANT: 25 diamonds + 3 tickets (source=config/RC)."));
}

TEST_F(UserDataManagerTest, WithoutACurrencyManagerTheGrantIsWrittenStraightIntoTheSave) {
  // The grant normally passes through the currency manager; with none present the amounts must
  // still arrive, and be saved.
  Launch({.currency = false});
  EXPECT_EQ(Stored().currency.diamond, 10);
  EXPECT_EQ(Stored().currency.ticket, 5);
}

TEST_F(UserDataManagerTest, ARelaunchReadsBackTheDocumentItSaved) {
  UserDataManager& save = Launch();
  save.SaveProgress(4.5f, 3);
  save.SaveBranchOrigin(4, 1);
  save.AddActiveStoryPlayTime(90);
  save.SetLanguage("pt-br");
  save.SetTrackerValue("confidence", 0.625f);
  // This changes the counter in memory through the returned pointer, without a save of its own; it
  // is stored with a later one.
  save.GetRvCap("rv_shop_gems")->count = 2;
  save.RegisterSubscription("vip.weekly", 7);
  save.ActivateStoryContext("wexborne");
  // Taken as text before the relaunch, so the comparison does not lean on the first manager.
  // Comparing whole documents also covers fields that no test names.
  std::string before = WriteJson(save.Data());

  UserDataManager& again = Relaunch();
  // The relaunch counts itself; everything else is as it was.
  GameData expected = *ParseJson<GameData>(before);
  ++expected.firstTime.launchCount;
  EXPECT_EQ(WriteJson(again.Data()), WriteJson(expected));
}

TEST_F(UserDataManagerTest, GoingToTheBackgroundLosingFocusOrQuittingWritesWhatIsUnsaved) {
  struct Case {
    const char* name;
    void (*notice)();
    float diamonds;
  };
  UserDataManager& save = Launch();
  // The amounts differ from case to case, so a write left over from the case before cannot pass
  // for this one. The balance is set directly in the data, which saves nothing, leaving the notice
  // as the cause of the write.
  for (auto [name, notice, diamonds] : {Case{"pause", [] { SceneManager::Get().NotifyPause(true); }, 77},
                                        Case{"focus lost", [] { SceneManager::Get().NotifyFocus(false); }, 78},
                                        Case{"quit", [] { SceneManager::Get().NotifyQuit(); }, 79}}) {
    save.Data().currency.diamond = diamonds;
    notice();
    EXPECT_EQ(Stored().currency.diamond, diamonds) << name;
  }
}

// The store emptied under a running save manager, as the developer panel's Nuke All does: once it starts over, the
// run goes on as a first launch and no later save brings the held document back.
TEST_F(UserDataManagerTest, StartingOverOnAnEmptiedStoreReachesAFirstLaunchInTheSameRun) {
  UserDataManager& save = Launch();
  save.Data().currency.diamond = 777;
  save.SaveProgress(3, 2);
  // This empties the store but not the manager, which still holds 777 diamonds and episode 3.
  // Saving that document again would undo the wipe.
  store->DeleteAll();
  store->Flush();
  int started = 0;
  // Connected after the first launch, so the count of 1 belongs to the start-over alone.
  ScopedConnection counting = UserDataManager::GameStart.Connect([&] { ++started; });

  save.StartOver();
  // The starter grant waits this long for a remote configuration before it falls back to its own
  // amounts; the extra second carries the run past that point.
  frames.StepSeconds(UserDataManager::STARTER_GRANT_WAIT_SECONDS + 1);
  // Quitting forces a write, which is the last chance for the old document to come back.
  SceneManager::Get().NotifyQuit();

  EXPECT_EQ(started, 1);
  GameData stored = Stored();
  EXPECT_EQ(stored.currency.diamond, 10);
  EXPECT_EQ(stored.progress.lastEpisode, 1);
  EXPECT_EQ(stored.firstTime.launchCount, 1);
}

TEST_F(UserDataManagerTest, AnUnreadableSaveIsKeptAsideAndReplacedByAFreshProfile) {
  // Broken in two ways: the diamond amount is text, and the two closing braces are missing. The
  // episode 9 inside it must not leak into the fresh profile.
  const std::string unreadable = R"({"currency":{"diamond":"lots"},"progress":{"lastEpisode":9)";
  store->SetString(UserDataManager::SAVE_KEY, unreadable);
  store->SetString("ServiceRecord", "kept");
  store->Flush();
  testing::LogCapture log;

  Launch();

  // An assertion, not an expectation, because the next lines index the first error and must not
  // run on an empty list.
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("save data corrupt ("), std::string::npos);
  EXPECT_NE(log.Errors()[0].find(") — resetting to a fresh profile."), std::string::npos);
  EXPECT_EQ(store->GetString(UserDataManager::CORRUPT_SAVE_KEY), unreadable);
  EXPECT_EQ(store->GetString("ServiceRecord"), "kept");
  GameData stored = Stored();
  EXPECT_EQ(stored.progress.lastEpisode, 1);
  EXPECT_EQ(stored.currency.diamond, 10) << "the grant flag went with the old save, so the grant comes again";

  // The text kept aside survives the relaunch that follows, which reads the fresh profile quietly.
  testing::LogCapture second;
  Relaunch();
  EXPECT_TRUE(second.Errors().empty());
  EXPECT_EQ(store->GetString(UserDataManager::CORRUPT_SAVE_KEY), unreadable);
}

TEST_F(UserDataManagerTest, AnEmptyOrMissingSaveStartsAFreshProfileQuietly) {
  store->SetString(UserDataManager::SAVE_KEY, "");
  testing::LogCapture log;
  Launch();
  EXPECT_TRUE(log.Errors().empty());
  EXPECT_FALSE(store->Has(UserDataManager::CORRUPT_SAVE_KEY));
  EXPECT_EQ(Stored().firstTime.launchCount, 1);
}

// Makes the store's file refuse or accept writes, as a full or failing disk would, through a second connection.
void SetRefusingWrites(const std::filesystem::path& file, bool refusing) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Triggers are part of the database file, so they also bind the connection the store already has
  // open. Both kinds are needed to refuse a new key as well as a changed one; reads still work.
  // Calls must alternate, true and then false, since creating a trigger that exists or dropping
  // one that does not is an error.
  const char* change = refusing ? "CREATE TRIGGER refuse_insert BEFORE INSERT ON preferences "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refuses'); END;"
                                  "CREATE TRIGGER refuse_update BEFORE UPDATE ON preferences "
                                  "BEGIN SELECT RAISE(ABORT, 'disk refuses'); END;"
                                : "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;";
  EXPECT_EQ(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST_F(UserDataManagerTest, AWriteTheStoreRefusesIsLoggedAndWrittenByTheNextSave) {
  UserDataManager& save = Launch();
  std::filesystem::path file = Folders::Get().Persistent() / Preferences::FILE_NAME;
  SetRefusingWrites(file, true);
  testing::LogCapture log;

  // The store refuses this write, but the manager keeps episode 3 in memory.
  save.SaveProgress(3, 2);

  bool reported = false;
  for (const std::string& line : log.Errors()) reported |= line.starts_with("[UserDataManager] could not write");
  EXPECT_TRUE(reported);

  SetRefusingWrites(file, false);
  // A save writes the whole document, so this change of the UI state also carries the progress
  // that was refused before.
  save.SaveLastUiState(1);
  // A second store opened on the same file reads what is on disk, not what the running store may
  // hold in memory.
  Preferences reopened(file);
  std::optional<GameData> written = ParseJson<GameData>(reopened.GetString(UserDataManager::SAVE_KEY));
  ASSERT_TRUE(written);
  EXPECT_EQ(written->progress.lastEpisode, 3);
  EXPECT_EQ(written->progress.lastUiState, LastUiState::OnEndPanel);
}

struct MigrationCase {
  const char* name;
  int carriedChapter;
  // A save already on the device, if any.
  const char* storedSave;
  float expectedEpisode;
  const char* expectedStory;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }

class LegacyMigrationTest : public testing::SaveFixture, public ::testing::WithParamInterface<MigrationCase> {};

TEST_P(LegacyMigrationTest, TheCarriedChapterIsUsedOnceAndTheKeyIsAlwaysDropped) {
  const MigrationCase& c = GetParam();
  // The old key has to be in place before the launch, which consumes it. It holds a chapter number
  // and no scene, hence the scene index of 0 expected below.
  store->SetInt(UserDataManager::LEGACY_CHAPTER_KEY, c.carriedChapter);
  if (c.storedSave) store->SetString(UserDataManager::SAVE_KEY, c.storedSave);
  store->Flush();

  UserDataManager& save = Launch();

  EXPECT_FALSE(store->Has(UserDataManager::LEGACY_CHAPTER_KEY));
  EXPECT_EQ(save.Data().progress.lastEpisode, c.expectedEpisode);
  EXPECT_EQ(save.Data().progress.lastSceneIndex, 0);
  EXPECT_EQ(save.CurrentStoryId(), c.expectedStory);
}

// The carried 7 counts only for a save with no progress of its own. Episode 3 already stored wins
// over it, and a stashed story is enough to keep the profile at 1. The names become part of the
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyMigrationTest,
    ::testing::Values(MigrationCase{"FreshProfile", 7, nullptr, 7, "ProjectOVRIN"},
                      MigrationCase{"ChapterOneIsNoProgress", 1, nullptr, 1, "ProjectOVRIN"},
                      MigrationCase{"SaveAlreadyPastChapterOne", 7,
                                    R"({"currentStoryId":"wexborne","progress":{"lastEpisode":3}})", 3, "wexborne"},
                      MigrationCase{"AStoryIsStashed", 7,
                                    R"({"currentStoryId":"wexborne","stashedStories":[{"storyId":"other"}]})", 1,
                                    "wexborne"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserDataManagerTest, AnOlderReleasesChapterSurvivesTheFreshInstallWipeIntoTheNewSave) {
  // Episode 7 was left on its end panel, UI state 1, so it is finished and the new save opens at
  // 8.
  store->SetString(UserDataManager::SAVE_KEY, R"({"progress":{"lastEpisode":7,"lastUiState":1}})");
  store->Flush();

  // The wipe runs before the launch, as it has to take the chapter out of the old save before a
  // new profile is written.
  FreshInstallWipe::WipeOnce();
  UserDataManager& save = Launch();

  EXPECT_EQ(save.Data().progress.lastEpisode, 8);
  EXPECT_EQ(save.CurrentStoryId(), "ProjectOVRIN");
  EXPECT_FALSE(store->Has(UserDataManager::LEGACY_CHAPTER_KEY));
}

TEST_F(UserDataManagerTest, TheLimitedOfferDeadlineRollsByWholeWindows) {
  UserDataManager& save = Launch();
  int64_t now = UserDataManager::NowUnix();
  constexpr int64_t HOUR = 3600;

  EXPECT_EQ(save.GetOrRollLimitedOfferDeadline(0), now + HOUR) << "unset, one window of at least an hour from now";
  EXPECT_EQ(save.GetOrRollLimitedOfferDeadline(72), now + HOUR) << "not yet reached, unchanged";

  // The deadline is 200 hours old and the window is 72, so three windows are added: -200 + 216 =
  // 16 hours from now. Two would still end 56 hours in the past.
  save.Data().firstTime.limitedOfferDeadlineUnix = now - 200 * HOUR;
  EXPECT_EQ(save.GetOrRollLimitedOfferDeadline(72), now + 16 * HOUR);
  EXPECT_EQ(Stored().firstTime.limitedOfferDeadlineUnix, now + 16 * HOUR);
}

TEST_F(UserDataManagerTest, RateUsWaitsOutADeferralAndNeverReturnsOnceDone) {
  UserDataManager& save = Launch();
  EXPECT_TRUE(save.CanShowRateUs());
  save.DeferRateUs(24);
  // One second short of the 24 hours. The next skip lands exactly on the end of the deferral,
  // which already allows the prompt.
  frames.Clock().SkipUtc(86'399);
  EXPECT_FALSE(save.CanShowRateUs());
  frames.Clock().SkipUtc(1);
  EXPECT_TRUE(save.CanShowRateUs());
  save.MarkRateUsCompleted();
  EXPECT_FALSE(save.CanShowRateUs());
}

TEST_F(UserDataManagerTest, RewardedCountersAreAddedOnceAndStoredWithTheNextSave) {
  UserDataManager& save = Launch();
  EXPECT_EQ(save.GetRvCap(""), nullptr);
  RvCapState* first = save.GetRvCap("x");
  // The same pointer shows that the second call found the entry instead of adding another.
  EXPECT_EQ(save.GetRvCap("x"), first);
  EXPECT_TRUE(Stored().rvCaps.empty());
  first->count = 1;
  save.SaveData();
  ASSERT_EQ(Stored().rvCaps.size(), 1u);
  EXPECT_EQ(Stored().rvCaps[0].count, 1);
}

TEST_F(UserDataManagerTest, OnlyTheFirstPurchaseIsMarked) {
  UserDataManager& save = Launch();
  // The call both answers and records: it returns true once, and the flag is in the store without
  // a separate save.
  EXPECT_TRUE(save.TryMarkFirstPurchase());
  EXPECT_FALSE(save.TryMarkFirstPurchase());
  EXPECT_TRUE(Stored().firstTime.firstPurchaseFired);
}

TEST_F(UserDataManagerTest, HeldSavesReachTheStoreTogetherAtTheOutermostEnd) {
  UserDataManager& save = Launch();
  auto& currency = *DependencyResolver::Resolve<CurrencyManager>();
  const float before = Stored().currency.diamond;
  {
    // The hold lasts as long as its variable, so it needs a name; an unnamed one would end on this
    // same line.
    const UserDataManager::SaveHold outer(save);
    currency.AddCurrency(CurrencyType::Diamond, 3);
    {
      const UserDataManager::SaveHold inner(save);
      save.MarkRateUsCompleted();
    }
    // The inner hold has ended here, yet nothing may be written while the outer one is still open.
    // Writing now would store half of a change meant to go in together.
    EXPECT_EQ(Stored().currency.diamond, before) << "written before the outer hold ended";
    EXPECT_FALSE(Stored().firstTime.rateUsCompleted);
  }
  EXPECT_EQ(Stored().currency.diamond, before + 3);
  EXPECT_TRUE(Stored().firstTime.rateUsCompleted);
  // Without a hold a change is written at once again.
  currency.AddCurrency(CurrencyType::Diamond, 1);
  EXPECT_EQ(Stored().currency.diamond, before + 4);
}

}  // namespace
}  // namespace lorimend
