#pragma once
// Whole-file reads and writes, the one way the program moves a file's text in or out. A write goes to a side file
// that is renamed into place, so a kill at any instant leaves either the old file or the new one, never half.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class Files {
 public:
  // The file's bytes; none for a missing file. A file that exists but cannot be read is also none, with a logged
  // error.
  static std::optional<std::string> Read(const std::filesystem::path& file);
  // Creates missing parent folders. False, with a logged error, when the file cannot be written.
  static bool WriteAtomically(const std::filesystem::path& file, std::string_view bytes);
  // Moves a file that could not be understood out of the way as FILE.unreadable, keeping it for a look, and logs why.
  static void SetAside(const std::filesystem::path& file, std::string_view problem);
};

}  // namespace lorimend
