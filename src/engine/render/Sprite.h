#pragma once
// A region of a texture as images draw it: its pixel rectangle (y up from the texture's bottom), a pivot as
// fractions of that rectangle, how many pixels make one canvas unit at the reference density, and an optional
// nine-slice border in pixels that stays unstretched when the image is sliced. Sprites are shared.

#include "engine/core/Geometry.h"
#include "engine/render/Bitmap.h"

#include <memory>
#include <string>

namespace lorimend {

class Texture;

class Sprite {
 public:
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

  struct Options {
    // The whole texture when empty.
    Rect rect{};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    Insets border{};
    std::string name;
  };

  // None for a missing texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Options options);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture) { return Create(std::move(texture), {}); }
  // Uploads the pixels once; none without a device.
  static std::shared_ptr<Sprite> FromBitmap(const Bitmap& bitmap, Options options);
  static std::shared_ptr<Sprite> FromBitmap(const Bitmap& bitmap) { return FromBitmap(bitmap, {}); }
  // A PNG or JPEG file over its whole picture. None, with the reason logged, when it cannot be decoded.
  static std::shared_ptr<Sprite> Load(const std::string& path, Options options);
  // An SVG file drawn to fit size (canvas units) at the density it is shown at: pixelsPerUnit is the canvas's scale
  // factor, and the sprite's own pixels-per-unit makes it that size when shown at its native size.
  static std::shared_ptr<Sprite> LoadSvg(const std::string& path, Vec2 size, float pixelsPerUnit, Options options);

  Sprite(std::shared_ptr<Texture> texture, Options options);

  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
  const Rect& PixelRect() const { return _rect; }
  Vec2 Pivot() const { return _pivot; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  const Insets& Border() const { return _border; }
  bool HasBorder() const { return _border.left > 0 || _border.right > 0 || _border.bottom > 0 || _border.top > 0; }
  const std::string& Name() const { return _name; }

  // Texture coordinates of a part of the rectangle, given in fractions of it (y up), as DrawList takes them.
  Rect Uv(const Rect& part = {0, 0, 1, 1}) const;

 private:
  std::shared_ptr<Texture> _texture;
  Rect _rect;
  Vec2 _pivot;
  float _pixelsPerUnit;
  Insets _border;
  std::string _name;
};

}  // namespace lorimend
