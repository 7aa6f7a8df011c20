#pragma once
// The game with no window on a stepped clock, driven by commands: the playtest protocol's lines, or the same
// operations called directly by journey tests. Input takes the finger's path, and each input command runs one frame
// so that its effect can be seen at once.

#include "app/Application.h"
#include "app/PlaytestProtocol.h"
#include "engine/core/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class PlaytestDriver {
 public:
  static constexpr float FRAME_SECONDS = 1.f / 60.f;

  explicit PlaytestDriver(Application& application);

  // The answer to one line, or none for a blank one.
  std::optional<std::string> Execute(std::string_view line);
  bool QuitRequested() const { return _quit; }

  void Step(double seconds);
  std::vector<playtest::ScreenItem> Screen() const;
  void Tap(Vec2 windowPixels);
  void Press(Vec2 windowPixels);
  void Move(Vec2 windowPixels);
  void Release();
  void Type(std::string_view text);
  bool Shot(const std::string& file);
  void Pause();
  void Resume();
  void SetNetwork(bool on);
  void Skip(double seconds);

 private:
  std::string Run(const playtest::Command& command);
  void Frame();

  Application& _application;
  bool _quit = false;
};

}  // namespace lorimend
