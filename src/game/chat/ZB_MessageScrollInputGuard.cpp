/*
 * Passes each drag start, drag step and wheel step to the spawner in the same way, and drops them
 * while no living spawner is set.
 */
#include "game/chat/ZB_MessageScrollInputGuard.h"

#include "game/chat/ZB_MessageSpawner.h"

namespace lorimend {

void ZB_MessageScrollInputGuard::OnBeginDrag(const PointerEvent&) { Notify(); }

void ZB_MessageScrollInputGuard::OnDrag(const PointerEvent&) { Notify(); }

void ZB_MessageScrollInputGuard::OnScroll(const PointerEvent&) { Notify(); }

void ZB_MessageScrollInputGuard::Notify() const {
  if (_spawner) _spawner->NotifyUserScrollInput();
}

}  // namespace lorimend
