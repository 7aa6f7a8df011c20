#pragma once
// A timeline of tweens, intervals, callbacks and other sequences, played as one: it starts, loops, pauses, completes
// and is killed as a tween is, and each item starts (and captures its start value) when the timeline reaches it.
//
//   Sequence::Create(panel).Unscaled().KillWhenInactive(panel)
//       .Insert(0.05f, TweenAlpha(group, 1, 0.16f))
//       .Join(TweenScaleY(item, 1.12f, 0.2f))
//       .AppendCallback([this] { Restore(); });

#include "engine/motion/Tween.h"

#include <functional>

namespace lorimend {

class Sequence final : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  // A sequence belongs to an owner: it ends with it, and KillTweensOf(owner) kills it.
  static Sequence Create(Object& owner);

  // Tweens and sequences join a sequence before they start (in the frame they are made), once, and not
  // endlessly looping; anything else is logged and left alone.
  Sequence Append(const TweenHandle& tween) const;
  // At the same time as the last appended, joined or inserted item.
  Sequence Join(const TweenHandle& tween) const;
  Sequence Insert(float atSeconds, const TweenHandle& tween) const;
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;
  // Delay and every loop included; infinity when it loops for ever.
  float Duration() const;

 private:
  friend class TweenManager;
  Sequence(uint32_t index, uint32_t generation) : TweenSettings(index, generation) {}
};

}  // namespace lorimend
