/*
 * Opens an SDL window and translates SDL's events for the engine. Open sets the hints, starts the
 * video system, creates the native window and gives the scene its first screen size. PumpEvents
 * then passes each queued event to Handle, which emits input on InputEvents, notifies SceneManager
 * or records a quit request. Pause and focus are remembered here, so that repeated system events
 * reach the scene as single changes.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/InputEvents.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <optional>

namespace lorimend {
namespace {

// Maps the keys that edit text; all others give nothing. A and V count only with Ctrl held, since
// without it they are ordinary typing and arrive as SDL_TEXTINPUT.
std::optional<Key> EditKeyOf(const SDL_Keysym& symbol) {
  bool command = (symbol.mod & KMOD_CTRL) != 0;
  switch (symbol.sym) {
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_a:
      return command ? std::optional(Key::SelectAll) : std::nullopt;
    case SDLK_v:
      return command ? std::optional(Key::Paste) : std::nullopt;
    default:
      return std::nullopt;
  }
}

// Start and quit use the same mask because SDL counts the starts of each subsystem and needs a
// matching quit for each.
constexpr Uint32 VIDEO_SYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

}  // namespace

std::unique_ptr<Window> Window::Open(const Options& options) {
  // The program answers SIGINT and SIGTERM itself; SDL must not turn them into a window close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A finger is reported as a finger only, and the mouse as the mouse only.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (options.offscreen) {
    // No display at all, and no graphics driver behind the window: pixels are the same on every machine.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // The hints have to be set before this call, which is where SDL chooses its video driver.
  if (SDL_InitSubSystem(VIDEO_SYSTEMS) != 0) {
    Log::Error("[Window] Could not start the video system: {}", SDL_GetError());
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  // The video system is already running at this point, so this exit has to release it, as the next
  // one does.
  if (options.width <= 0 || options.height <= 0) {
    Log::Error("[Window] A window cannot be {}x{}", options.width, options.height);
    SDL_QuitSubSystem(VIDEO_SYSTEMS);
    return nullptr;
  }
  SDL_Window* native = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, flags);
  if (!native) {
    Log::Error("[Window] Could not open a {}x{} window: {}", options.width, options.height, SDL_GetError());
    SDL_QuitSubSystem(VIDEO_SYSTEMS);
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  auto window = std::unique_ptr<Window>(new Window(native));
  // The size is read back from the window because the system may grant another one than the
  // options asked for.
  SceneManager::Get().SetScreenSize(window->Size());
  return window;
}

// The newest window becomes the current one.
Window::Window(SDL_Window* native) : _native(native) { _current = this; }

Window::~Window() {
  // A window built later may have replaced this one as current, and its registration must survive.
  if (_current == this) _current = nullptr;
  // The native window goes first, while the video system that owns it is still running.
  SDL_DestroyWindow(_native);
  SDL_QuitSubSystem(VIDEO_SYSTEMS);
}

Vec2 Window::Size() const {
  int width = 0, height = 0;
  SDL_GetWindowSize(_native, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

// At a density of 2, a 540x960 window gives 1080x1920 here while Size stays 540x960.
Vec2 Window::DevicePixelSize() const {
  int width = 0, height = 0;
  SDL_GetWindowSizeInPixels(_native, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

bool Window::SetIcon(const std::string& path) {
  SDL_Surface* icon = IMG_Load(path.c_str());
  if (!icon) {
    Log::Error("[Window] Could not read the icon '{}': {}", path, IMG_GetError());
    return false;
  }
  SDL_SetWindowIcon(_native, icon);
  // SDL keeps its own copy of the icon, so the surface can be freed at once.
  SDL_FreeSurface(icon);
  return true;
}

void Window::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void Window::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      _quitRequested = true;
      QuitRequest.Emit();
      break;
    case SDL_WINDOWEVENT:
      // The queue is shared by all SDL windows; events of another one are ignored.
      if (event.window.windowID == SDL_GetWindowID(_native)) HandleWindowEvent(event);
      break;
    // SDL sends these two one after the other, and SetPaused drops the second.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      break;
    case SDL_APP_LOWMEMORY:
      SceneManager::Get().NotifyLowMemory();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // What was drawn is gone; the next frame must draw it again.
      SceneManager::Get().MarkChanged();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Mouse events that SDL makes up from a touch are skipped, or a finger would press twice.
      // Only the left button acts as a pointer.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      EmitPointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Press : PointerPhase::Release,
                  WindowPointerEvent::MOUSE_POINTER,
                  {static_cast<float>(event.button.x), static_cast<float>(event.button.y)}, {0, 0}, false);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      EmitPointer(PointerPhase::Move, WindowPointerEvent::MOUSE_POINTER,
                  {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, {0, 0}, false);
      break;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      // With natural scrolling SDL reports the wheel reversed and says so in direction; the factor
      // undoes it, so a flipped 1.5 becomes -1.5.
      float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      EmitPointer(PointerPhase::Wheel, WindowPointerEvent::MOUSE_POINTER,
                  {static_cast<float>(event.wheel.mouseX), static_cast<float>(event.wheel.mouseY)},
                  {event.wheel.preciseX * flip, event.wheel.preciseY * flip}, false);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      PointerPhase phase = event.type == SDL_FINGERDOWN     ? PointerPhase::Press
                           : event.type == SDL_FINGERMOTION ? PointerPhase::Move
                                                            : PointerPhase::Release;
      // Fingers are reported in fractions of the window.
      Vec2 size = Size();
      // In a 540x960 window a touch at (0.5, 0.25) lands on (270, 240). The finger's id keeps
      // several touches apart.
      EmitPointer(phase, event.tfinger.fingerId, {event.tfinger.x * size.x, event.tfinger.y * size.y}, {0, 0}, true);
      break;
    }
    case SDL_TEXTINPUT:
      InputEvents::Get().Text.Emit(std::string(event.text.text));
      break;
    case SDL_KEYDOWN:
      if (auto key = EditKeyOf(event.key.keysym)) {
        InputEvents::Get().KeyDown.Emit(KeyEvent{*key, (event.key.keysym.mod & KMOD_SHIFT) != 0});
      }
      break;
    default:
      break;
  }
}

void Window::HandleWindowEvent(const SDL_Event& event) {
  switch (event.window.event) {
    // SDL can follow the close of its last window with SDL_QUIT, so one click may emit QuitRequest
    // twice.
    case SDL_WINDOWEVENT_CLOSE:
      _quitRequested = true;
      QuitRequest.Emit();
      break;
    // Sent for resizes by the program as well as by the user, unlike SDL_WINDOWEVENT_RESIZED.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      SceneManager::Get().SetScreenSize(Size());
      SceneManager::Get().MarkChanged();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      SceneManager::Get().MarkChanged();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    // A minimised window can come back maximised, so this ends the pause too.
    case SDL_WINDOWEVENT_MAXIMIZED:
      SetPaused(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetFocused(true);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetFocused(false);
      break;
    default:
      break;
  }
}

void Window::SetPaused(bool paused) {
  // Minimising and going to the background can both happen; the scene hears of each change once.
  if (paused == _paused) return;
  _paused = paused;
  SceneManager::Get().NotifyPause(paused);
  // Only a resume needs a fresh frame.
  if (!paused) SceneManager::Get().MarkChanged();
}

void Window::SetFocused(bool focused) {
  // _focused starts as true, so a first focus gain after opening tells the scene nothing.
  if (focused == _focused) return;
  _focused = focused;
  SceneManager::Get().NotifyFocus(focused);
}

// Mouse and touch share this one path. The position is in window pixels, and wheel is zero except
// in the Wheel phase.
void Window::EmitPointer(PointerPhase phase, int64_t pointer, Vec2 position, Vec2 wheel, bool touch) {
  WindowPointerEvent event;
  event.phase = phase;
  event.pointer = pointer;
  event.position = position;
  event.wheel = wheel;
  event.touch = touch;
  InputEvents::Get().Pointer.Emit(event);
}

}  // namespace lorimend
