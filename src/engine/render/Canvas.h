#pragma once
// The root of a drawn interface. It fits its node to the screen, scaled from the 1080x1920 reference so that the
// width or the height (or a mix) matches, and orders itself among the other canvases by sort order. Everything
// drawn lies on a canvas; a nested canvas draws inline with its parent unless it overrides the sorting.

#include "engine/core/Geometry.h"
#include "engine/scene/Component.h"

#include <vector>

namespace lorimend {

class Canvas : public Component {
 public:
  static constexpr Vec2 REFERENCE_SIZE{1080, 1920};

  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order);
  bool OverrideSorting() const { return _overrideSorting; }
  void SetOverrideSorting(bool overrides);
  // 0 matches the reference width, 1 its height; in between blends the two logarithmically.
  float MatchWidthOrHeight() const { return _match; }
  void SetMatchWidthOrHeight(float match);

  bool IsRoot() const;
  // Canvas units to window pixels.
  float ScaleFactor() const { return _scaleFactor; }
  // The screen's unsafe edges (notches, rounded corners), in this canvas's units.
  Insets SafeArea() const;

  // Root canvases and overriding nested ones, in the order they are drawn: by sort order, then scene and tree order.
  static std::vector<Canvas*> InDrawOrder();

  // Refits the node to the screen; the renderer calls it before layout each frame.
  void Fit();
  static void FitAll();

 protected:
  void OnEnable() override;

 private:
  int _sortOrder = 0;
  bool _overrideSorting = false;
  float _match = 0;
  float _scaleFactor = 1;
};

}  // namespace lorimend
