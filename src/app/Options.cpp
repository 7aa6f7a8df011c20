/*
 * Turns the command line into an Options value or an exit status. CLI11 first fills plain strings;
 * each one that is not empty is then checked where needed and copied to its field, so an option
 * left out keeps the default from Options. Help goes to standard output and errors go to standard
 * error.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>

namespace lorimend {
namespace {

constexpr int LARGEST_SIDE = 8192;

// Takes two whole numbers around the first 'x': "540x960" gives 540 and 960, while "540x", "0x960"
// and "540x960x2" give none.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  auto cross = text.find('x');
  if (cross == std::string::npos) return std::nullopt;
  int width = 0, height = 0;
  auto [widthEnd, widthError] = std::from_chars(text.data(), text.data() + cross, width);
  auto [heightEnd, heightError] = std::from_chars(text.data() + cross + 1, text.data() + text.size(), height);
  // from_chars stops without an error at the first character it cannot use, so the end pointers
  // must be compared too; a number too large for an int comes back as an error.
  bool whole = widthError == std::errc() && heightError == std::errc() && widthEnd == text.data() + cross &&
               heightEnd == text.data() + text.size();
  if (!whole || width <= 0 || height <= 0 || width > LARGEST_SIDE || height > LARGEST_SIDE) return std::nullopt;
  return std::pair{width, height};
}

std::string SceneList(const std::vector<std::string>& scenes) {
  std::string list;
  for (const auto& scene : scenes) list += (list.empty() ? "" : ", ") + scene;
  return list.empty() ? "none" : list;
}

}  // namespace

std::variant<Options, int> ParseOptions(int argc, const char* const* argv, const std::vector<std::string>& scenes) {
  Options options;
  CLI::App app{"Lorimend: an interactive story in video and chat."};
  std::string contentUrl, dataDir, settings, size, scene, frameTimes;
  app.add_option("--content-url", contentUrl, "The content server's base URL (default: the sample story on loopback)")
      ->type_name("URL");
  app.add_option("--data-dir", dataDir, "Keep DIR/persistent and DIR/temp in place of the usual folders")
      ->type_name("DIR");
  app.add_option("--settings", settings, "A JSON merge patch over the shipped settings")->type_name("FILE");
  app.add_option("--size", size, "Window size (default 540x960)")->type_name("WxH");
  app.add_option("--scene", scene, "Open a developer scene in place of the game: " + SceneList(scenes))
      ->type_name("NAME");
  app.add_option("--frame-times", frameTimes,
                 "On quitting, the windowed game writes each frame's start (s), interval and work (ms) to FILE")
      ->type_name("FILE");
  // CallForHelp derives from ParseError, so its handler has to come first; the other way round,
  // --help would be reported as an error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    std::cerr << app.get_name() << ": " << error.what() << "\n";
    return 2;
  }
  if (!contentUrl.empty()) options.contentUrl = contentUrl;
  if (!dataDir.empty()) options.dataDir = dataDir;
  if (!settings.empty()) options.settingsFile = settings;
  if (!frameTimes.empty()) options.frameTimesFile = frameTimes;
  if (!size.empty()) {
    auto parsed = ParseSize(size);
    if (!parsed) {
      std::cerr << "--size: expected WxH with sides from 1 to " << LARGEST_SIDE << ", got '" << size << "'\n";
      return 2;
    }
    std::tie(options.width, options.height) = *parsed;
  }
  if (!scene.empty()) {
    // The name must match a list entry exactly, case included, so a misspelt scene stops the
    // program here instead of reaching the application.
    if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) {
      std::cerr << "--scene: no developer scene is named '" << scene << "' (there are: " << SceneList(scenes) << ")\n";
      return 2;
    }
    options.scene = scene;
  }
  return options;
}

}  // namespace lorimend
