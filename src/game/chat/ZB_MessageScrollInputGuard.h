#pragma once
// Sits on the chat's scroll view and tells the message spawner of the reader's own scrolling (drags and wheel steps),
// which the spawner uses to stop following new messages while the reader looks at older ones.

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/input/PointerEvents.h"

namespace lorimend {

class ZB_MessageSpawner;

class ZB_MessageScrollInputGuard : public Component,
                                   public IBeginDragHandler,
                                   public IDragHandler,
                                   public IScrollHandler {
 public:
  void Init(ZB_MessageSpawner& spawner) { _spawner = spawner; }
  ZB_MessageSpawner* Spawner() const { return _spawner.Get(); }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnScroll(const PointerEvent& event) override;

 private:
  // The spawner points its guard at itself when it adds one.
  friend class ZB_MessageSpawner;

  void Notify() const;

  Ref<ZB_MessageSpawner> _spawner;
};

}  // namespace lorimend
