#pragma once
// Free-form values that analytics and attribution calls carry, kept in the order they were added: several services
// send their parameters in exactly that order.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lorimend {

// std::monostate is a value the caller left absent.
using ParameterValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string>;

using EventParameters = std::vector<std::pair<std::string, ParameterValue>>;

}  // namespace lorimend
