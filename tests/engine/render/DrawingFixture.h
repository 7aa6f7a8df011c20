#pragma once
// A real window on the offscreen video driver with the software device, an empty scene and one canvas at a quarter
// of the reference size, so that four canvas units make one pixel of the screenshots the tests read back.

#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lorimend::testing {

class DrawingFixture : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 270;
  static constexpr int HEIGHT = 480;
  static constexpr float UNITS_PER_PIXEL = 4;

  void SetUp() override {
    SceneManager::Get().Register("drawing", [](Scene&) {});
    SceneManager::Get().LoadNow("drawing");
    window = Window::Open({.title = "drawing",
                           .width = static_cast<int>(windowSize.x),
                           .height = static_cast<int>(windowSize.y),
                           .resizable = false,
                           .hidden = true});
    ASSERT_TRUE(window);
    renderer = Renderer::Create(*window, {.headless = headless, .software = true});
    ASSERT_TRUE(renderer);
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvas = &canvasNode->Add<Canvas>();
  }

  void TearDown() override {
    // Textures go before the device they live on.
    SceneManager::Get().UnloadAll();
    renderer.reset();
    window.reset();
  }

  // A child placed by its bottom left corner, in canvas units.
  static Node& Place(Node& parent, const std::string& name, Rect rect) {
    Node& node = parent.AddChild(name);
    node.Place({0, 0}, rect.Size(), rect.Min());
    return node;
  }

  Bitmap Shot(const std::string& name = "shot");
  // A pixel of a screenshot, counted from its top left as screens are.
  static Color PixelAt(const Bitmap& shot, int x, int yFromTop) { return shot.At(x, shot.Height() - 1 - yFromTop); }
  // The screen pixel at the centre of a point given in canvas units.
  static Color CanvasPixel(const Bitmap& shot, Vec2 canvasPoint) {
    return shot.At(static_cast<int>(canvasPoint.x / UNITS_PER_PIXEL),
                   static_cast<int>(canvasPoint.y / UNITS_PER_PIXEL));
  }

  bool headless = true;
  Vec2 windowSize{WIDTH, HEIGHT};
  SteppedFrames frames;
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

// Channels within a couple of steps of 8 bits, for filtering and rounding.
::testing::AssertionResult SameColor(const Color& actual, const Color& expected, float tolerance = 3 / 255.f);
Color Over(const Color& top, const Color& bottom);

}  // namespace lorimend::testing
