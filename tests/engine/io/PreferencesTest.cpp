/*
 * Exercises a key-value store held in an SQLite file, mostly by writing through one Preferences
 * object and reading through another opened later on the same path. A store keeps what it read
 * when it was opened, so the later object is what proves that data reached the disk. Other tests
 * prepare the disk state themselves: bytes that are no database, a row inserted with raw SQL, and
 * a store left by a killed child process. The last test covers the lock that lets one holder at a
 * time use a folder.
 */
#include "engine/core/Clock.h"
#include "engine/io/InstanceLock.h"
#include "engine/io/Preferences.h"
#include "testing/LogCapture.h"
#include "testing/SteppedFrames.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::ReadFile;
using testing::SteppedFrames;
using testing::TempFolder;
using testing::WriteFile;

class PreferencesTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // Built from folder, so it must stay declared after it: members are initialised in declaration
  // order.
  fs::path file = folder / "persistent" / std::string(Preferences::FILE_NAME);
};

TEST_F(PreferencesTest, KeepsEachTypeAcrossARestartAndReadsOtherTypesAsTheFallback) {
  {
    Preferences preferences(file);
    preferences.SetInt("fresh_start_done_v1", 1);
    preferences.SetFloat("wexborne_confidence_value", 62.5f);
    preferences.SetString("GameData", R"({"currentStoryId":"s1"})");
    preferences.SetString("empty", "");
    ASSERT_TRUE(preferences.Flush());
  }
  Preferences preferences(file);
  EXPECT_EQ(preferences.GetInt("fresh_start_done_v1"), 1);
  EXPECT_EQ(preferences.GetFloat("wexborne_confidence_value"), 62.5f);
  EXPECT_EQ(preferences.GetString("GameData"), R"({"currentStoryId":"s1"})");
  EXPECT_TRUE(preferences.Has("empty"));
  // An empty string is a stored value, so the fallback stays unused.
  EXPECT_EQ(preferences.GetString("empty", "fallback"), "");
  EXPECT_FALSE(preferences.Has("missing"));
  EXPECT_EQ(preferences.GetInt("missing", 7), 7);
  // The key exists but holds text, and a getter of another type treats that like a missing key
  // instead of converting.
  EXPECT_EQ(preferences.GetInt("GameData", -1), -1);
  EXPECT_EQ(preferences.GetFloat("fresh_start_done_v1", 0.5f), 0.5f);
  EXPECT_EQ(preferences.GetString("wexborne_confidence_value", "none"), "none");
}

TEST_F(PreferencesTest, AFlushIsTheCommitThatOthersSee) {
  Preferences writer(file);
  Preferences reader(file);
  writer.SetInt("launches", 3);
  EXPECT_EQ(writer.GetInt("launches"), 3);
  // The temporary opens the file afresh and so sees committed data alone, while the writer already
  // reads its own pending value.
  EXPECT_FALSE(Preferences(file).Has("launches"));
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(Preferences(file).GetInt("launches"), 3);
  EXPECT_FALSE(reader.Has("launches"));  // what a store has read stays until it is opened again
}

TEST_F(PreferencesTest, DeletesOneKeyOrEveryKey) {
  {
    Preferences preferences(file);
    for (const char* key : {"a", "b", "c"}) preferences.SetInt(key, 1);
    preferences.Flush();
    // No Flush follows, so the check after this scope relies on the store committing pending
    // changes when it is destroyed.
    preferences.Delete("a");
    EXPECT_FALSE(preferences.Has("a"));
  }
  EXPECT_FALSE(Preferences(file).Has("a"));
  EXPECT_TRUE(Preferences(file).Has("b"));
  {
    Preferences preferences(file);
    preferences.DeleteAll();
    // Set after DeleteAll within the same uncommitted batch: the two must be applied in call
    // order, or this key would vanish with the rest.
    preferences.SetInt("fresh_start_done_v1", 1);
    EXPECT_FALSE(preferences.Has("b"));
  }
  Preferences preferences(file);
  EXPECT_FALSE(preferences.Has("b"));
  EXPECT_FALSE(preferences.Has("c"));
  EXPECT_EQ(preferences.GetInt("fresh_start_done_v1"), 1);
}

