#pragma once
// What the cloud platform's check of its own dependencies can answer; analytics and remote configuration both ask it
// before their first call.

#include <string_view>

namespace lorimend {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableUpdateRequired, Unknown };

std::string_view DependencyStatusName(DependencyStatus status);

}  // namespace lorimend
