#pragma once
// Named remote-configuration values kept as files under the persistent folder, so that a launch without network
// starts from the last value received. Values are only ever overwritten, never expired.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class CommonRemoteConfigCache {
 public:
  static constexpr const char* FOLDER = "rc_cache";

  static std::filesystem::path Dir();
  // None for a name that is not one plain file name.
  static std::optional<std::filesystem::path> PathFor(std::string_view name);
  static bool Has(std::string_view name);
  // Nothing for an empty name or text.
  static void Save(std::string_view name, std::string_view json);
  // None for an empty name, a missing or empty file, or one that cannot be read.
  static std::optional<std::string> Load(std::string_view name);
};

}  // namespace lorimend
