/*
 * Keeps a plain pointer to the program's store without owning it, and throws while none is set.
 */
#include "services/core/ServicePreferences.h"

#include <stdexcept>

namespace lorimend::services {

void ServicePreferences::Use(Preferences* store) { _store = store; }

Preferences& ServicePreferences::Get() {
  if (!_store) throw std::logic_error("the service modules were given no preference store");
  return *_store;
}

}  // namespace lorimend::services
