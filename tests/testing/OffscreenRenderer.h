#pragma once
// A hidden window with a software renderer that draws a DrawList and reads the picture back, for tests that look
// at what text and images put on screen.

#include "engine/core/Color.h"

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace lorimend {
class DeviceSubmitter;
class DrawList;
}  // namespace lorimend

namespace lorimend::testing {

class OffscreenRenderer {
 public:
  OffscreenRenderer(int width, int height);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  void Clear(const Color& color);
  // DrawList positions are window pixels from the bottom left.
  void Draw(const DrawList& list);
  // From the top left, as an image is read.
  Color Pixel(int x, int y) const;
  bool SavePng(const std::string& path) const;
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  void ReadBack() const;

  int _width, _height;
  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  std::unique_ptr<DeviceSubmitter> _submitter;
  mutable std::string _pixels;  // RGBA, read back after each draw
  mutable bool _stale = true;
};

}  // namespace lorimend::testing
