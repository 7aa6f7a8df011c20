#pragma once
// Writes zip archives the way a packaging tool would, stored without compression, so tests can build packages of
// any shape, hostile ones included.

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace lorimend::testing {

struct ZipEntry {
  std::string name;
  std::string content;
  mode_t type = S_IFREG;
};

// False when libzip refuses; the archive is then incomplete.
bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);
// The archive's bytes, for serving.
std::string ZipBytes(const std::vector<ZipEntry>& entries);

}  // namespace lorimend::testing
