/*
 * Builds small folder trees in a temporary place and checks which chapter folder the search picks,
 * or that it reports none.
 */
#include "devtools/preview/PreviewChapterSource.h"

#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

TEST(PreviewChapterSource, TheSampleChapterIsTheFirstStorysFirstChapterByName) {
  struct Case {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::optional<std::string> expected;
  };
  // In the first tree, alpha sorts before zeta, and the two files that sort ahead of the folders
  // are passed over. In the second, alpha comes first but has no chapter, so the result is empty
  // even though beta has one.
  for (const auto& [folders, files, expected] : std::vector<Case>{
           {{"zeta/chapter_001", "alpha/chapter_002", "alpha/chapter_001"},
            {"aaa.json", "alpha/0-notes.txt"},
            "alpha/chapter_001"},
           {{"alpha", "beta/chapter_001"}, {}, std::nullopt},
           {{}, {}, std::nullopt},
       }) {
    testing::TempFolder tree;
    fs::path authoring = tree.Path() / PreviewChapterSource::AUTHORING_FOLDER;
    fs::create_directories(authoring);
    for (const std::string& folder : folders) fs::create_directories(authoring / folder);
    for (const std::string& file : files) testing::WriteFile(authoring / file, "{}");
    std::optional<fs::path> found = PreviewChapterSource::FirstSampleChapter(tree.Path());
    std::optional<fs::path> wanted = expected ? std::optional(authoring / *expected) : std::nullopt;
    EXPECT_EQ(found, wanted) << (folders.empty() ? "empty" : folders.front());
  }
  // A root that does not exist gives an empty result, just as an empty tree does.
  EXPECT_EQ(PreviewChapterSource::FirstSampleChapter("/nonexistent/lorimend"), std::nullopt);
}

}  // namespace
}  // namespace lorimend
