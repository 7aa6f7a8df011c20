#pragma once
// The platform's network-reachability flag. Linux offers no cheap and reliable one, so the flag is on unless told
// otherwise: the playtest driver's "network off" and "network on" set it, and requests fail at once while it is off.
// Main thread only.

#include "engine/core/Signal.h"

namespace lorimend {

class Reachability {
 public:
  static bool IsReachable() { return _reachable; }
  // Emits Changed only when the flag really changes.
  static void Set(bool reachable);
  static Signal<bool>& Changed();

 private:
  static inline bool _reachable = true;
};

}  // namespace lorimend
