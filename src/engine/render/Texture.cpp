/*
 * Keeps one device for the whole program and stamps each texture with the device generation
 * current when it was made. Updates compare that stamp with the present generation first, so a
 * texture that outlived its device refuses the work. Revisions come from one counter shared by all
 * textures, so they tell apart two textures as well as two states of one.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace lorimend {
namespace {

SDL_Renderer* device = nullptr;
// Counts device changes: a renderer's textures go with it, and a new renderer may reuse its address.
uint64_t deviceGeneration = 0;
uint64_t lastRevision = 0;

Uint32 NativeFormat(TextureFormat format) {
  // ABGR8888 names the order within a 32-bit value; on a little-endian machine the bytes lie in
  // memory as R, G, B, A.
  return format == TextureFormat::Yuv420 ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_ABGR8888;
}

int NativeAccess(TextureFormat format) {
  return format == TextureFormat::Target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STREAMING;
}

}  // namespace

void Texture::SetDevice(SDL_Renderer* renderer) {
  // Passing the same renderer again keeps its textures live. Clearing and then setting one raises
  // the generation twice, even if the address is the same.
  if (renderer != device) ++deviceGeneration;
  device = renderer;
}

SDL_Renderer* Texture::Device() { return device; }

std::shared_ptr<Texture> Texture::Create(TextureFormat format, int width, int height) {
  if (!device || width <= 0 || height <= 0) return nullptr;
  SDL_Texture* native = SDL_CreateTexture(device, NativeFormat(format), NativeAccess(format), width, height);
  if (!native) {
    Log::Error("[Texture] Could not make a {}x{} texture: {}", width, height, SDL_GetError());
    return nullptr;
  }
  // Video pictures are opaque, but a crossfade draws them at a group's opacity, which only blending honours.
  SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(native, SDL_ScaleModeLinear);
  return std::make_shared<Texture>(native, format, width, height);
}

Texture::Texture(SDL_Texture* native, TextureFormat format, int width, int height)
    : _native(native),
      _deviceGeneration(deviceGeneration),
      _revision(++lastRevision),
      _format(format),
      _width(width),
      _height(height) {}

Texture::~Texture() {
  // Destroying an SDL renderer frees its textures too, so after a device change the handle must
  // not be freed again.
  if (_native && IsLive()) SDL_DestroyTexture(_native);
}

bool Texture::IsLive() const { return device && _deviceGeneration == deviceGeneration; }

bool Texture::UpdateRgba(const uint8_t* pixels, int pitch, int x, int y, int width, int height) {
  if (_format == TextureFormat::Yuv420 || !IsLive()) return false;
  SDL_Rect region{x, y, width > 0 ? width : _width, height > 0 ? height : _height};
  // Raised before the upload, so a failed one still counts as a change.
  _revision = ++lastRevision;
  return SDL_UpdateTexture(_native, &region, pixels, pitch) == 0;
}

bool Texture::UpdateYuv(const uint8_t* yPlane, int yPitch, const uint8_t* uPlane, int uPitch, const uint8_t* vPlane,
                        int vPitch) {
  if (_format != TextureFormat::Yuv420 || !IsLive()) return false;
  _revision = ++lastRevision;
  return SDL_UpdateYUVTexture(_native, nullptr, yPlane, yPitch, uPlane, uPitch, vPlane, vPitch) == 0;
}

void Texture::SetSmooth(bool smooth) {
  if (!IsLive()) return;
  _revision = ++lastRevision;
  SDL_SetTextureScaleMode(_native, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

}  // namespace lorimend
