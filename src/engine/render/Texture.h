#pragma once
// A picture on the graphics device: RGBA pixels, YUV 4:2:0 planes (video frames go up as they were decoded), or a
// target that can be drawn into. Made by the Renderer; shared by the sprites, labels and players that show it.

#include <cstdint>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace lorimend {

enum class TextureFormat { Rgba, Yuv420, Target };

class Texture {
 public:
  // Null when there is no device, or it refused.
  static std::shared_ptr<Texture> Create(TextureFormat format, int width, int height);
  // The device textures are made on; the renderer sets it when it starts, and clears it before it goes.
  static void SetDevice(SDL_Renderer* device);
  static SDL_Renderer* Device();

  Texture(SDL_Texture* native, TextureFormat format, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return _width; }
  int Height() const { return _height; }
  TextureFormat Format() const { return _format; }

  // Replaces a region of an RGBA texture (the whole texture when width or height is 0).
  bool UpdateRgba(const uint8_t* pixels, int pitch, int x = 0, int y = 0, int width = 0, int height = 0);
  // Replaces the whole picture of a YUV texture.
  bool UpdateYuv(const uint8_t* y, int yPitch, const uint8_t* u, int uPitch, const uint8_t* v, int vPitch);
  // Linear filtering by default; nearest for pixel-exact copies.
  void SetSmooth(bool smooth);

  SDL_Texture* Native() const { return _native; }
  // Changes whenever the picture may have (its pixels, its filtering), and is never shared by two textures: one
  // made where a freed one lay does not pass for it.
  uint64_t Revision() const { return _revision; }
  // False once the device it was made on has gone, even if another took its place: it then updates nothing, and
  // whoever shows it makes another.
  bool IsLive() const;

 private:
  SDL_Texture* _native;
  uint64_t _deviceGeneration;
  uint64_t _revision;
  TextureFormat _format;
  int _width;
  int _height;
};

}  // namespace lorimend
