/*
 * Draws into a hidden window through SDL's software renderer and copies the picture back into
 * memory for tests to inspect. Clear and Draw only mark the copy as stale; the next Pixel or
 * SavePng refreshes it, so many reads after one draw cost a single read-back. While the object
 * lives, its renderer is the device that textures use.
 */
#include "testing/OffscreenRenderer.h"

#include "engine/render/DeviceSubmitter.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace lorimend::testing {
namespace {

// Clamps first, so values outside 0 to 1 cannot wrap round in a byte; 0.5 becomes 127.5 and rounds
// to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.f, 1.f) * 255)); }

}  // namespace

OffscreenRenderer::OffscreenRenderer(int width, int height) : _width(width), _height(height) {
  // The window's own pixels, not a hardware renderer behind them: nothing loads the GL drivers.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
  _window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
  if (!_window) throw std::runtime_error(SDL_GetError());
  _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
  if (!_renderer) throw std::runtime_error(SDL_GetError());
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  Texture::SetDevice(_renderer);
  _submitter = std::make_unique<DeviceSubmitter>(_renderer);
}

OffscreenRenderer::~OffscreenRenderer() {
  // Textures must stop using the renderer before it is destroyed.
  Texture::SetDevice(nullptr);
  SDL_DestroyRenderer(_renderer);
  SDL_DestroyWindow(_window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenRenderer::Clear(const Color& color) {
  SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderClear(_renderer);
  _stale = true;
}

void OffscreenRenderer::Draw(const DrawList& list) {
  _submitter->Submit(list, {1, 1}, static_cast<float>(_height));
  _stale = true;
}

void OffscreenRenderer::ReadBack() const {
  if (!_stale) return;
  _pixels.resize(static_cast<size_t>(_width) * _height * 4);
  // On a little-endian machine ABGR8888 lies in memory as the bytes R, G, B, A, the order in which
  // Pixel reads them.
  SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, _pixels.data(), _width * 4);
  _stale = false;
}

Color OffscreenRenderer::Pixel(int x, int y) const {
  ReadBack();
  // Rows follow each other without padding, four bytes a pixel: at width 100, pixel (3, 2) starts
  // at byte 812. The coordinates are not checked and must lie inside the picture.
  const auto* pixel = reinterpret_cast<const Uint8*>(&_pixels[(static_cast<size_t>(y) * _width + x) * 4]);
  return {pixel[0] / 255.f, pixel[1] / 255.f, pixel[2] / 255.f, pixel[3] / 255.f};
}

bool OffscreenRenderer::SavePng(const std::string& path) const {
  ReadBack();
  // The surface borrows the pixel buffer without copying it, so the buffer must stay unchanged
  // until the surface is freed.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(_pixels.data(), _width, _height, 32, _width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace lorimend::testing
