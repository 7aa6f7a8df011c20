#pragma once
// The game's one window. It turns the system's events into what the engine understands: quit requests, life-cycle
// notices for the scene (pause, focus, low memory), screen size changes, and raw pointer and text input on
// InputEvents. Window pixels are the units of input and of the scene's world space; on a high-density display the
// device has more pixels than the window, and the renderer draws at the device's density.

#include "engine/core/Geometry.h"
#include "engine/core/Signal.h"
#include "engine/platform/InputEvents.h"

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace lorimend {

class Window {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  struct Options {
    std::string title = "Lorimend";
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    bool resizable = true;
    // Made but never shown, for drivers and tools that draw without a screen.
    bool hidden = false;
    // Needs no display: drawn in memory only, in software.
    bool offscreen = false;
  };

  // None, with the reason logged, when the video system or the window cannot be made.
  static std::unique_ptr<Window> Open(const Options& options);
  // The open window, for the parts that ask about the device; none before one is open.
  static Window* Current() { return _current; }
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles every pending event; the program calls it once before each frame.
  void PumpEvents();
  // One event, as PumpEvents hands each over.
  void Handle(const SDL_Event& event);

  // The user closed the window. Signals are the program's own to handle.
  bool QuitRequested() const { return _quitRequested; }
  Signal<> QuitRequest;

  // In the background or minimised: the scene has been told it is paused.
  bool Paused() const { return _paused; }
  bool Focused() const { return _focused; }
  // What the system does when the app goes to the background and back; the playtest driver does it by command.
  void SetPaused(bool paused);
  void SetFocused(bool focused);

  Vec2 Size() const;
  // The pixels the window covers on the device; larger than Size on a high-density display.
  Vec2 DevicePixelSize() const;
  // A PNG or JPEG file shown by the system for the window. False, with the reason logged, when it cannot be read.
  bool SetIcon(const std::string& path);

  SDL_Window* Native() const { return _native; }

 private:
  explicit Window(SDL_Window* native);
  void HandleWindowEvent(const SDL_Event& event);
  void EmitPointer(PointerPhase phase, int64_t pointer, Vec2 position, Vec2 wheel, bool touch);

  SDL_Window* _native;
  bool _quitRequested = false;
  bool _paused = false;
  bool _focused = true;
  static inline Window* _current = nullptr;
};

}  // namespace lorimend
