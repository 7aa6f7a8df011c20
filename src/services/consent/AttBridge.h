#pragma once
// The platform's app-tracking permission. Only iOS asks the player for it; on the platforms this program runs on
// there is no such permission, so the status is NotApplicable from the start and a request changes nothing.

#include "services/core/modules/ModuleEnums.h"

namespace lorimend::services {

class AttBridge {
 public:
  AttBridge() = delete;

  static AttStatus GetStatus();
  // Asks the player where the platform has the permission, and answers the status it then has.
  static AttStatus Request();
  // The platform's status codes 0 to 3 in their order; any other code means the permission does not apply.
  static AttStatus MapStatus(int raw);
};

}  // namespace lorimend::services