TEST_F(PreferencesTest, AnUnreadableFileIsMovedAsideAndReplaced) {
  fs::create_directories(file.parent_path());
  // Two 4096-byte blocks of one letter lack the header that an SQLite file starts with, so opening
  // them as a database fails.
  WriteFile(file, std::string(8192, 'g'));
  LogCapture log;
  {
    Preferences preferences(file);
    EXPECT_FALSE(preferences.Has("anything"));
    preferences.SetInt("after", 2);
    EXPECT_TRUE(preferences.Flush());
  }
  EXPECT_TRUE(log.Contains("moved aside"));
  EXPECT_EQ(Preferences(file).GetInt("after"), 2);
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    // The rest of the name varies with the time, so the file is found by its prefix. Exactly one
    // must exist, still holding the original bytes.
    if (entry.path().filename().string().starts_with("preferences.db.corrupt-")) {
      ++aside;
      EXPECT_EQ(ReadFile(entry.path()), std::string(8192, 'g'));
    }
  }
  EXPECT_EQ(aside, 1);
}

TEST_F(PreferencesTest, MovingAsideNeverReplacesAnOlderStoreSetAside) {
  constexpr double UTC_SECONDS = 1'800'000'000;
  constexpr int OLDER_ASIDE = 101;
  // A fixed clock makes the name predictable: 1,800,000,000 seconds after the epoch is 2027-01-15
  // 08:00:00 UTC, the stamp in base below.
  Clock::Install(std::make_shared<SteppedClock>(UTC_SECONDS));
  fs::create_directories(file.parent_path());
  std::string base = file.string() + ".corrupt-20270115-080000";
  // The first name has no number and later ones count up, so 101 older files take the bare name
  // and "-1" to "-100". The next free name is "-101", which is older(OLDER_ASIDE).
  auto older = [&](int number) { return number == 0 ? base : base + "-" + std::to_string(number); };
  for (int number = 0; number < OLDER_ASIDE; ++number) WriteFile(older(number), "older " + std::to_string(number));
  WriteFile(file, std::string(8192, 'g'));
  LogCapture log;
  Preferences(file).Flush();
  EXPECT_TRUE(log.Contains("moved aside"));
  for (int number = 0; number < OLDER_ASIDE; ++number)
    EXPECT_EQ(ReadFile(older(number)), "older " + std::to_string(number)) << older(number);
  EXPECT_EQ(ReadFile(older(OLDER_ASIDE)), std::string(8192, 'g'));
}

TEST_F(PreferencesTest, ReadsAStoredWideIntegerSaturated) {
  constexpr int64_t INT_MAX_64 = std::numeric_limits<int>::max();
  constexpr int64_t INT_MIN_64 = std::numeric_limits<int>::min();
  struct Case {
    int64_t stored;
    int expected;
  };
  // Values next to the int limits show clamping apart from truncation. INT_MAX + 1 would wrap to a
  // negative number, and 1 << 40 has 32 zero low bits, so a plain narrowing would read it as 0.
  for (auto [stored, expected] : {Case{42, 42},
                                  {INT_MAX_64, std::numeric_limits<int>::max()},
                                  {INT_MAX_64 + 1, std::numeric_limits<int>::max()},
                                  {int64_t{1} << 40, std::numeric_limits<int>::max()},
                                  {INT_MIN_64 - 1, std::numeric_limits<int>::min()},
                                  {std::numeric_limits<int64_t>::min(), std::numeric_limits<int>::min()}}) {
    SCOPED_TRACE(stored);
    // Creates the file and its table first, because the raw INSERT below needs the preferences
    // table to exist.
    Preferences(file).Flush();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* insert = nullptr;
    // The key is the same in each pass, so REPLACE overwrites the row of the case before. Raw SQL
    // is needed because SetInt takes no value wider than int.
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO preferences(key, value) VALUES('wide', ?)", -1, &insert, nullptr);
    sqlite3_bind_int64(insert, 1, stored);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    EXPECT_EQ(Preferences(file).GetInt("wide"), expected);
  }
}

