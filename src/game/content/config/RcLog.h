#pragma once
// Writes a remote-configuration value into the log on one line or several, so that a long document survives log
// viewers that cut long lines.

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class RcLog {
 public:
  // Characters (code points) per log line.
  static constexpr size_t CHUNK = 1200;

  static void Dump(std::string_view param, const std::optional<std::string>& json);
};

}  // namespace lorimend
