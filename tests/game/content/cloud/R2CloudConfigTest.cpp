/*
 * Checks how R2CloudConfig turns chapter ids, story names and environment settings into content
 * addresses. The first test covers the static conversions between ids, text and folder names; the
 * others fill a config by field or from JSON and compare complete URLs, so a change in slash
 * trimming, escaping or folder order fails as an exact text difference. Addresses are worked out
 * from the fields at the time of the call, which is why a test can change a field midway and
 * expect different URLs from the same object.
 */
#include "engine/core/Json.h"
#include "game/content/cloud/R2CloudConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lorimend {
namespace {

TEST(R2CloudConfig, ChapterIdsAsTextFolderNamesAndBack) {
  struct Case {
    float id;
    std::string text;
    std::string folder;
  };
  for (const auto& [id, text, folder] : {
           // The folder name pads the whole part to three digits and leaves longer numbers alone,
           // so 12 gives 012 and 1234 stays. Text rounds to four decimals, 3.14159 to 3.1416. An
           // id very near a whole number gets the whole folder (1.0004 gives chapter_001), and a
           // negative one falls to chapter_000.
           Case{1, "1", "chapter_001"},
           {1.5f, "1.5", "chapter_001.5"},
           {2.25f, "2.25", "chapter_002.25"},
           {12, "12", "chapter_012"},
           {1234, "1234", "chapter_1234"},
           {1.0004f, "1.0004", "chapter_001"},
           {3.14159f, "3.1416", "chapter_003.1416"},
           {-3, "-3", "chapter_000"},
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(R2CloudConfig::ChapterIdString(id), text);
    EXPECT_EQ(R2CloudConfig::ChapterFolderName(id), folder);
  }
  struct Parse {
    std::string text;
    float id;
  };
  // The whole text must be a finite number that fits a float, apart from surrounding spaces and a
  // sign. Anything else yields 0 rather than an error, so "1.5x" is not read as 1.5.
  for (const auto& [text, id] : {Parse{" 1.5 ", 1.5f},
                                 {"+2", 2},
                                 {"-0.5", -0.5f},
                                 {"1e1", 10},
                                 {"", 0},
                                 {"chapter", 0},
                                 {"1.5x", 0},
                                 {"inf", 0},
                                 {"1e99", 0}}) {
    EXPECT_EQ(R2CloudConfig::ParseChapterId(text), id) << text;
  }
}

TEST(R2CloudConfig, BuildsTheContentTreeOfTheActiveEnvironment) {
  R2CloudConfig config;
  // The surplus slashes here, around the folder and around the names below must disappear, or the
  // URLs would hold empty path segments.
  config.devBaseUrl = "https://cdn.test/lorimend//";
  config.prodBaseUrl = "https://live.test/lorimend";
  config.devEnvFolder = "/development/";
  EXPECT_EQ(config.BaseUrl(), "https://cdn.test/lorimend");
  EXPECT_EQ(config.EnvironmentLabel(), "Development");
  EXPECT_EQ(config.GetContentManifestUrl("/Wexborne/", "1.0"),
            "https://cdn.test/lorimend/stories/Wexborne/content/1.0/development/pathrouter_internal.json");
  EXPECT_EQ(config.GetChapterZipUrl("wexborne", "1.0", 1.5f),
            "https://cdn.test/lorimend/stories/wexborne/content/1.0/development/chapter_001.5/chapter_001.5.zip");
  EXPECT_EQ(config.GetChapterInfoUrl("wexborne", "2", 3),
            "https://cdn.test/lorimend/stories/wexborne/content/2/development/chapter_003/chapter_003_info.json");
  EXPECT_EQ(config.GetCommonBundleUrl(), "https://cdn.test/lorimend/common.json");
  EXPECT_EQ(config.GetThemeBundleUrl("/noir/"), "https://cdn.test/lorimend/themes/noir/theme.zip");
  EXPECT_EQ(config.GetUIBundleUrl("wexborne"),
            "https://cdn.test/lorimend/stories/wexborne/ui/development/ui_bundle.zip");
  // Single media files sit in the legacy tree, in folders named after the chapter id itself.
  EXPECT_EQ(config.GetVideoUrl("wexborne", 1.5f, "intro clip #1.mp4"),
            "https://cdn.test/lorimend/legacy/development/wexborne/Chapter1.5/Videos/intro%20clip%20%231.mp4");
  // File names are escaped byte by byte: é is two UTF-8 bytes, hence %C3%A9. The slash becomes
  // %2F, so it cannot open another folder.
  EXPECT_EQ(config.GetAudioUrl(2, "théme+a/b.ogg"),
            "https://cdn.test/lorimend/legacy/development/Chapter2/Audio/th%C3%A9me%2Ba%2Fb.ogg");
  EXPECT_EQ(config.GetChapterJsonUrl("wexborne", 2),
            "https://cdn.test/lorimend/legacy/development/wexborne/Chapter2/Chapter_2.json");

  config.mode = R2CloudConfig::Mode::Prod;
  EXPECT_EQ(config.EnvironmentBaseUrl(), "https://live.test/lorimend/legacy/production");
  EXPECT_EQ(config.EnvironmentLabel(), "Production");
  config.prodBaseUrl.clear();
  EXPECT_EQ(config.GetCommonBundleUrl(), "/common.json");
}

TEST(R2CloudConfig, RefusesToBuildContentUrlsWithoutStoryOrVersion) {
  R2CloudConfig config;
  // Returns the exception's text, or "no error" when the builder succeeds, so that a missing throw
  // shows up as a plain text mismatch.
  auto message = [](auto build) {
    try {
      build();
    } catch (const std::invalid_argument& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  // With both arguments empty the complaint names the version, so the version is checked before
  // the story.
  EXPECT_EQ(message([&] { config.GetContentRootUrl("", ""); }).substr(0, 30), "contentVersion must be non-emp");
  EXPECT_EQ(message([&] { config.GetChapterZipUrl("", "1.0", 1); }).substr(0, 30), "storyId must be non-empty for ");
  EXPECT_EQ(message([&] { config.GetThemeFolderUrl("  "); }), "themeId is required");
  EXPECT_EQ(config.GetStoryBaseUrl(""), config.EnvironmentBaseUrl());
}

TEST(R2CloudConfig, LoadsFromTheAuthorsSettings) {
  R2CloudConfig config;
  std::string error;
  // Keys absent from the JSON keep their defaults, as devEnvFolder does below.
  ASSERT_TRUE(ReadJson(R"({"mode":1,"prodBaseUrl":"https://live.test/lorimend/","prodEnvFolder":"prod",)"
                       R"("contentVersion":"2.1","verboseLogging":false})",
                       config, &error))
      << error;
  EXPECT_EQ(config.mode, R2CloudConfig::Mode::Prod);
  EXPECT_EQ(config.devEnvFolder, "development");
  EXPECT_EQ(config.GetContentRootUrl("wexborne", config.contentVersion),
            "https://live.test/lorimend/stories/wexborne/content/2.1/prod");
}

}  // namespace
}  // namespace lorimend