// A child flushes a counter and a text made from it in one transaction, over and over, and is killed at whatever
// instant it has reached: the store must open cleanly and hold one whole flush no older than the last one reported.
TEST_F(PreferencesTest, SurvivesAKillAtAnyInstant) {
  constexpr int FLUSHES_BEFORE_KILL = 40;
  // Ends the child's loop even if the kill never comes.
  constexpr int CHILD_LIMIT = 100'000;
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // The temporary store is closed before the fork, since an SQLite connection must not be carried
  // into a child process.
  Preferences(file).Flush();
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    Preferences preferences(file);
    for (int count = 1; count < CHILD_LIMIT; ++count) {
      preferences.SetInt("counter", count);
      // The text depends on the counter, so a mix of two flushes would show. For 27 it is 4096
      // times 'b' followed by "27".
      preferences.SetString("blob", std::string(4096, static_cast<char>('a' + count % 26)) + std::to_string(count));
      // The number is written to the pipe only after Flush has succeeded, so whatever the parent
      // reads is already committed. _exit skips the destructors and exit handlers that the child
      // copied from the test process.
      if (!preferences.Flush() || ::write(pipe[1], &count, sizeof count) != sizeof count) ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  int reported = 0;
  // Stops after 40 reports or when the child ends. The parent has closed its own write end, so a
  // dead child gives end of file here and not an endless wait.
  while (reported < FLUSHES_BEFORE_KILL && ::read(pipe[0], &reported, sizeof reported) == sizeof reported) {
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(pipe[0]);
  ASSERT_GE(reported, FLUSHES_BEFORE_KILL);

  LogCapture log;
  Preferences preferences(file);
  EXPECT_TRUE(log.Errors().empty());
  int counter = preferences.GetInt("counter");
  // The child runs on between the last read and the kill, so the store may be ahead of the
  // reported number but never behind it.
  EXPECT_GE(counter, reported);
  EXPECT_EQ(preferences.GetString("blob"),
            std::string(4096, static_cast<char>('a' + counter % 26)) + std::to_string(counter));
}

// The log is copied into the file on a worker: without that it would grow with every flush for as long as the game
// runs. Each flush here writes a few pages, so the log passes the checkpoint size several times over.
TEST_F(PreferencesTest, TheLogIsCheckpointedAndStaysBounded) {
  constexpr int FLUSHES = 2500;
  // 2500 flushes of a 4096-byte text come to over 10 million bytes, more than these 8 MiB, so a
  // log that was never reused would break the limit.
  constexpr std::uintmax_t MAX_LOG_BYTES = 8u << 20;
  SteppedFrames frames;
  {
    Preferences preferences(file);
    for (int count = 1; count <= FLUSHES; ++count) {
      preferences.SetInt("counter", count);
      preferences.SetString("blob", std::string(4096, static_cast<char>('a' + count % 26)));
      ASSERT_TRUE(preferences.Flush());
      frames.Step();
    }
    // Measured while the store is open, because SQLite normally deletes the "-wal" file when the
    // last connection closes.
    EXPECT_LT(fs::file_size(file.string() + "-wal"), MAX_LOG_BYTES);
    EXPECT_GT(fs::file_size(file), 0u);
  }
  frames.Step(2);
  Preferences preferences(file);
  EXPECT_EQ(preferences.GetInt("counter"), FLUSHES);
  // 2500 % 26 is 4, so the last text is all 'e'.
  EXPECT_EQ(preferences.GetString("blob"), std::string(4096, static_cast<char>('a' + FLUSHES % 26)));
}

TEST(InstanceLock, ASecondInstanceOnTheSameFolderIsTurnedAway) {
  TempFolder folder;
  LogCapture log;
  {
    auto first = InstanceLock::Acquire(folder / "persistent");
    ASSERT_TRUE(first.has_value());
    // Both attempts come from one process, so the lock has to turn away its own process too, not
    // just another one.
    EXPECT_FALSE(InstanceLock::Acquire(folder / "persistent").has_value());
    EXPECT_TRUE(log.Contains("another instance is already running"));
    EXPECT_TRUE(InstanceLock::Acquire(folder / "other").has_value());
  }
  // The first lock was released when its holder left the scope above, so the folder can be taken
  // again.
  EXPECT_TRUE(InstanceLock::Acquire(folder / "persistent").has_value());
}

}  // namespace
}  // namespace lorimend
