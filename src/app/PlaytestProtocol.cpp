/*
 * Translates between lines of text and the protocol's types without touching the game. ParseLine
 * trims a line, splits it into words and picks a parser by the first one. Three templates serve
 * the commands that share a shape, while type, shot and network are read in place. Ok and Failure
 * build the JSON answers.
 */
#include "app/PlaytestProtocol.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace lorimend::playtest {
namespace {

// The longest a single step may run, so that a typo cannot stall a session for hours.
constexpr double LONGEST_STEP_SECONDS = 3600;

std::string_view TrimmedStart(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The end also loses a carriage return, so lines that end in CR LF parse like the others.
std::string_view Trimmed(std::string_view text) {
  text = TrimmedStart(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The words are views into the given text and last only as long as it does; commands that keep
// text copy it into a string.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  // Blanks are dropped before each word, so runs of them make no empty words: "tap  10   20" gives
  // three.
  while (!(text = TrimmedStart(text)).empty()) {
    auto end = text.find_first_of(" \t");
    words.push_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end);
  }
  return words;
}

std::optional<double> Number(std::string_view word) {
  double value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be used up, which refuses "12px". from_chars also reads "inf" and "nan",
  // hence the test for a finite value.
  if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Like the two templates below, this reads words[0] for its messages, so the list must hold at
// least the command's name.
template <typename Point>
Parsed PointCommand(const std::vector<std::string_view>& words) {
  if (words.size() != 3) return {std::nullopt, std::string(words[0]) + " takes X Y"};
  auto x = Number(words[1]), y = Number(words[2]);
  if (!x || !y) return {std::nullopt, std::string(words[0]) + ": X and Y must be numbers"};
  return {Point{static_cast<float>(*x), static_cast<float>(*y)}, {}};
}

template <typename Timed>
Parsed SecondsCommand(const std::vector<std::string_view>& words) {
  if (words.size() != 2) return {std::nullopt, std::string(words[0]) + " takes SECONDS"};
  auto seconds = Number(words[1]);
  if (!seconds || *seconds < 0 || *seconds > LONGEST_STEP_SECONDS) {
    return {std::nullopt, std::string(words[0]) + ": SECONDS must be a number from 0 to 3600"};
  }
  return {Timed{*seconds}, {}};
}

template <typename Bare>
Parsed BareCommand(const std::vector<std::string_view>& words) {
  if (words.size() != 1) return {std::nullopt, std::string(words[0]) + " takes no arguments"};
  return {Bare{}, {}};
}

}  // namespace

Parsed ParseLine(std::string_view line) {
  line = Trimmed(line);
  auto words = Words(line);
  if (words.empty()) return {};
  std::string_view name = words[0];
  if (name == "step") return SecondsCommand<Step>(words);
  if (name == "skip") return SecondsCommand<Skip>(words);
  if (name == "tap") return PointCommand<Tap>(words);
  if (name == "press") return PointCommand<Press>(words);
  if (name == "move") return PointCommand<Move>(words);
  if (name == "screen") return BareCommand<Screen>(words);
  if (name == "release") return BareCommand<Release>(words);
  if (name == "pause") return BareCommand<Pause>(words);
  if (name == "resume") return BareCommand<Resume>(words);
  if (name == "quit") return BareCommand<Quit>(words);
  if (name == "type") {
    // The text is everything after the first space, spaces included.
    auto rest = line.substr(name.size());
    // A bare "type" has nothing to remove and gives an empty text. With two spaces, "type  hi"
    // keeps the second and gives " hi"; blanks at the end are already gone with the trimming of
    // the line.
    if (!rest.empty()) rest.remove_prefix(1);
    return {Type{std::string(rest)}, {}};
  }
  if (name == "shot") {
    // Takes the rest of the line, not the second word, so a file name may contain spaces.
    auto file = Trimmed(line.substr(name.size()));
    if (file.empty()) return {std::nullopt, "shot takes FILE"};
    return {Shot{std::string(file)}, {}};
  }
  if (name == "network") {
    if (words.size() == 2 && (words[1] == "on" || words[1] == "off")) return {Network{words[1] == "on"}, {}};
    return {std::nullopt, "network takes on or off"};
  }
  return {std::nullopt, "unknown command '" + std::string(name) + "'"};
}

std::string Ok() { return R"({"ok":true})"; }

std::string Ok(const std::vector<ScreenItem>& items) {
  // The ordered kind keeps keys as they are inserted; plain json would sort them by name.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& item : items) {
    list.push_back(
        {{"path", item.path},
         {"text", item.text},
         {"rect", {std::lround(item.x), std::lround(item.y), std::lround(item.width), std::lround(item.height)}},
         {"tappable", item.tappable}});
  }
  nlohmann::ordered_json answer = {{"ok", true}, {"items", std::move(list)}};
  // An indent of -1 keeps the answer on one line, as the protocol needs. Invalid UTF-8 in a text
  // is replaced; the default handler would throw.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Failure(std::string_view error) {
  nlohmann::ordered_json answer = {{"ok", false}, {"error", error}};
  // The error can quote the line it answers, bytes and all, so it needs the same replacement.
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace lorimend::playtest
