#include "services/analytics/VendorParameters.h"

#include "engine/core/Format.h"

#include <type_traits>

namespace lorimend::services {

EventParameters ToVendorParameters(const ParameterMap& parameters) {
  EventParameters converted;
  converted.reserve(parameters.Size());
  for (const auto& entry : parameters) {
    converted.emplace_back(
        entry.key, std::visit([](const auto& value) { return lorimend::ParameterValue(value); }, entry.value.Value()));
  }
  return converted;
}

std::vector<AnalyticsParameter> ToAnalyticsParameters(const ParameterMap& parameters) {
  std::vector<AnalyticsParameter> converted;
  converted.reserve(parameters.Size());
  for (const auto& entry : parameters) {
    auto value = std::visit(
        [](const auto& v) -> decltype(AnalyticsParameter::value) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, bool>)
            return int64_t{v ? 1 : 0};
          else if constexpr (std::is_same_v<V, int32_t>)
            return int64_t{v};
          else
            return v;
        },
        entry.value.Value());
    converted.push_back({entry.key, std::move(value)});
  }
  return converted;
}

std::string TextOf(const ParameterValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>)
          return v;
        else if constexpr (std::is_same_v<V, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<V, double>)
          return ShortestText(v);
        else
          return std::to_string(v);
      },
      value.Value());
}

}  // namespace lorimend::services
