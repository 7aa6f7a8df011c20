#pragma once
// RGBA pixels in memory, 8 bits a channel, unpremultiplied: what a decoder produces and what procedural art is
// written into pixel by pixel before it goes to the device once. Pixels are addressed like the scene, y up: row 0 is
// the bottom row. In memory the top row comes first, as textures take it.

#include "engine/core/Color.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lorimend {

class Texture;

class Bitmap {
 public:
  static constexpr int CHANNELS = 4;

  // Transparent black.
  Bitmap(int width, int height);
  // Takes rows top first, width * 4 bytes each.
  Bitmap(int width, int height, std::vector<uint8_t> rgba);

  int Width() const { return _width; }
  int Height() const { return _height; }
  int Pitch() const { return _width * CHANNELS; }
  const uint8_t* Data() const { return _pixels.data(); }

  Color At(int x, int y) const;
  void Set(int x, int y, const Color& color);
  // Every pixel, with its x and y: fill(x, y) returns its colour.
  template <typename Painter>
  void Fill(Painter&& fill) {
    for (int y = 0; y < _height; ++y) {
      for (int x = 0; x < _width; ++x) Set(x, y, fill(x, y));
    }
  }

  // A device texture with these pixels; none without a device.
  std::shared_ptr<Texture> Upload() const;

 private:
  size_t Offset(int x, int y) const {
    return (static_cast<size_t>(_height - 1 - y) * _width + static_cast<size_t>(x)) * CHANNELS;
  }

  int _width;
  int _height;
  std::vector<uint8_t> _pixels;
};

}  // namespace lorimend
