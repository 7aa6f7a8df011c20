#pragma once
// The product-analytics service's dependency check, which both of its backends (analytics and progression) await
// before they send anything: true once the service is in the build and its dependencies are available, else a warning
// under the backend's tag.

#include "engine/core/Task.h"

#include <string_view>

namespace lorimend::services {

// The tag names a constant, so it outlives the wait.
Task<bool> ProductAnalyticsDependenciesAvailable(std::string_view tag);

}  // namespace lorimend::services
