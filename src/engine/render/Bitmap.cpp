/*
 * Stores and converts the pixels: At and Set turn colours into bytes and back through Offset,
 * which flips y, and Upload hands the whole buffer to a new texture.
 */
#include "engine/render/Bitmap.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

// Negative sizes become 0, which leaves an empty buffer.
Bitmap::Bitmap(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * CHANNELS, 0) {}

Bitmap::Bitmap(int width, int height, std::vector<uint8_t> rgba) : Bitmap(width, height) {
  // A buffer of another size is dropped and the bitmap stays transparent; 2x2 pixels need exactly
  // 16 bytes.
  if (rgba.size() == _pixels.size()) _pixels = std::move(rgba);
}

Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::Clear();
  // In a 2x3 bitmap, (0, 0) starts at byte 16, the last row in memory.
  const uint8_t* pixel = &_pixels[Offset(x, y)];
  return {pixel[0] / 255.f, pixel[1] / 255.f, pixel[2] / 255.f, pixel[3] / 255.f};
}

void Bitmap::Set(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  uint8_t* pixel = &_pixels[Offset(x, y)];
  pixel[0] = ChannelByte(color.r);
  pixel[1] = ChannelByte(color.g);
  pixel[2] = ChannelByte(color.b);
  pixel[3] = ChannelByte(color.a);
}

std::shared_ptr<Texture> Bitmap::Upload() const {
  auto texture = Texture::Create(TextureFormat::Rgba, _width, _height);
  if (texture && !texture->UpdateRgba(_pixels.data(), Pitch())) return nullptr;
  return texture;
}

}  // namespace lorimend
