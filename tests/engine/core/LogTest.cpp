/*
 * Checks how line breaks in an entry reach a listener: the capture sees each one as a written-out
 * \n, with \r\n counting as one, while an AsWritten sink gets the raw text.
 */
#include "engine/core/Log.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

TEST(Log, AnEntryStaysOnOneLine) {
  testing::LogCapture log;
  Log::Error("[Loader] bad chapter:\r\n{}", "line two\nline three");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "[Loader] bad chapter:\\nline two\\nline three");
  EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(Log, ASinkAskingForTheWrittenTextKeepsItsLineBreaks) {
  std::vector<std::string> seen;
  int sink =
      Log::AddSink([&seen](LogLevel, std::string_view line) { seen.emplace_back(line); }, Log::SinkText::AsWritten);
  Log::Warning("first\r\nsecond");
  // The sink refers to seen, so it's removed before that goes away.
  Log::RemoveSink(sink);
  EXPECT_EQ(seen, std::vector<std::string>{"first\r\nsecond"});
}

}  // namespace
}  // namespace lorimend
