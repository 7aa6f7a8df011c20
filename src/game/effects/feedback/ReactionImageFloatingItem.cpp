#include "game/effects/feedback/ReactionImageFloatingItem.h"

#include "engine/core/Wait.h"
#include "engine/motion/TweenTargets.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scene/Pool.h"

#include <algorithm>
#include <tuple>

namespace lorimend {

void ReactionImageFloatingItem::OnCreate() { CacheReferences(); }

void ReactionImageFloatingItem::CacheReferences() {
  if (!rectTransform) rectTransform = GetNode();
  if (!image) image = GetNode().Get<Image>();
  if (!canvasGroup) canvasGroup = GetNode().GetOrAdd<CanvasGroup>();
}

void ReactionImageFloatingItem::Play(std::shared_ptr<Sprite> sprite, Vec2 startLocalPosition, Vec2 midLocalPosition,
                                     Vec2 endLocalPosition, float duration, float startRotationZ, float endRotationZ,
                                     float scale, float startOpacity, Easing moveEase, Easing fadeEase,
                                     std::function<void()> onArrived) {
  CacheReferences();
  activeTween.Kill();
  Node& node = GetNode();
  if (image) {
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
    image->SetPreserveAspect(true);
  }
  canvasGroup->SetAlpha(std::clamp(startOpacity, 0.f, 1.f));
  node.SetAnchoredPosition(startLocalPosition);
  node.SetRotation(startRotationZ);
  node.SetScale(scale);
  node.SetActive(true);
  node.SetAsLastSibling();

  _onArrived = std::move(onArrived);
  _arrivalReported = false;
  Sequence flight = Sequence::Create(*this);
  flight.Insert(0,
                TweenPath(node, {midLocalPosition, endLocalPosition}, duration, PathType::CatmullRom).Ease(moveEase));
  flight.Insert(0, TweenRotation(node, endRotationZ, duration));
  flight.Insert(FADE_START_NORMALIZED_TIME * duration,
                TweenAlpha(*canvasGroup, 0, (1 - FADE_START_NORMALIZED_TIME) * duration).Ease(fadeEase));
  flight.InsertCallback(ARRIVAL_CALLBACK_NORMALIZED_TIME * duration, [this] { ReportArrival(); });
  flight.OnComplete([this] {
    ReportArrival();
    ReturnToPool();
  });
  activeTween = flight;
}

void ReactionImageFloatingItem::ReportArrival() {
  if (_arrivalReported) return;
  _arrivalReported = true;
  // The callback may start another flight of this very item; it must not find this one's callback gone.
  auto onArrived = std::move(_onArrived);
  _onArrived = {};
  if (onArrived) onArrived();
}

void ReactionImageFloatingItem::OnDisable() {
  if (!activeTween.IsActive()) return;
  // Hidden in flight (its canvas went away): it stops where it stands, reports nothing, and goes back to the pool
  // a frame later, once the deactivation that got here has finished walking the tree.
  activeTween.Kill();
  _arrivalReported = true;
  _onArrived = {};
  std::ignore = Run(ReturnNextFrame(Ref<ReactionImageFloatingItem>(this)));
}

Task<> ReactionImageFloatingItem::ReturnNextFrame(Ref<ReactionImageFloatingItem> item) {
  co_await NextFrame();
  if (item && !item->activeTween.IsActive()) item->ReturnToPool();
}

void ReactionImageFloatingItem::OnDestroy() {
  activeTween.Kill();
  _onArrived = {};
}

void ReactionImageFloatingItem::ReturnToPool() {
  activeTween = {};
  if (auto pool = _pool.lock()) {
    pool->Return(GetNode());
  } else {
    // The spawner and its pool are gone; nothing would ever take this image again.
    GetNode().Destroy();
  }
}

}  // namespace lorimend
