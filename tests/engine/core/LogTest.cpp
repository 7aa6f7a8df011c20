#include "engine/core/Log.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

TEST(Log, AnEntryStaysOnOneLine) {
  testing::LogCapture log;
  Log::Error("[Loader] bad chapter:\r\n{}", "line two\nline three");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0], "[Loader] bad chapter:\\nline two\\nline three");
  EXPECT_EQ(log.Errors().size(), 1u);
}

}  // namespace
}  // namespace lorimend
