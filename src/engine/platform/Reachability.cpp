/*
 * Keeps one process-wide flag and announces its changes: the new value is stored and logged before
 * Changed emits, so a listener that calls IsReachable already reads it.
 */
#include "engine/platform/Reachability.h"

#include "engine/core/Log.h"

namespace lorimend {

void Reachability::Set(bool reachable) {
  if (reachable == _reachable) return;
  _reachable = reachable;
  Log::Info("[Reachability] network {}", reachable ? "reachable" : "not reachable");
  Changed().Emit(reachable);
}

Signal<bool>& Reachability::Changed() {
  static Signal<bool> changed;
  return changed;
}

}  // namespace lorimend
