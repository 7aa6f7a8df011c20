/*
 * Checks whole-file reads and writes in a temporary folder, where new contents go through a
 * neighbour ending in .new, so that a failed write leaves the old file as it was.
 */
#include "engine/io/Files.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace lorimend {
namespace {

using testing::LogCapture;
using testing::TempFolder;

TEST(Files, WritesWholeFilesIntoNewFoldersAndReadsThemBack) {
  TempFolder folder;
  auto file = folder / "deep/er/state.json";
  // The explicit length keeps the zero byte, at which a plain literal would end.
  std::string bytes("a\0b\nc", 5);
  ASSERT_TRUE(Files::WriteAtomically(file, bytes));
  EXPECT_EQ(Files::Read(file), bytes);
  ASSERT_TRUE(Files::WriteAtomically(file, "shorter"));
  EXPECT_EQ(Files::Read(file), "shorter");
  EXPECT_FALSE(std::filesystem::exists(folder / "deep/er/state.json.new"));
}

TEST(Files, AMissingFileIsNoneWithoutAnError) {
  TempFolder folder;
  LogCapture log;
  EXPECT_EQ(Files::Read(folder / "absent"), std::nullopt);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(Files, AFailedWriteLeavesTheOldFileAndSaysSo) {
  TempFolder folder;
  auto file = folder / "kept";
  ASSERT_TRUE(Files::WriteAtomically(file, "old"));
  // A folder with something in it now occupies the temporary name. It can't be opened as a file or
  // removed by a simple delete, so the write fails before the target is touched.
  std::filesystem::create_directory(folder / "kept.new");
  std::filesystem::create_directory(folder / "kept.new" / "blocker");
  LogCapture log;
  EXPECT_FALSE(Files::WriteAtomically(file, "new"));
  EXPECT_EQ(Files::Read(file), "old");
  EXPECT_FALSE(log.Errors().empty());
}

TEST(Files, SetAsideKeepsTheBytesUnderAnotherName) {
  TempFolder folder;
  auto file = folder / "broken.json";
  ASSERT_TRUE(Files::WriteAtomically(file, "{nope"));
  LogCapture log;
  Files::SetAside(file, "not JSON");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(Files::Read(folder / "broken.json.unreadable"), "{nope");
  EXPECT_TRUE(log.Contains("not JSON"));
}

}  // namespace
}  // namespace lorimend
