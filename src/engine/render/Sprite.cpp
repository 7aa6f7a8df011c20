/*
 * Builds sprites from textures, bitmaps, image files and SVG files, and maps parts of a sprite to
 * texture coordinates. Both loaders decode to a bitmap and go through FromBitmap and then Create,
 * so a failure at any step comes back as null. The constructor settles the rectangle and border
 * once, and Uv relies on that rectangle lying inside the texture.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace lorimend {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Options options) {
  // The constructor reads the texture's size at once, so it must not be given null.
  if (!texture) return nullptr;
  return std::make_shared<Sprite>(std::move(texture), std::move(options));
}

std::shared_ptr<Sprite> Sprite::FromBitmap(const Bitmap& bitmap, Options options) {
  return Create(bitmap.Upload(), std::move(options));
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, Options options) {
  ImageResult image = ImageLoader::DecodeFile(path);
  if (!image) {
    Log::Error("[Sprite] Could not load {}", image.error);
    return nullptr;
  }
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, so the whole path becomes
  // the name.
  if (options.name.empty()) options.name = path.substr(path.find_last_of('/') + 1);
  auto sprite = FromBitmap(*image.bitmap, std::move(options));
  if (!sprite) Log::Error("[Sprite] {} was decoded but could not go to the device", path);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::LoadSvg(const std::string& path, Vec2 size, float pixelsPerUnit, Options options) {
  Vec2 pixels = glm::ceil(size * pixelsPerUnit);
  ImageResult image = ImageLoader::DecodeSvgFile(path, static_cast<int>(pixels.x), static_cast<int>(pixels.y));
  if (!image) {
    Log::Error("[Sprite] Could not load {}", image.error);
    return nullptr;
  }
  if (options.name.empty()) options.name = path.substr(path.find_last_of('/') + 1);
  // Replaces whatever density the caller set, because the drawing was made at this one.
  options.pixelsPerUnit = Image::REFERENCE_PIXELS_PER_UNIT * pixelsPerUnit;
  auto sprite = FromBitmap(*image.bitmap, std::move(options));
  if (!sprite) Log::Error("[Sprite] {} was drawn but could not go to the device", path);
  return sprite;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, Options options)
    : _texture(std::move(texture)),
      _rect(options.rect),
      _pivot(options.pivot),
      _pixelsPerUnit(options.pixelsPerUnit > 0 ? options.pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT),
      _border(options.border),
      _name(std::move(options.name)) {
  Rect whole{0, 0, static_cast<float>(_texture->Width()), static_cast<float>(_texture->Height())};
  // An empty rectangle stands for the whole texture; one that reaches past the texture is cut to
  // it.
  _rect = _rect.Empty() ? whole : _rect.Intersect(whole);
  // A border wider than the rectangle could never leave a middle to stretch.
  _border.left = std::clamp(_border.left, 0.f, _rect.width);
  // Left is settled first and right gets what remains: at width 10, borders of 8 and 6 become 8
  // and 2.
  _border.right = std::clamp(_border.right, 0.f, _rect.width - _border.left);
  _border.bottom = std::clamp(_border.bottom, 0.f, _rect.height);
  _border.top = std::clamp(_border.top, 0.f, _rect.height - _border.bottom);
}

Rect Sprite::Uv(const Rect& part) const {
  float width = static_cast<float>(_texture->Width()), height = static_cast<float>(_texture->Height());
  float left = _rect.x + part.x * _rect.width;
  float bottom = _rect.y + part.y * _rect.height;
  float top = bottom + part.height * _rect.height;
  // DrawList counts v from the texture's top row.
  return {left / width, (height - top) / height, part.width * _rect.width / width, part.height * _rect.height / height};
}

}  // namespace lorimend
