#pragma once
// Draws the scene into the window. It makes the graphics device (accelerated when the system has one, else
// software), and in each frame's render phase draws every canvas, unless nothing changed since the last drawn
// frame: then the previous picture stays. The picture is kept in a target of its own and copied to the window, so a
// frame in which only a small part changed (a hint bobbing over a paused video) redraws only that part: a window's
// own buffer cannot be relied on to keep its pixels once shown. The target holds a share of the device's pixels
// (the render scale, for devices that cannot fill every pixel in time) and is stretched over the window; input and
// the scene's world space stay in window pixels, so only the sharpness changes.

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/DeviceSubmitter.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace lorimend {

class Texture;
class Window;

class Renderer {
 public:
  static constexpr Color CLEAR_COLOR = Color::Rgb(0x0C0A14);
  static constexpr float MIN_RENDER_SCALE = 0.25f;

  struct Options {
    // Draws only for screenshots, and never shows a frame: the playtest driver steps frames without drawing.
    bool headless = false;
    // The software device even where an accelerated one exists: the same pixels on every machine, for tests.
    bool software = false;
  };

  // None, with the reason logged, when no device can be made for the window.
  static std::unique_ptr<Renderer> Create(Window& window, Options options);
  // The renderer that is drawing, for the parts that tune it (the render scale); none before one is made.
  static Renderer* Current() { return _current; }
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The render phase's work: draws and shows the frame when something changed, or when a redraw was asked for.
  // False when the frame was not drawn: nothing was touched, or nothing that was touched draws differently.
  bool RenderFrame();
  // The next frame is drawn even if nothing changes.
  void Invalidate() { _invalidated = true; }
  // Frames whose picture changed: drawn whole or in part.
  int64_t DrawnFrames() const { return _drawnFrames; }

  // The share of the device's pixels drawn, from MIN_RENDER_SCALE to 1.
  float RenderScale() const { return _renderScale; }
  void SetRenderScale(float scale);
  // The pixels the scene is drawn at: the device size times the render scale.
  Vec2 RenderSize() const;
  Vec2 OutputSize() const;

  // Draws the current frame and writes it, at the window's full size, as a PNG. False, with the reason logged, when
  // it cannot.
  bool SaveScreenshot(const std::string& path);

  // What the last drawn frame submitted, for tools that count batches.
  const DrawList& LastDrawList() const { return _list; }
  SDL_Renderer* Native() const { return _native; }

 private:
  Renderer(Window& window, SDL_Renderer* native, Options options);
  // Brings the kept picture up to date with the scene. False when it is as it was, or cannot be drawn.
  bool Draw();
  // The kept picture over the window.
  void Show();
  // Clears whatever is being drawn into and draws the frame's list there, at `size` pixels for a `world` window:
  // all of it, or only `within` (world space).
  void ClearAndSubmit(Vec2 size, Vec2 world, std::optional<Rect> within = std::nullopt);
  bool EnsureTarget(Vec2 size);
  // Each live offscreen layer's canvas into its own texture, before the frame that shows it.
  void DrawLayers(Vec2 world);

  Window& _window;
  SDL_Renderer* _native;
  Options _options;
  std::shared_ptr<Texture> _target;
  float _renderScale = 1;
  bool _invalidated = true;
  int64_t _drawnFrames = 0;
  DrawList _list;
  DrawList _layerList;
  FrameDamage _damage;
  Vec2 _drawnScale{0, 0};
  DeviceSubmitter _submitter;
  std::vector<int> _hooks;
  static inline Renderer* _current = nullptr;
};

}  // namespace lorimend
