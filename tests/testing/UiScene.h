/*
 * Builds a small UI scene for pointer tests: the fixture loads an empty scene and adds a canvas,
 * and tests place boxes on it and attach recorders. A tap goes in as window pixels, and the
 * handlers it reaches append to one shared list, which a test compares with the order it expects.
 */
#pragma once
// A scene with one full-screen canvas at the reference size, boxes to hit, and a component that records every
// pointer event it receives.

#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Graphic.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/input/PointerInput.h"
#include "testing/SteppedFrames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lorimend::testing {

class Box : public Graphic {
 public:
  void Draw(DrawList& list) override {
    // Taking the corners from the node makes the quad follow its place in the world; without a
    // texture it shows the graphic's colour alone.
    Vec2 corners[4];
    GetNode().WorldCorners(corners);
    list.AddQuad(nullptr, corners, {0, 0, 1, 1}, GetColor());
  }
};

// One list for all recorders, so it shows the order of events across nodes. It outlives each test,
// which is why SetUp clears it.
inline std::vector<std::string> events;

class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerLeaveHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
 public:
  void OnPointerEnter(const PointerEvent&) override { Record("enter"); }
  void OnPointerLeave(const PointerEvent&) override { Record("leave"); }
  void OnPointerDown(const PointerEvent&) override { Record("down"); }
  void OnPointerUp(const PointerEvent&) override { Record("up"); }
  void OnPointerClick(const PointerEvent&) override { Record("click"); }

 protected:
  // A press on a node named "a" is recorded as "a.down", so nodes need different names to be told
  // apart.
  void Record(const char* what) { events.push_back(GetNode().Name() + "." + what); }
};

// Dragging and scrolling are kept apart from Recorder, so a test can choose whether a node handles
// them at all.
class DragRecorder : public Recorder,
                     public IInitializeDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
 public:
  void OnInitializeDrag(const PointerEvent&) override { Record("initdrag"); }
  void OnBeginDrag(const PointerEvent&) override { Record("begindrag"); }
  void OnDrag(const PointerEvent&) override { Record("drag"); }
  void OnEndDrag(const PointerEvent&) override { Record("enddrag"); }
  void OnScroll(const PointerEvent&) override { Record("scroll"); }
};

class UiScene : public ::testing::Test {
 public:
  // A box placed from its parent's bottom left corner.
  Node& AddBox(Node& parent, std::string name, Rect rect) {
    Node& node = parent.AddChild(std::move(name));
    // The size and the lower left corner both come from rect, so a Rect in the parent's
    // coordinates describes the box directly.
    node.Place({0, 0}, rect.Size(), rect.Min());
    node.Add<Box>();
    return node;
  }

 protected:
  void SetUp() override {
    events.clear();
    SceneManager::Get().Register("ui", [](Scene&) {});
    SceneManager::Get().LoadNow("ui");
    canvasNode = &SceneManager::Get().Active()->Root().AddChild("canvas");
    canvasNode->Stretch();
    canvasNode->Add<Canvas>();
  }

  // Window pixels count from the top left; the scene's y points up.
  static Vec2 Window(Vec2 world) { return {world.x, SceneManager::Get().ScreenSize().y - world.y}; }
  // Takes scene coordinates, like those of a box placed on the canvas, and runs one frame before
  // returning.
  void Tap(Vec2 world) {
    PointerInput::Tap(Window(world));
    frames.Step();
  }

  SteppedFrames frames;
  Node* canvasNode = nullptr;
};

}  // namespace lorimend::testing
