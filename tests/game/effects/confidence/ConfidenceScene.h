#pragma once
// A confidence meter for tests: points 100 units apart along a flat track (0 at x -100, 50 at 0, 100 at +100), a
// label under each point, the ticker and its "updating" halo, on a canvas that fills the screen.

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "game/effects/confidence/ConfidenceBarController.h"

#include <string>

namespace lorimend::testing {

inline constexpr float POINT_SPACING = 100;

inline Node& ScreenCanvas(Node& root) {
  Node& canvas = root.AddChild("canvas");
  canvas.Stretch();
  canvas.Add<Canvas>();
  return canvas;
}

// The bar is built inactive and wakes when the caller activates it.
inline ConfidenceBarController& TestBar(Node& parent, const std::string& name = "bar") {
  Node& node = parent.AddChild(name, false);
  node.Place({0.5f, 0.5f}, {3 * POINT_SPACING, POINT_SPACING});
  auto& bar = node.Add<ConfidenceBarController>();
  auto point = [&node](const char* pointName, float x) -> Node& {
    Node& p = node.AddChild(pointName);
    p.Place({0.5f, 0.5f}, {0, 0}, {x, 0});
    return p;
  };
  bar.leftPoint = &point("left", -POINT_SPACING);
  bar.middlePoint = &point("middle", 0);
  bar.rightPoint = &point("right", POINT_SPACING);
  bar.sliderValueUpdating = &point("updating", 0);
  bar.tickerToMove = &point("ticker", 0);
  auto label = [&node](const char* labelName, float x) -> Label* {
    Node& p = node.AddChild(labelName);
    p.Place({0.5f, 0.5f}, {POINT_SPACING, POINT_SPACING / 2}, {x, -POINT_SPACING / 2});
    return &p.Add<Label>();
  };
  bar.leftText = label("leftText", -POINT_SPACING);
  bar.middleText = label("middleText", 0);
  bar.rightText = label("rightText", POINT_SPACING);
  return bar;
}

// The ticker's place along the track, relative to the middle point.
inline float TickerX(const ConfidenceBarController& bar) {
  return bar.tickerToMove->AnchoredPosition().x - bar.middlePoint->AnchoredPosition().x;
}

}  // namespace lorimend::testing
