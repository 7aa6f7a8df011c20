/*
 * Works out which part of an actor's portrait to show for a target aspect ratio, as texture
 * pixels, as texture coordinates or as a new sprite. The pixel rectangle is the base of the other
 * two: the largest area of that aspect, shrunk by the zoom and placed around the centre without
 * leaving the sprite. With framing switched off the portrait is used uncut. The last framed sprite
 * is kept together with the inputs it was made from.
 */
#include "story/StoryActor.h"

#include "engine/core/Approximately.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace lorimend {
namespace {

constexpr float MIN_PORTRAIT_ZOOM = 1;
constexpr float MAX_PORTRAIT_ZOOM = 3;
constexpr float MIN_TARGET_ASPECT = 0.05f;
// Squared length below which a centre counts as unset, and squared distance below which two centres are the same.
constexpr float CENTER_EPSILON_SQUARED = 1e-10f;
constexpr float MIN_CROP_PIXELS = 1;
constexpr Vec2 UNFRAMED_CENTER{0.5f, 0.5f};
constexpr Rect WHOLE_TEXTURE{0, 0, 1, 1};

// A crop can outgrow a sprite narrower than a pixel, leaving no room to move in; its corner then stays at the
// sprite's, where std::clamp would be undefined.
float KeepInside(float edge, float low, float high) { return std::max(std::min(edge, high), low); }

float SquaredLength(Vec2 v) { return v.x * v.x + v.y * v.y; }

bool HasPicture(const std::shared_ptr<Sprite>& sprite) { return sprite && sprite->GetTexture(); }

}  // namespace

float StoryActor::EffectivePortraitZoom() const {
  if (!usePortraitZoom) return 1;
  // Zero or less counts as unset. A set zoom is still limited: 0.5 becomes 1 and 8 becomes 3.
  float zoom = portraitZoom > 0 ? portraitZoom : DefaultPortraitZoom;
  return std::clamp(zoom, MIN_PORTRAIT_ZOOM, MAX_PORTRAIT_ZOOM);
}

Vec2 StoryActor::EffectivePortraitCenter() const {
  if (!usePortraitZoom) return UNFRAMED_CENTER;
  Vec2 center = portraitCenter.ToVec2();
  // A stored centre of (0, 0) means unset, so the exact corner cannot be chosen, but (0.001, 0)
  // can.
  if (SquaredLength(center) < CENTER_EPSILON_SQUARED) center = DefaultPortraitCenter.ToVec2();
  return {std::clamp(center.x, 0.f, 1.f), std::clamp(center.y, 0.f, 1.f)};
}

Rect StoryActor::GetPortraitTextureRect(float targetAspect) const {
  if (!HasPicture(portrait)) return {};
  const Rect& sprite = portrait->PixelRect();
  if (!usePortraitZoom) return sprite;

  // The aspect is a divisor below, so zero and negative ones are raised to the minimum.
  float aspect = std::max(targetAspect, MIN_TARGET_ASPECT);
  float width = sprite.width, height = sprite.height;
  // A sprite wider than the target keeps its height and loses width; any other keeps its width. A
  // 200 x 400 sprite at aspect 1 gives 200 x 200, and zoom 2 makes that 100 x 100.
  if (sprite.width / std::max(sprite.height, 1.f) > aspect) {
    width = aspect * sprite.height;
  } else {
    height = sprite.width / aspect;
  }
  float zoom = EffectivePortraitZoom();
  width = std::max(width / zoom, MIN_CROP_PIXELS);
  height = std::max(height / zoom, MIN_CROP_PIXELS);

  Vec2 center = EffectivePortraitCenter();
  // With that crop, a sprite at (0, 0) and centre (0.5, 0.9), left is 50 and bottom 310; bottom is
  // then pulled back to 300, the highest place where the crop still fits.
  float left = sprite.x + sprite.width * center.x - width / 2;
  float bottom = sprite.y + sprite.height * center.y - height / 2;
  return {KeepInside(left, sprite.x, sprite.x + sprite.width - width),
          KeepInside(bottom, sprite.y, sprite.y + sprite.height - height), width, height};
}

Rect StoryActor::GetPortraitTexCoords(float targetAspect) const {
  if (!HasPicture(portrait)) return WHOLE_TEXTURE;
  Rect pixels = GetPortraitTextureRect(targetAspect);
  auto textureWidth = static_cast<float>(portrait->GetTexture()->Width());
  auto textureHeight = static_cast<float>(portrait->GetTexture()->Height());
  return {pixels.x / textureWidth, pixels.y / textureHeight, pixels.width / textureWidth,
          pixels.height / textureHeight};
}

std::shared_ptr<Sprite> StoryActor::CreateFramedPortraitSprite(float targetAspect) const {
  // The result here is the portrait itself, which may be null, not a new sprite.
  if (!HasPicture(portrait) || !usePortraitZoom) return portrait;

  float zoom = EffectivePortraitZoom();
  Vec2 center = EffectivePortraitCenter();
  float aspect = std::max(targetAspect, MIN_TARGET_ASPECT);
  // The limited zoom, centre and aspect are compared, so a settings change that ends in the same
  // crop reuses the sprite. Only one crop is held: callers alternating between two aspects get a
  // new sprite each time.
  if (_framedPortraitCache && _framedPortraitSource == portrait && Approximately(_framedPortraitZoom, zoom) &&
      Approximately(_framedPortraitAspect, aspect) &&
      SquaredLength(_framedPortraitCenter - center) < CENTER_EPSILON_SQUARED) {
    return _framedPortraitCache;
  }

  Sprite::Options framing;
  framing.rect = GetPortraitTextureRect(targetAspect);
  // The pivot is the middle of the crop, whatever the portrait's own pivot was.
  framing.pivot = UNFRAMED_CENTER;
  framing.pixelsPerUnit = portrait->PixelsPerUnit();
  framing.name = portrait->Name();
  _framedPortraitCache = Sprite::Create(portrait->GetTexture(), framing);
  _framedPortraitSource = portrait;
  _framedPortraitZoom = zoom;
  _framedPortraitCenter = center;
  _framedPortraitAspect = aspect;
  return _framedPortraitCache;
}

}  // namespace lorimend
