/*
 * Turns a list of entries into a zip archive through libzip, written to a path the caller gives
 * or, by way of a temporary file that is read back and removed, into a string. The string comes
 * back empty when the temporary file cannot be created or the archive cannot be written.
 */
#include "testing/ZipFiles.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lorimend::testing {
namespace {
// A zip entry's Unix mode sits in the upper 16 bits of its external attributes: a regular file,
// 0100644, becomes 0x81A40000.
constexpr int UNIX_MODE_SHIFT = 16;
constexpr mode_t ENTRY_PERMISSIONS = 0644;
}  // namespace

bool WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& entry : entries) {
    zip_int64_t index;
    if (entry.type == S_IFDIR) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_RAW);
    } else {
      // The final 0 leaves the buffer with the caller, and libzip reads it only at zip_close, so
      // the entries must stay alive and unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
      if (index >= 0) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    if (index < 0) {
      zip_discard(archive);
      return false;
    }
    zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>((entry.type | ENTRY_PERMISSIONS) << UNIX_MODE_SHIFT));
  }
  return zip_close(archive) == 0;
}

std::string ZipBytes(const std::vector<ZipEntry>& entries) {
  std::string pattern = (std::filesystem::temp_directory_path() / "lorimend-zip-XXXXXX").string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return {};
  ::close(fd);
  std::filesystem::path path(pattern);
  std::string bytes;
  if (WriteZip(path, entries)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return bytes;
}

}  // namespace lorimend::testing
