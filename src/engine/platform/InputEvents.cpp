#include "engine/platform/InputEvents.h"

namespace lorimend {

InputEvents& InputEvents::Get() {
  static InputEvents events;
  return events;
}

}  // namespace lorimend
