/*
 * Checks where the program's folders come from and how names are joined to them. Folders given in
 * the options win over the environment, and the XDG variables win over HOME. The first test builds
 * up its environment step by step, so the order of its blocks matters.
 */
#include "engine/io/Folders.h"
#include "testing/LogCapture.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace lorimend {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempFolder;

TEST(Folders, FollowXdgUnlessADataFolderIsGiven) {
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  ::setenv("XDG_CACHE_HOME", "/xdg/cache", 1);
  ::setenv("LORIMEND_ASSETS", "/shipped/assets", 1);
  Folders xdg = Folders::Resolve({});
  EXPECT_EQ(xdg.Persistent(), fs::path("/xdg/data/lorimend"));
  EXPECT_EQ(xdg.Temp(), fs::path("/xdg/cache/lorimend"));
  EXPECT_EQ(xdg.Assets(), fs::path("/shipped/assets"));

  ::setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
  ::unsetenv("XDG_CACHE_HOME");
  ::setenv("HOME", "/home/player", 1);
  // XDG asks for absolute paths, so the relative value counts as unset and both folders fall back
  // to HOME.
  Folders home = Folders::Resolve({});
  EXPECT_EQ(home.Persistent(), fs::path("/home/player/.local/share/lorimend"));
  EXPECT_EQ(home.Temp(), fs::path("/home/player/.cache/lorimend"));

  Folders given = Folders::Resolve({.dataDir = "/runs/one", .assetsDir = "/other/assets"});
  EXPECT_EQ(given.Persistent(), fs::path("/runs/one/persistent"));
  EXPECT_EQ(given.Temp(), fs::path("/runs/one/temp"));
  EXPECT_EQ(given.Assets(), fs::path("/other/assets"));

  // With only dataDir given, the assets still come from the variable set at the top.
  Folders::Install(Folders::Resolve({.dataDir = "/runs/two"}));
  EXPECT_EQ(Folders::Get().Temp(), fs::path("/runs/two/temp"));
  EXPECT_EQ(Folders::Get().Assets(), fs::path("/shipped/assets"));
}

TEST(Folders, SafeJoinKeepsEveryNameInsideItsFolder) {
  const fs::path base = "/cache/r2cache";
  struct Case {
    std::string name;
    std::optional<fs::path> joined;
  };
  // Empty parts and single dots drop out, so ./a//b/ becomes a/b. A part that is exactly two dots
  // refuses the name, even in a/.. which wouldn't leave the folder, while ..data is an ordinary
  // name. Backslash paths and drive letters are refused although POSIX allows those characters.
  for (const auto& [name, joined] : {
           Case{"Chapter1_abc/Videos/intro.mp4", base / "Chapter1_abc/Videos/intro.mp4"},
           {"./a//b/", base / "a/b"},
           {"..data", base / "..data"},
           {"", std::nullopt},
           {".", std::nullopt},
           {"/etc/passwd", std::nullopt},
           {"../escape", std::nullopt},
           {"a/../../escape", std::nullopt},
           {"a/..", std::nullopt},
           {"a\\..\\escape", std::nullopt},
           {"C:/windows", std::nullopt},
           {"c:escape", std::nullopt},
           {std::string("a\0b", 3), std::nullopt},
       }) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Folders::SafeJoin(base, name), joined);
  }
}

TEST(Folders, MakesAndDeletesFoldersAndLogsWhatFails) {
  TempFolder folder;
  LogCapture log;
  EXPECT_TRUE(Folders::EnsureDirectory(folder / "a/b/c"));
  EXPECT_TRUE(fs::is_directory(folder / "a/b/c"));
  testing::WriteFile(folder / "a/b/c/file", "x");
  testing::WriteFile(folder / "plain", "x");
  // A plain file can't be the parent of a folder, which forces the failure.
  EXPECT_FALSE(Folders::EnsureDirectory(folder / "plain" / "under"));
  EXPECT_TRUE(log.Contains("cannot create folder"));
  EXPECT_TRUE(Folders::RemoveAll(folder / "a"));
  EXPECT_FALSE(fs::exists(folder / "a"));
  // Removing something that doesn't exist counts as success.
  EXPECT_TRUE(Folders::RemoveAll(folder / "never-made"));
}

}  // namespace
}  // namespace lorimend
