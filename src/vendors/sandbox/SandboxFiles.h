#pragma once
// Files of the sandbox services: all under persistent/sandbox/, read whole and written whole through a side file
// that is renamed into place, so a kill never leaves half a file.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class SandboxFiles {
 public:
  static std::filesystem::path Folder();
  // None for a missing file; an unreadable one is logged.
  static std::optional<std::string> Read(const std::filesystem::path& file);
  // False, with a logged error, when the file cannot be written.
  static bool Write(const std::filesystem::path& file, std::string_view text);
  // Moves a file that could not be understood out of the way, keeping it for a look.
  static void SetAside(const std::filesystem::path& file, std::string_view problem);
};

}  // namespace lorimend
