/*
 * Formats a failure as one text, for example "[NotFound] gone  @ a/b", or "[NotFound] gone"
 * without a path.
 */
#include "game/content/http/SdkError.h"

#include <fmt/format.h>

namespace lorimend {

std::string SdkError::ToString() const {
  if (_path.empty()) return fmt::format("[{}] {}", SdkErrorKindName(_kind), _message);
  return fmt::format("[{}] {}  @ {}", SdkErrorKindName(_kind), _message, _path);
}

}  // namespace lorimend
