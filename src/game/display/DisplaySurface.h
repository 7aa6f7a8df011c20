#pragma once
// The screen as the display-quality controller sees it: the device's native pixel size, the size the window shows,
// and the resolution frames are drawn at. Frames are drawn by the renderer at a share of the native pixels and
// stretched over the window, so a lower resolution costs sharpness only; input stays in window pixels.

namespace lorimend {

struct PixelSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

class DisplaySurface {
 public:
  DisplaySurface() = delete;

  // Whether a renderer draws the frames (the main display); without one there is nothing to scale.
  static bool HasMainDisplay();
  // The renderer's output in device pixels; zeros without a main display.
  static PixelSize NativeSize();
  // The window's size in pixels, as the scene sees it.
  static PixelSize ScreenSize();
  // Frames are drawn at that size, stretched over the native pixels of the given base size.
  static void SetRenderingResolution(PixelSize size, PixelSize base);
  // The size frames are drawn at; zeros without a main display.
  static PixelSize RenderingResolution();
};

}  // namespace lorimend
