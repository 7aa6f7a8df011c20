#include "engine/render/RenderTexture.h"

#include "engine/render/Texture.h"

#include <SDL.h>

namespace lorimend {
namespace {

// What is drawn into a target with ordinary blending holds colours already multiplied by their opacity; showing it
// with ordinary blending again would darken every soft edge. Devices without custom blending keep the ordinary one.
void BlendAsPremultiplied(SDL_Texture* texture) {
  SDL_BlendMode premultiplied =
      SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                 SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
  if (SDL_SetTextureBlendMode(texture, premultiplied) != 0) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

}  // namespace

void RenderTexture::SetSize(int width, int height) {
  if (width == _width && height == _height) return;
  Release();
  _width = width;
  _height = height;
}

bool RenderTexture::Create() {
  if (IsCreated()) return true;
  _texture = Texture::Create(TextureFormat::Target, _width, _height);
  if (!_texture) return false;
  ++_createdCount;
  BlendAsPremultiplied(_texture->Native());
  _texture->SetSmooth(true);
  Clear();
  return true;
}

void RenderTexture::Release() { _texture.reset(); }

bool RenderTexture::IsCreated() const { return _texture && _texture->IsLive(); }

void RenderTexture::Clear() {
  if (!IsCreated()) return;
  SDL_Renderer* device = Texture::Device();
  SDL_Texture* previous = SDL_GetRenderTarget(device);
  SDL_SetRenderTarget(device, _texture->Native());
  SDL_SetRenderDrawColor(device, 0, 0, 0, 0);
  SDL_RenderSetClipRect(device, nullptr);
  SDL_RenderClear(device);
  SDL_SetRenderTarget(device, previous);
}

}  // namespace lorimend
