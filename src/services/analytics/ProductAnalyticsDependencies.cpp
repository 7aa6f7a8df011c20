#include "services/analytics/ProductAnalyticsDependencies.h"

#include "services/core/logging/TarsidoLog.h"
#include "vendors/ProductAnalytics.h"
#include "vendors/Vendors.h"

namespace lorimend::services {

Task<bool> ProductAnalyticsDependenciesAvailable(std::string_view tag) {
  ProductAnalytics* service = Vendor<ProductAnalytics>::Get();
  if (!service) {
    TarsidoLog::Warn(tag, "Product analytics service is not part of this build; nothing is sent.");
    co_return false;
  }
  DependencyStatus status = co_await service->CheckAndFixDependencies();
  if (status != DependencyStatus::Available) {
    TarsidoLog::Warn(tag, "Product analytics dependencies not available: {}", DependencyStatusName(status));
    co_return false;
  }
  co_return Vendor<ProductAnalytics>::Get() != nullptr;
}

}  // namespace lorimend::services
