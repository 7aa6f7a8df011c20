#pragma once
// Hands a draw list to the graphics device, batch by batch, each with its clip rectangle and only the vertices it
// uses. On the software device, triangles larger than a tile are first cut into smaller ones: its triangle filler
// reads outside a texture when one triangle spans a large part of the screen. A rectangle of two triangles goes to it
// split the one way that copies its texture pixel for pixel: a glyph drawn one for one keeps its exact stems.

#include "engine/core/Geometry.h"

#include <array>
#include <optional>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Vertex;

namespace lorimend {

class DrawList;

class DeviceSubmitter {
 public:
  // The longest side, in device pixels, of a triangle the software device is given.
  static constexpr float SOFTWARE_TILE_PIXELS = 128;

  explicit DeviceSubmitter(SDL_Renderer* device);
  ~DeviceSubmitter();
  DeviceSubmitter(const DeviceSubmitter&) = delete;
  DeviceSubmitter& operator=(const DeviceSubmitter&) = delete;

  // scale turns draw-list units into device pixels; the device counts rows down from targetHeight. With `within`
  // (world space), only the device pixels that rectangle touches are drawn. Triangles listed before `firstIndex`
  // are left out: something drawn later hides them.
  void Submit(const DrawList& list, Vec2 scale, float targetHeight, std::optional<Rect> within = std::nullopt,
              int firstIndex = 0);
  // The device pixels a world rectangle touches, rows counted down from targetHeight.
  static SDL_Rect DevicePixels(const Rect& world, Vec2 scale, float targetHeight);
  bool Software() const { return _software; }

 private:
  void AddRectangle(const std::array<SDL_Vertex, 4>& corners);
  void Subdivide(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

  SDL_Renderer* _device;
  bool _software = false;
  std::vector<SDL_Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<SDL_Vertex> _split;
};

}  // namespace lorimend
