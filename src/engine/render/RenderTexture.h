#pragma once
// A picture the renderer draws into, of a size in pixels. The device texture exists between Create and Release
// (a new size releases it); without a device it is never made, and the size alone is kept.

#include <memory>

namespace lorimend {

class Texture;

class RenderTexture {
 public:
  RenderTexture(int width, int height) : _width(width), _height(height) {}

  int Width() const { return _width; }
  int Height() const { return _height; }
  // A different size releases the device texture; the next Create makes it at the new size.
  void SetSize(int width, int height);

  // Makes the device texture when it is missing; false when there is no device or it refused.
  bool Create();
  void Release();
  bool IsCreated() const;
  // How many device textures have been made for it: a resize that changes nothing makes none.
  int CreatedCount() const { return _createdCount; }
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

  // Transparent black everywhere, when it has been made.
  void Clear();

 private:
  int _width;
  int _height;
  int _createdCount = 0;
  std::shared_ptr<Texture> _texture;
};

}  // namespace lorimend
