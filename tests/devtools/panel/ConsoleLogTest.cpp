/*
 * Feeds messages into the static console log, directly and through the engine's logger, and checks
 * what it stores, counts and drops. The log is shared by the whole process, so the fixture hooks
 * and clears it before each test. Ids survive that clear, which is why the tests compare ids with
 * each other and not with fixed numbers.
 */
#include "devtools/panel/ConsoleLog.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace lorimend {
namespace {

using Type = ConsoleLog::Type;

std::vector<ConsoleLog::CEntry> All() {
  std::vector<ConsoleLog::CEntry> entries;
  ConsoleLog::CopyNewest([](const ConsoleLog::CEntry&) { return true; }, ConsoleLog::CONSOLE_CAP, entries);
  // CopyNewest hands entries over newest first; the reversed copy lets the tests read them oldest
  // first.
  return {entries.rbegin(), entries.rend()};
}

class ConsoleLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleLog::HookConsoleLog();
    ConsoleLog::Clear();
  }
};

TEST_F(ConsoleLogTest, IdsRunOnAcrossAClear) {
  ConsoleLog::OnLogMessage("one", "", Type::Log);
  int first = All().front().id;
  ConsoleLog::Clear();
  ConsoleLog::OnLogMessage("two", "at Story()", Type::Warning);
  std::vector<ConsoleLog::CEntry> entries = All();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, first + 1);
  EXPECT_EQ(entries[0].stack, "at Story()");
  EXPECT_EQ(entries[0].time.size(), 8u);
  EXPECT_EQ(entries[0].time[2], ':');
}

TEST_F(ConsoleLogTest, TheOldestLeaveAndTheirClassCountsDown) {
  ConsoleLog::OnLogMessage("first", "", Type::Exception);
  // With "first" this makes 501 messages for a log that holds 500, so exactly one is dropped. It
  // was the lone exception, so the error count must return to 0.
  for (int index = 2; index <= 501; ++index) ConsoleLog::OnLogMessage(std::to_string(index), "", Type::Log);
  std::vector<ConsoleLog::CEntry> entries = All();
  ASSERT_EQ(entries.size(), 500u);
  EXPECT_EQ(entries.front().msg, "2");
  EXPECT_EQ(entries.back().msg, "501");
  ConsoleLog::Counts counts = ConsoleLog::Counters();
  EXPECT_EQ(counts.err, 0);
  EXPECT_EQ(counts.log, 500);
}

TEST_F(ConsoleLogTest, EngineLinesFromManyThreadsAreEachCapturedOnce) {
  constexpr int THREADS = 4, LINES = 50;
  ConsoleLog::ClearDirty();
  {
    // The threads join when this inner block ends, so every line has been logged before the
    // entries are read. The 200 lines stay under the cap of 500.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < THREADS; ++thread) {
      threads.emplace_back([thread] {
        for (int line = 0; line < LINES; ++line) Log::Warning("[Worker] {} {}", thread, line);
      });
    }
  }
  std::set<int> ids;
  int warnings = 0;
  for (const ConsoleLog::CEntry& entry : All()) {
    if (!entry.msg.starts_with("[Worker]")) continue;
    ids.insert(entry.id);
    warnings += entry.type == Type::Warning ? 1 : 0;
  }
  EXPECT_EQ(ids.size(), static_cast<size_t>(THREADS * LINES));
  EXPECT_EQ(warnings, THREADS * LINES);
  EXPECT_TRUE(ConsoleLog::Dirty());
}

TEST_F(ConsoleLogTest, HookingAgainSubscribesOnceAndKeepsTheMessageAsWritten) {
  // The fixture has already hooked the log once, so these make three calls; a repeated
  // subscription would store the error more than once.
  ConsoleLog::HookConsoleLog();
  ConsoleLog::HookConsoleLog();
  Log::Error("[Test] once\nand a second line");
  std::vector<ConsoleLog::CEntry> entries = All();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(ConsoleLog::IsErr(entries[0].type));
  EXPECT_EQ(entries[0].msg, "[Test] once\nand a second line");
}

}  // namespace
}  // namespace lorimend
