#pragma once
// Install attribution: attribution events and revenue, the customer's id, deep links and conversion values.

#include "services/core/modules/ITarsidoModule.h"
#include "services/core/modules/ModuleEnums.h"
#include "services/core/modules/ModuleRecords.h"
#include "services/core/modules/ParameterMap.h"

#include <functional>
#include <string>
#include <string_view>

namespace lorimend::services {

class IUaModule : public virtual ITarsidoModule {
 public:
  using DeepLinkHandler = std::function<void(const DeepLinkData&)>;

  virtual void LogEvent(std::string_view eventName, const ParameterMap& parameters) = 0;
  virtual void LogRevenueEvent(std::string_view eventName, double amountUsd, const ParameterMap& parameters) = 0;
  virtual void SetCustomerUserId(std::string_view userId) = 0;
  // The module then delivers the links it has held back.
  virtual void RegisterDeepLinkHandler(DeepLinkHandler handler) = 0;
  virtual void UpdateSkanConversionValue(int fineValue, SkanCoarseValue coarseValue, bool lockWindow) = 0;
};

}  // namespace lorimend::services
