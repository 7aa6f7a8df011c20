/*
 * The first Update that finds the bar with a height records the authored layout, and later frames
 * work from those figures. Update derives the bar's top and height, then passes the bar's bottom
 * edge to PlaceTextArea. Both steps remember what they last applied and skip the write when
 * nothing has moved enough.
 */
#include "game/hud/MissionBarSlim.h"

#include "engine/render/Canvas.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

namespace {

// Indexes into the four corners that WorldCorners fills.
constexpr int BOTTOM_LEFT = 0;
constexpr int TOP_LEFT = 1;

}  // namespace

void MissionBarSlim::OnCreate() {
  _parent = GetNode().Parent();
  _canvas = GetNode().GetInParent<Canvas>();
}

float MissionBarSlim::EdgeAt(const Node& rect, int corner) const {
  Vec2 corners[4];
  rect.WorldCorners(corners);
  Vec2 local = Apply(_parent->WorldToLocal(), corners[corner]);
  // Subtracting the lower edge of the parent's rectangle makes the height independent of the
  // parent's pivot.
  return local.y - _parent->LocalRect().y;
}

float MissionBarSlim::TopEdge(const Node& rect) const { return EdgeAt(rect, TOP_LEFT); }
float MissionBarSlim::BottomEdge(const Node& rect) const { return EdgeAt(rect, BOTTOM_LEFT); }

void MissionBarSlim::PlaceVertically(Node& rect, float bottom, float top) {
  rect.SetAnchors({rect.AnchorMin().x, 0}, {rect.AnchorMax().x, 0});
  float height = top - bottom;
  rect.SetSizeDelta({rect.SizeDelta().x, height});
  // The anchored position places the pivot, not the edge. Bottom 200, top 500 and a pivot of 0.5
  // give height 300 and position 350.
  rect.SetAnchoredPosition({rect.AnchoredPosition().x, bottom + rect.Pivot().y * height});
}

// At 1080 pixels and 480 dpi the short side is 2.25 inches, so the phone banner applies:
// 480*50/160 = 150 pixels, or 150 units at scale 1. A scale near zero is replaced by 1 to keep the
// division sensible.
float MissionBarSlim::BannerHeightUnits(float shortSidePixels, float dpi, float canvasScale) {
  float density = dpi > 0 ? dpi : DEFAULT_DPI;
  float bannerDp = shortSidePixels / density >= TABLET_SHORT_SIDE_INCHES ? TABLET_BANNER_DP : PHONE_BANNER_DP;
  float pixels = density * bannerDp / DEFAULT_DPI;
  float scale = canvasScale > MIN_SCALE_FACTOR ? canvasScale : 1;
  return std::clamp(pixels / scale, MIN_BANNER_UNITS, MAX_BANNER_UNITS);
}

void MissionBarSlim::Update() {
  Node& bar = GetNode();
  if (!_parent || !missionContent) return;
  // Captured once, before this component resizes the bar; later readings would return its own
  // placement.
  if (!_captured && bar.Size().y > 0) {
    _fullHeight = bar.Size().y;
    _authoredTop = TopEdge(bar);
    if (textArea) _gap = BottomEdge(bar) - TopEdge(*textArea);
    _captured = true;
  }
  if (!_captured) return;
  float top = videoMask && videoMask->Size().y > VIDEO_MIN_HEIGHT ? BottomEdge(*videoMask) : _authoredTop;
  float height = missionContent->ActiveSelf() ? _fullHeight : slimHeight;
  // The height is compared exactly, so switching between full and slim applies at once, while a
  // small drift of the top is ignored.
  if (std::abs(top - _lastMissionTop) > MOVE_THRESHOLD || height != _lastMissionH) {
    PlaceVertically(bar, top - height, top);
    _lastMissionTop = top;
    _lastMissionH = height;
  }
  // Runs even when the bar stays put, because the banner can appear or go on its own.
  PlaceTextArea(top - height);
}

void MissionBarSlim::PlaceTextArea(float barBottom) {
  if (!textArea) return;
  float top = barBottom - _gap;
  float bottom = bottomPad;
  if (bannerVisible && bannerVisible()) {
    Rect screen = _canvas ? _canvas->GetNode().WorldRect() : GetNode().WorldRect();
    float scale = _canvas ? _canvas->ScaleFactor() : 1;
    bottom = BannerHeightUnits(std::min(screen.width, screen.height), 0, scale) + bannerPad;
  }
  // Both edges must be still to skip; a move of either one places the whole area again.
  if (std::abs(top - _lastTop) < MOVE_THRESHOLD && std::abs(bottom - _lastBottom) < MOVE_THRESHOLD) return;
  PlaceVertically(*textArea, bottom, top);
  _lastTop = top;
  _lastBottom = bottom;
}

}  // namespace lorimend
