/*
 * Turns bands given in the node's own units into up to two fades on the draw list, pushed in
 * BeginDraw and popped in EndDraw.
 */
#include "engine/render/EdgeFade.h"

#include "engine/render/DrawList.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>

namespace lorimend {

void EdgeFade::SetTop(float units) {
  _top = std::max(0.f, units);
  SceneManager::Get().MarkChanged();
}

void EdgeFade::SetBottom(float units) {
  _bottom = std::max(0.f, units);
  SceneManager::Get().MarkChanged();
}

void EdgeFade::BeginDraw(DrawList& list) {
  const Rect world = GetNode().WorldRect();
  const float height = GetNode().LocalRect().height;
  // World height per local unit: 300 over 150 gives 2, so a band of 20 covers 40. A node without
  // height gets a band without height, which fades nothing.
  const float scale = height > 0 ? world.height / height : 0;
  _pushed = 0;
  if (_top > 0) {
    list.PushFade(world.Max().y - _top * scale, world.Max().y);
    ++_pushed;
  }
  if (_bottom > 0) {
    list.PushFade(world.y + _bottom * scale, world.y);
    ++_pushed;
  }
}

void EdgeFade::EndDraw(DrawList& list) {
  for (; _pushed > 0; --_pushed) list.PopFade();
}

void EdgeFade::OnEnable() { SceneManager::Get().MarkChanged(); }

void EdgeFade::OnDisable() { SceneManager::Get().MarkChanged(); }

}  // namespace lorimend
