#pragma once
// One element of a panel's cascade: its rectangle and opacity group, with the scale, position and alpha it rests at,
// captured when the cascade opens so that every animation can put it back exactly.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/render/CanvasGroup.h"
#include "engine/scene/Node.h"

namespace lorimend {

struct CascadeItem {
  CascadeItem(Node* transform, CanvasGroup* group, bool isBackground, bool allowMove)
      : Transform(transform),
        Group(group),
        BaseScale(transform ? transform->Scale() : Vec2(1, 1)),
        BasePosition(transform ? transform->AnchoredPosition() : Vec2(0, 0)),
        BaseAlpha(group ? group->Alpha() : 1.f),
        IsBackground(isBackground),
        AllowMove(allowMove && !isBackground) {}

  bool IsValid() const { return Transform && Group; }

  Ref<Node> Transform;
  Ref<CanvasGroup> Group;
  Vec2 BaseScale;
  Vec2 BasePosition;
  float BaseAlpha;
  bool IsBackground;
  bool AllowMove;
};

}  // namespace lorimend
