#pragma once
// Keeps the mission bar right under the video frame, at its full height while a mission shows and slim otherwise,
// and sizes the chat text area between the bar and the bottom of the screen, above the banner when one shows.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

#include <functional>
#include <limits>

namespace lorimend {

class Canvas;
class Node;

class MissionBarSlim : public Component {
 public:
  static constexpr float VIDEO_MIN_HEIGHT = 10;
  static constexpr float MOVE_THRESHOLD = 0.5f;
  static constexpr float DEFAULT_DPI = 160;
  static constexpr float TABLET_SHORT_SIDE_INCHES = 4.8f;
  static constexpr float TABLET_BANNER_DP = 90;
  static constexpr float PHONE_BANNER_DP = 50;
  static constexpr float MIN_BANNER_UNITS = 120;
  static constexpr float MAX_BANNER_UNITS = 300;
  static constexpr float MIN_SCALE_FACTOR = 0.01f;

  // Whether the bottom banner shows; filled by whoever shows it. Unset, no banner shows.
  static inline std::function<bool()> bannerVisible;

  Ref<Node> missionContent;
  Ref<Node> textArea;
  Ref<Node> videoMask;
  float slimHeight = 14;
  float bottomPad = 36;
  float bannerPad = 80;

  // The banner's height in canvas units for a screen's shorter side in pixels and its dpi (0 when unknown).
  static float BannerHeightUnits(float shortSidePixels, float dpi, float canvasScale);

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  static constexpr float UNSET = std::numeric_limits<float>::lowest();

  // Heights above the parent's bottom, in the parent's space.
  float TopEdge(const Node& rect) const;
  float BottomEdge(const Node& rect) const;
  float EdgeAt(const Node& rect, int corner) const;
  // Anchors the rectangle to the parent's bottom with these heights of its bottom and top edges.
  static void PlaceVertically(Node& rect, float bottom, float top);
  void PlaceTextArea(float barBottom);

  Ref<Node> _parent;
  Ref<Canvas> _canvas;
  float _fullHeight = 0;
  float _gap = 0;
  float _authoredTop = 0;
  bool _captured = false;
  float _lastMissionTop = UNSET;
  float _lastMissionH = UNSET;
  float _lastTop = UNSET;
  float _lastBottom = UNSET;
};

}  // namespace lorimend
