/*
 * Makes up random input for a game driver, as text lines it can run in order. Each call to
 * NextMove rolls a weighted kind of move, writes its lines and ends with a short step; the same
 * seed and the same screens give the same lines within one standard library. The random engine,
 * the tally of game seconds and the network flag carry over between calls, and Restore undoes a
 * network cut that is still in force.
 */
#include "soak/Monkey.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace lorimend::testing {
namespace {

// The driver's window when no size is given.
constexpr float WINDOW_WIDTH = 540;
constexpr float WINDOW_HEIGHT = 960;
// Each input line runs one frame.
constexpr double INPUT_FRAME_SECONDS = 1.0 / 60.0;

enum class MoveKind { TapItem, TapAnywhere, Drag, Hold, Look, Background, Network };

// How often each move is made, out of their sum: mostly what a player's finger would reach.
struct WeightedMove {
  MoveKind move;
  int weight;
};
// The weights add up to 100, so each reads as a percentage, but NextMove sums them itself and they
// may change freely.
constexpr std::array MOVES{
    WeightedMove{MoveKind::TapItem, 50}, WeightedMove{MoveKind::TapAnywhere, 12}, WeightedMove{MoveKind::Drag, 10},
    WeightedMove{MoveKind::Hold, 3},     WeightedMove{MoveKind::Look, 16},        WeightedMove{MoveKind::Background, 5},
    WeightedMove{MoveKind::Network, 4},
};

constexpr int DRAG_MOVES = 6;
constexpr double AFTER_MOVE_MIN_SECONDS = 0.1, AFTER_MOVE_MAX_SECONDS = 0.6;
constexpr double LOOK_MIN_SECONDS = 0.2, LOOK_MAX_SECONDS = 4;
constexpr double HOLD_MIN_SECONDS = 0.5, HOLD_MAX_SECONDS = 3;
constexpr double AWAY_MIN_SECONDS = 0.5, AWAY_MAX_SECONDS = 20;
// One absence in this many is a long one, the device's clock moving on by minutes or days.
constexpr uint64_t LONG_ABSENCE_ODDS = 3;
constexpr double LONG_ABSENCE_MIN_SECONDS = 60, LONG_ABSENCE_MAX_SECONDS = 200'000;
constexpr double MAX_SKIP_SECONDS = 3600;

}  // namespace

Monkey::Monkey(uint64_t seed, std::vector<std::string> favoured) : _random(seed), _favoured(std::move(favoured)) {}

// The bound must be above zero: both ends of the distribution are included, and 0 - 1 would wrap
// to the largest 64-bit value.
uint64_t Monkey::Below(uint64_t bound) { return std::uniform_int_distribution<uint64_t>(0, bound - 1)(_random); }

double Monkey::Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

// Counts the time as well as writing the line, so each returned line should be used exactly once.
// The line is rounded to milliseconds, the tally is not.
std::string Monkey::Step(double seconds) {
  _gameSeconds += seconds;
  return fmt::format("step {:.3f}", seconds);
}

std::string Monkey::At(const char* command, float x, float y) const {
  return fmt::format("{} {:.1f} {:.1f}", command, x, y);
}

// The list must not be empty, and the result refers into it, so it has to outlive the result. Half
// the picks come from favoured items alone, the rest from all: with 2 favoured among 10, each
// favoured one has a chance of 0.25 + 0.05 = 0.3, each other one 0.05.
const playtest::ScreenItem& Monkey::PickItem(const std::vector<playtest::ScreenItem>& tappable) {
  std::vector<const playtest::ScreenItem*> favoured;
  for (const playtest::ScreenItem& item : tappable) {
    if (std::ranges::any_of(_favoured,
                            [&item](const std::string& part) { return item.path.find(part) != std::string::npos; }))
      favoured.push_back(&item);
  }
  if (!favoured.empty() && Below(2) == 0) return *favoured[Below(favoured.size())];
  return tappable[Below(tappable.size())];
}

