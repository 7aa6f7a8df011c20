#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Canvas.h"
#include "engine/render/OffscreenLayer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Texture.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lorimend {
namespace {

SDL_Renderer* MakeDevice(SDL_Window* window, bool software) {
  constexpr Uint32 ACCELERATED = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
  constexpr Uint32 SOFTWARE = SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
  // The frame pacer sets the rate; waiting for the display as well would halve it on a slow frame.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (!software) {
    if (SDL_Renderer* device = SDL_CreateRenderer(window, -1, ACCELERATED)) return device;
    Log::Warning("[Renderer] No accelerated device ({}); drawing in software", SDL_GetError());
  }
  // Software drawing all the way to the window: a hardware surface under it would bring back what was refused.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SOFTWARE);
}

// A device that loses its targets loses the kept picture with them, and a window that was covered may have lost what
// was shown in it: the next frame is drawn whole and shown.
int ForgetLostPicture(void* renderer, SDL_Event* event) {
  const bool exposed = event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_EXPOSED;
  if (exposed || event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
    static_cast<Renderer*>(renderer)->Invalidate();
  }
  return 0;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(Window& window, Options options) {
  SDL_Renderer* native = MakeDevice(window.Native(), options.software);
  if (!native) {
    Log::Error("[Renderer] Could not make a graphics device: {}", SDL_GetError());
    return nullptr;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(native, &info) == 0) Log::Info("[Renderer] Drawing with {}", info.name);
  return std::unique_ptr<Renderer>(new Renderer(window, native, options));
}

Renderer::Renderer(Window& window, SDL_Renderer* native, Options options)
    : _window(window), _native(native), _options(options), _submitter(native) {
  Texture::SetDevice(_native);
  _current = this;
  OffscreenLayer::SetDrawnInline(_submitter.Software());
  SDL_SetRenderDrawBlendMode(_native, SDL_BLENDMODE_BLEND);
  SDL_AddEventWatch(ForgetLostPicture, this);
  auto& loop = FrameLoop::Get();
  // Canvases fit the screen before any layout measures them.
  _hooks.push_back(loop.AddHook(FramePhase::Layout, [] { Canvas::FitAll(); }));
  _hooks.push_back(loop.AddHook(FramePhase::Render, [this] {
    if (!_options.headless) RenderFrame();
  }));
}

Renderer::~Renderer() {
  SDL_DelEventWatch(ForgetLostPicture, this);
  for (int hook : _hooks) FrameLoop::Get().RemoveHook(hook);
  if (_current == this) _current = nullptr;
  _target.reset();
  Texture::SetDevice(nullptr);
  SDL_DestroyRenderer(_native);
}

void Renderer::SetRenderScale(float scale) {
  scale = std::clamp(scale, MIN_RENDER_SCALE, 1.f);
  if (scale == _renderScale) return;
  _renderScale = scale;
  _invalidated = true;
}

Vec2 Renderer::OutputSize() const {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(_native, &width, &height);
  return {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 Renderer::RenderSize() const {
  Vec2 output = OutputSize();
  return {std::max(1.f, std::round(output.x * _renderScale)), std::max(1.f, std::round(output.y * _renderScale))};
}

bool Renderer::RenderFrame() {
  bool changed = SceneManager::Get().TakeChanged();
  if (!changed && !_invalidated) return false;
  // Something was touched without changing what it draws (a tween that holds still): what is shown stays.
  if (!Draw()) return false;
  Show();
  if (!_options.headless) SDL_RenderPresent(_native);
  return true;
}

bool Renderer::EnsureTarget(Vec2 size) {
  if (_target && _target->Width() == static_cast<int>(size.x) && _target->Height() == static_cast<int>(size.y))
    return true;
  _target = Texture::Create(TextureFormat::Target, static_cast<int>(size.x), static_cast<int>(size.y));
  _damage.Forget();
  if (!_target) return false;
  // The stretch to the window replaces what is there, and smooths when the scene was drawn smaller.
  SDL_SetTextureBlendMode(_target->Native(), SDL_BLENDMODE_NONE);
  _target->SetSmooth(true);
  return true;
}

bool Renderer::Draw() {
  if (std::exchange(_invalidated, false)) _damage.Forget();
  Canvas::FitAll();
  _list.Clear();
  SceneDrawer::DrawAll(_list);

  Vec2 world = _window.Size();
  // A minimised window can have no area on some systems; there is nothing to draw into until it comes back.
  if (world.x <= 0 || world.y <= 0) return false;
  DrawLayers(world);
  Vec2 size = RenderSize();
  if (!EnsureTarget(size)) {
    Log::Error("[Renderer] Could not draw a {}x{} frame", size.x, size.y);
    return false;
  }
  if (size / world != _drawnScale) {
    _drawnScale = size / world;
    _damage.Forget();
  }
  std::optional<Rect> changed = _damage.Compare(_list);
  if (changed && changed->Empty()) return false;
  ++_drawnFrames;
  SDL_SetRenderTarget(_native, _target->Native());
  ClearAndSubmit(size, world, changed);
  SDL_SetRenderTarget(_native, nullptr);
  return true;
}

void Renderer::Show() {
  if (_target) SDL_RenderCopy(_native, _target->Native(), nullptr, nullptr);
}

void Renderer::ClearAndSubmit(Vec2 size, Vec2 world, std::optional<Rect> within) {
  const Vec2 scale = size / world;
  const SDL_Rect whole{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
  SDL_Rect region = whole;
  // What changed can reach past the edges, where nothing is drawn.
  if (within) {
    const SDL_Rect changed = DeviceSubmitter::DevicePixels(*within, scale, size.y);
    SDL_IntersectRect(&whole, &changed, &region);
  }
  // The whole device pixels drawn, in world space: a cover must hide every one of them.
  const Rect drawn{static_cast<float>(region.x) / scale.x, (size.y - static_cast<float>(region.y + region.h)) / scale.y,
                   static_cast<float>(region.w) / scale.x, static_cast<float>(region.h) / scale.y};
  const std::optional<int> cover = _list.CoverStart(drawn);
  SDL_RenderSetClipRect(_native, nullptr);
  if (!cover) {
    SDL_SetRenderDrawColor(_native, ChannelByte(CLEAR_COLOR.r), ChannelByte(CLEAR_COLOR.g), ChannelByte(CLEAR_COLOR.b),
                           255);
    // A clear ignores the clip rectangle; an opaque fill of the clear colour is the same clear, only smaller.
    if (within) {
      SDL_RenderFillRect(_native, &region);
    } else {
      SDL_RenderClear(_native);
    }
  }
  _submitter.Submit(_list, scale, size.y, within, cover.value_or(0));
  SDL_RenderSetClipRect(_native, nullptr);
}

void Renderer::DrawLayers(Vec2 world) {
  if (OffscreenLayer::DrawnInline()) return;
  for (OffscreenLayer* layer : OffscreenLayer::Live()) {
    Canvas* canvas = layer->GetCanvas();
    RenderTexture* target = layer->Target().get();
    if (!canvas || !target || !layer->IsActiveAndEnabled() || !canvas->IsActiveAndEnabled()) continue;
    if (!target->Create()) continue;
    Texture* drawn = target->GetTexture().get();
    _layerList.Clear();
    SceneDrawer::DrawCanvas(*canvas, _layerList);
    Vec2 size{static_cast<float>(drawn->Width()), static_cast<float>(drawn->Height())};
    SDL_SetRenderTarget(_native, drawn->Native());
    SDL_SetRenderDrawColor(_native, 0, 0, 0, 0);
    SDL_RenderSetClipRect(_native, nullptr);
    SDL_RenderClear(_native);
    _submitter.Submit(_layerList, size / world, size.y);
  }
  SDL_RenderSetClipRect(_native, nullptr);
  SDL_SetRenderTarget(_native, nullptr);
}

bool Renderer::SaveScreenshot(const std::string& path) {
  Draw();
  Show();
  Vec2 output = OutputSize();
  int width = static_cast<int>(output.x), height = static_cast<int>(output.y);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    Log::Error("[Renderer] Could not hold a {}x{} screenshot: {}", width, height, SDL_GetError());
    return false;
  }
  bool saved = SDL_RenderReadPixels(_native, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels, surface->pitch) == 0;
  if (!saved) {
    Log::Error("[Renderer] Could not read the frame back: {}", SDL_GetError());
  } else if (IMG_SavePNG(surface, path.c_str()) != 0) {
    Log::Error("[Renderer] Could not write the screenshot {}: {}", path, IMG_GetError());
    saved = false;
  }
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace lorimend
