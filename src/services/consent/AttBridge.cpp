#include "services/consent/AttBridge.h"

namespace lorimend::services {

AttStatus AttBridge::GetStatus() { return AttStatus::NotApplicable; }

AttStatus AttBridge::Request() { return GetStatus(); }

AttStatus AttBridge::MapStatus(int raw) {
  // The platform numbers its statuses as the enumeration does.
  if (raw < static_cast<int>(AttStatus::NotDetermined) || raw > static_cast<int>(AttStatus::Authorized)) {
    return AttStatus::NotApplicable;
  }
  return static_cast<AttStatus>(raw);
}

}  // namespace lorimend::services