std::vector<std::string> Monkey::NextMove(const std::vector<playtest::ScreenItem>& screen) {
  int total = 0;
  for (const WeightedMove& each : MOVES) total += each.weight;
  auto roll = static_cast<int>(Below(static_cast<uint64_t>(total)));
  MoveKind move = MOVES.back().move;
  // Walks the weights, taking each off the roll until it fits: a roll of 65 becomes 15 after
  // TapItem and 3 after TapAnywhere, which is below 10, so it is a Drag.
  for (const WeightedMove& each : MOVES) {
    if (roll < each.weight) {
      move = each.move;
      break;
    }
    roll -= each.weight;
  }

  std::vector<playtest::ScreenItem> tappable;
  std::ranges::copy_if(screen, std::back_inserter(tappable), [](const auto& item) { return item.tappable; });
  // PickItem can't draw from an empty list, so the tap lands at a random point instead.
  if (move == MoveKind::TapItem && tappable.empty()) move = MoveKind::TapAnywhere;

  auto anywhere = [this] {
    return std::array{static_cast<float>(Uniform(0, WINDOW_WIDTH)), static_cast<float>(Uniform(0, WINDOW_HEIGHT))};
  };
  std::vector<std::string> lines;
  switch (move) {
    case MoveKind::TapItem: {
      const playtest::ScreenItem& item = PickItem(tappable);
      lines.push_back(At("tap", item.x + item.width / 2, item.y + item.height / 2));
      _gameSeconds += INPUT_FRAME_SECONDS;
      break;
    }
    case MoveKind::TapAnywhere: {
      auto [x, y] = anywhere();
      lines.push_back(At("tap", x, y));
      _gameSeconds += INPUT_FRAME_SECONDS;
      break;
    }
    case MoveKind::Drag: {
      auto [fromX, fromY] = anywhere();
      auto [toX, toY] = anywhere();
      lines.push_back(At("press", fromX, fromY));
      // Starts at 1 because the press already stands at the first point; the sixth move reaches
      // the target. From 0 to 60 the moves go to 10, 20 and so on up to 60.
      for (int step = 1; step <= DRAG_MOVES; ++step) {
        const float along = static_cast<float>(step) / DRAG_MOVES;
        lines.push_back(At("move", fromX + (toX - fromX) * along, fromY + (toY - fromY) * along));
      }
      lines.emplace_back("release");
      // The two extra frames are the press and the release.
      _gameSeconds += (DRAG_MOVES + 2) * INPUT_FRAME_SECONDS;
      break;
    }
    case MoveKind::Hold: {
      auto [x, y] = anywhere();
      lines.push_back(At("press", x, y));
      lines.push_back(Step(Uniform(HOLD_MIN_SECONDS, HOLD_MAX_SECONDS)));
      lines.emplace_back("release");
      // Step has already counted the time held, so only the press and release are added.
      _gameSeconds += 2 * INPUT_FRAME_SECONDS;
      break;
    }
    case MoveKind::Look:
      lines.push_back(Step(Uniform(LOOK_MIN_SECONDS, LOOK_MAX_SECONDS)));
      break;
    case MoveKind::Background:
      lines.emplace_back("pause");
      lines.push_back(Step(Uniform(AWAY_MIN_SECONDS, AWAY_MAX_SECONDS)));
      if (Below(LONG_ABSENCE_ODDS) == 0) {
        // The driver moves the clock on by at most an hour a line.
        for (double away = Uniform(LONG_ABSENCE_MIN_SECONDS, LONG_ABSENCE_MAX_SECONDS); away > 0;
             away -= MAX_SKIP_SECONDS)
          lines.push_back(fmt::format("skip {:.0f}", std::min(away, MAX_SKIP_SECONDS)));
      }
      lines.emplace_back("resume");
      break;
    case MoveKind::Network:
      // Flipped before the line is written, so the line names the new state.
      _networkOff = !_networkOff;
      lines.emplace_back(_networkOff ? "network off" : "network on");
      break;
  }
  lines.push_back(Step(Uniform(AFTER_MOVE_MIN_SECONDS, AFTER_MOVE_MAX_SECONDS)));
  return lines;
}

std::vector<std::string> Monkey::Restore() {
  // Clears the flag along with sending the line, so a second call returns nothing.
  if (!_networkOff) return {};
  _networkOff = false;
  return {"network on"};
}

}  // namespace lorimend::testing
