#pragma once
// What both programs, the game and the playtest driver, are told on their command line.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lorimend {

struct Options {
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  // The content server's base URL; without it the sample story is served on loopback.
  std::optional<std::string> contentUrl;
  // DIR/persistent and DIR/temp in place of the usual folders.
  std::optional<std::filesystem::path> dataDir;
  // A JSON merge patch over the shipped settings.
  std::optional<std::filesystem::path> settingsFile;
  int width = DEFAULT_WIDTH;
  int height = DEFAULT_HEIGHT;
  // A developer scene in place of the game.
  std::optional<std::string> scene;
  // Where the windowed game writes the time of every frame when it quits, for profiling.
  std::optional<std::filesystem::path> frameTimesFile;
};

// The options, or the exit status when the program should stop at once: 0 after --help, 2 after a bad option.
std::variant<Options, int> ParseOptions(int argc, const char* const* argv, const std::vector<std::string>& scenes);

}  // namespace lorimend
