/*
 * Gives each failure kind a fixed name that does not depend on its number.
 */
#include "game/content/http/Result.h"

namespace lorimend {

std::string_view SdkErrorKindName(SdkErrorKind kind) {
  switch (kind) {
    case SdkErrorKind::None:
      return "None";
    case SdkErrorKind::Offline:
      return "Offline";
    case SdkErrorKind::Timeout:
      return "Timeout";
    case SdkErrorKind::NotFound:
      return "NotFound";
    case SdkErrorKind::ServerError:
      return "ServerError";
    case SdkErrorKind::ParseError:
      return "ParseError";
    case SdkErrorKind::UnsupportedSchema:
      return "UnsupportedSchema";
    case SdkErrorKind::Cancelled:
      return "Cancelled";
    case SdkErrorKind::Unknown:
      return "Unknown";
  }
  // Reached only by a value outside the enumerators, such as a number cast to the enum; without it
  // the function would end with no return value.
  return "Unknown";
}

}  // namespace lorimend
