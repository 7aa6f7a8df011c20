#pragma once
// The service modules' parameters in the forms the outside services take them.

#include "services/core/modules/ParameterMap.h"

#include "vendors/EventParameters.h"
#include "vendors/ProductAnalytics.h"

#include <string>
#include <vector>

namespace lorimend::services {

// Same keys, same order, same values.
EventParameters ToVendorParameters(const ParameterMap& parameters);
// Integers stay integers, numbers floating point, booleans become 1 or 0, texts stay texts.
std::vector<AnalyticsParameter> ToAnalyticsParameters(const ParameterMap& parameters);
// Texts as they are, numbers in their shortest form, booleans "True" or "False".
std::string TextOf(const ParameterValue& value);

}  // namespace lorimend::services
