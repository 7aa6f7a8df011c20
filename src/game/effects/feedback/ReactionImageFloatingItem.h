#pragma once
// One pooled reaction image in flight: it flies its sprite along a curve through a middle point, turns a little and
// fades in the last part of the flight, reports its arrival once at ARRIVAL_CALLBACK_NORMALIZED_TIME of the flight
// (or at its end, when that mark was missed), then goes back to the pool it came from. Disabled in flight, it stops
// where it stands and goes back to the pool without reporting an arrival. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/motion/Easing.h"
#include "engine/motion/Sequence.h"
#include "engine/scene/Component.h"

#include <functional>
#include <memory>

namespace lorimend {

class CanvasGroup;
class Image;
class NodePool;
class Sprite;

class ReactionImageFloatingItem final : public Component {
 public:
  static constexpr float ARRIVAL_CALLBACK_NORMALIZED_TIME = 0.8f;
  static constexpr float FADE_START_NORMALIZED_TIME = 0.62f;

  Ref<Node> rectTransform;
  Ref<Image> image;
  Ref<CanvasGroup> canvasGroup;
  Sequence activeTween;

  // Positions are local to the parent; angles are degrees counter-clockwise.
  void Play(std::shared_ptr<Sprite> sprite, Vec2 startLocalPosition, Vec2 midLocalPosition, Vec2 endLocalPosition,
            float duration, float startRotationZ, float endRotationZ, float scale, float startOpacity, Easing moveEase,
            Easing fadeEase, std::function<void()> onArrived = {});

  bool IsFlying() const { return activeTween.IsActive(); }

  // The pool the item returns to; set by whoever takes it from one.
  void SetPool(const std::shared_ptr<NodePool>& pool) { _pool = pool; }

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void CacheReferences();
  void ReportArrival();
  void ReturnToPool();
  static Task<> ReturnNextFrame(Ref<ReactionImageFloatingItem> item);

  std::function<void()> _onArrived;
  bool _arrivalReported = false;
  std::weak_ptr<NodePool> _pool;
};

}  // namespace lorimend
