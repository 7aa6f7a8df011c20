/*
 * Turns a dependency status into fixed text; Unknown and a value outside the enum both leave the
 * switch and end at the same last return.
 */
#include "vendors/PlatformDependencies.h"

namespace lorimend {

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdateRequired:
      return "UnavailableUpdateRequired";
    case DependencyStatus::Unknown:
      break;
  }
  return "Unknown";
}

}  // namespace lorimend
