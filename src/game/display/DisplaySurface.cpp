/*
 * Translates between the renderer's floating-point sizes and whole pixels, and turns a wanted
 * frame size into the single scale factor the renderer takes. It keeps no state: each call asks
 * for the current renderer again.
 */
#include "game/display/DisplaySurface.h"

#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

#include <cmath>

namespace lorimend {

namespace {

PixelSize ToPixels(Vec2 size) { return {static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))}; }

}  // namespace

bool DisplaySurface::HasMainDisplay() { return Renderer::Current() != nullptr; }

PixelSize DisplaySurface::NativeSize() {
  Renderer* renderer = Renderer::Current();
  return renderer ? ToPixels(renderer->OutputSize()) : PixelSize{};
}

PixelSize DisplaySurface::ScreenSize() { return ToPixels(SceneManager::Get().ScreenSize()); }

void DisplaySurface::SetRenderingResolution(PixelSize size, PixelSize base) {
  Renderer* renderer = Renderer::Current();
  if (!renderer || base.width <= 0) return;
  // Only the widths set the scale: 918 over a base of 1080 gives 0.85, applied to both sides.
  renderer->SetRenderScale(static_cast<float>(size.width) / static_cast<float>(base.width));
}

PixelSize DisplaySurface::RenderingResolution() {
  Renderer* renderer = Renderer::Current();
  return renderer ? ToPixels(renderer->RenderSize()) : PixelSize{};
}

}  // namespace lorimend
