#pragma once
// The playtest driver's line protocol: a command a line in, one line of JSON out for each, {"ok":true,...} or
// {"ok":false,"error":"..."}. Coordinates are window pixels from the top left.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lorimend::playtest {

struct Step {
  double seconds;
};
struct Screen {};
struct Tap {
  float x, y;
};
struct Press {
  float x, y;
};
struct Move {
  float x, y;
};
struct Release {};
struct Type {
  std::string text;
};
struct Shot {
  std::string file;
};
struct Pause {};
struct Resume {};
struct Network {
  bool on;
};
struct Skip {
  double seconds;
};
struct Quit {};

using Command = std::variant<Step, Screen, Tap, Press, Move, Release, Type, Shot, Pause, Resume, Network, Skip, Quit>;

// The command on a line, or the reason it is not one. Blank lines are not commands: none, without a reason.
struct Parsed {
  std::optional<Command> command;
  std::string error;
};
Parsed ParseLine(std::string_view line);

// What `screen` lists: each label and button a player could see, in drawing order.
struct ScreenItem {
  std::string path;
  std::string text;
  float x, y, width, height;
  bool tappable;
};

std::string Ok();
std::string Ok(const std::vector<ScreenItem>& items);
std::string Failure(std::string_view error);

}  // namespace lorimend::playtest
