/*
 * Passes command lines to ParseOptions and checks which side of the returned variant comes back:
 * filled Options for a valid line, or an exit status for help and refused values. Both tests go
 * through Parse, which supplies the program name and the two scene names that count as known.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace lorimend {
namespace {

std::variant<Options, int> Parse(std::vector<const char*> arguments) {
  // The array has the layout of argv, so a program name takes index 0 and the test's own arguments
  // start at 1.
  arguments.insert(arguments.begin(), "lorimend");
  return ParseOptions(static_cast<int>(arguments.size()), arguments.data(), {"preview", "harness"});
}

TEST(Options, ReadsEveryOption) {
  auto parsed = Parse({"--content-url", "https://cdn.example/story", "--data-dir", "/tmp/d", "--settings", "p.json",
                       "--size", "1080x1920", "--scene", "preview", "--frame-times", "frames.txt"});
  const auto& options = std::get<Options>(parsed);
  EXPECT_EQ(options.contentUrl, "https://cdn.example/story");
  EXPECT_EQ(options.dataDir, "/tmp/d");
  EXPECT_EQ(options.settingsFile, "p.json");
  EXPECT_EQ(options.width, 1080);
  EXPECT_EQ(options.height, 1920);
  EXPECT_EQ(options.scene, "preview");
  EXPECT_EQ(options.frameTimesFile, "frames.txt");

  // With no arguments the size comes from the default constants and the content URL stays an empty
  // optional.
  Options defaults = std::get<Options>(Parse({}));
  EXPECT_EQ(defaults.width, Options::DEFAULT_WIDTH);
  EXPECT_EQ(defaults.height, Options::DEFAULT_HEIGHT);
  EXPECT_FALSE(defaults.contentUrl.has_value());
}

TEST(Options, StopsWithAStatusOnHelpAndOnBadValues) {
  struct Case {
    std::vector<const char*> arguments;
    int status;
  };
  // Help ends with 0, refused input with 2. The sizes fail in turn for a missing height, a zero
  // width, a third part and a width of 99999.
  for (const auto& [arguments, status] : {Case{{"--help"}, 0},
                                          {{"--size", "540"}, 2},
                                          {{"--size", "0x960"}, 2},
                                          {{"--size", "540x960x2"}, 2},
                                          {{"--size", "99999x960"}, 2},
                                          {{"--scene", "nowhere"}, 2},
                                          {{"--unknown"}, 2},
                                          {{"--data-dir"}, 2}}) {
    auto parsed = Parse(arguments);
    ASSERT_TRUE(std::holds_alternative<int>(parsed)) << arguments.back();
    EXPECT_EQ(std::get<int>(parsed), status) << arguments.back();
  }
}

}  // namespace
}  // namespace lorimend
