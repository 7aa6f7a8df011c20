/*
 * Covers the two uses of a story id: as a key, trimmed and compared without regard to case, and as
 * a folder name that must stay inside its parent.
 */
#include "game/content/StoryIdKey.h"

#include "engine/io/Folders.h"

#include <gtest/gtest.h>

#include <set>

namespace lorimend {
namespace {

TEST(StoryIdKey, TrimsAndComparesIgnoringCase) {
  EXPECT_EQ(TrimStoryId("  Wexborne\t"), "Wexborne");
  EXPECT_TRUE(SameStoryId("wexBORNE", "Wexborne"));
  EXPECT_FALSE(SameStoryId("Wexborne", "Wexborne2"));
  // By plain byte order "BETA" would come first, since capitals sort before small letters.
  EXPECT_TRUE(StoryIdLess{}("alpha", "BETA"));
}

TEST(StoryFolderName, KeepsOrdinaryIdsAndConfinesTheRest) {
  // Three dots are an ordinary name; only the one-dot and two-dot names have a meaning as paths.
  for (const char* ordinary : {"ProjectOVRIN", "my-story_2", "Story 1.5", "..."})
    EXPECT_EQ(StoryFolderName(ordinary), ordinary);
  EXPECT_EQ(StoryFolderName(""), "");

  std::set<std::string> names;
  for (const char* hostile : {"..", ".", "../../etc", "a/b", "a\\b", "a_b\n", "/abs", "C:x", "ü"}) {
    std::string name = StoryFolderName(hostile);
    SCOPED_TRACE(hostile);
    EXPECT_NE(name, hostile);
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(name.find(".."), std::string::npos);
    EXPECT_EQ(Folders::SafeJoin("/cache", name), std::filesystem::path("/cache") / name);
    EXPECT_EQ(StoryFolderName(hostile), name) << "stable";
    names.insert(name);
  }
  // Nine ids must give nine names. Merely replacing each separator with an underscore would map
  // "a/b" and "a\b" to the same folder.
  EXPECT_EQ(names.size(), 9u) << "different ids keep different folders";
  EXPECT_NE(StoryFolderName("a/b"), StoryFolderName("a\\b"));
}

}  // namespace
}  // namespace lorimend
