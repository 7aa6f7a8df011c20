#pragma once
// Softens the top and bottom edges of its node's subtree: across a band at each edge, measured in the node's own
// units, what the subtree draws fades out toward that edge, so that a scrolling list melts into what lies around it
// rather than being cut off. It only draws: what a band hides still takes input.

#include "engine/render/Graphic.h"

namespace lorimend {

class EdgeFade : public DrawScope {
 public:
  float Top() const { return _top; }
  void SetTop(float units);
  float Bottom() const { return _bottom; }
  void SetBottom(float units);

  void BeginDraw(DrawList& list) override;
  void EndDraw(DrawList& list) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float _top = 0;
  float _bottom = 0;
  int _pushed = 0;
};

}  // namespace lorimend
