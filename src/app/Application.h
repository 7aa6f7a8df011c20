#pragma once
// Brings the program up and runs it: folders, the single-instance lock, settings, the content server, the window
// and its renderer, the start-up hooks and the first scene, then the frame loop, on real time in the windowed game
// or stepped by hand in the playtest driver. Closing the window, SIGINT and SIGTERM are a clean quit.

#include "app/LoopbackServer.h"
#include "app/Options.h"
#include "engine/io/InstanceLock.h"
#include "engine/io/Preferences.h"

#include <memory>
#include <optional>

namespace lorimend {

class Renderer;
class SteppedClock;
class Window;

class Application {
 public:
  enum class Clocking { Real, Stepped };

  Application(Options options, Clocking clocking);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Everything up to and including the first scene. On failure, the exit status the program should end with.
  std::optional<int> Start();
  // The windowed loop, until a quit is asked for; the exit status.
  int Run();
  // Stepped: runs one frame of the given length, without drawing it.
  void StepFrame(float seconds);
  // Ends the scenes, the services and the window, once.
  void Shutdown();

  bool QuitRequested() const;
  Window& GetWindow() { return *_window; }
  Renderer& GetRenderer() { return *_renderer; }
  SteppedClock* Stepped() { return _steppedClock.get(); }
  // Opened with --scene: no game start-up hooks, and the player's save is never opened.
  bool DeveloperScene() const { return _options.scene.has_value(); }

 private:
  Options _options;
  Clocking _clocking;
  std::shared_ptr<SteppedClock> _steppedClock;
  std::optional<int> LoadSettings();

  std::optional<InstanceLock> _lock;
  std::optional<Preferences> _preferences;
  LoopbackServer _server;
  std::string _contentUrl;
  std::unique_ptr<Window> _window;
  std::unique_ptr<Renderer> _renderer;
  bool _started = false;
  bool _shutDown = false;
};

}  // namespace lorimend
