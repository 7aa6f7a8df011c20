#pragma once
// The one zip extractor, for chapter packages and theme packages alike. It streams entry by entry, so memory stays
// small whatever the archive's size, and it never writes outside its folder: before anything is written, every
// entry is checked, and one absolute name, "..", backslash, drive letter, symbolic link or other special entry
// refuses the whole archive; nor does it write through a symbolic link already in the folder. A failed or cancelled
// extraction removes the files and folders it created, and keeps those that were there before.

#include "engine/io/CancelToken.h"
#include "engine/io/Workers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

enum class ZipError {
  None,
  NotAZip,       // unreadable, empty, truncated or not a zip at all
  UnsafeEntry,   // an entry that would leave the folder, or is no plain file or folder
  Corrupt,       // an entry whose data does not read back as stored
  MissingEntry,  // ExtractEntry found no entry of that name
  Write,
  Cancelled,
};

std::string_view ZipErrorName(ZipError error);

struct ZipResult {
  ZipError error = ZipError::None;
  std::string message;
  // The entry that failed, when one did.
  std::string entry;
  int files = 0;
  int64_t bytes = 0;

  bool Ok() const { return error == ZipError::None; }
};

class Zip {
 public:
  using Progress = std::function<void(float fraction)>;

  // Extracts on a worker thread once awaited; progress arrives on the main thread. Stopping the awaiting Task cancels
  // the token, and the extraction stops at its next chunk.
  static Workers::Job<ZipResult> Extract(std::filesystem::path archive, std::filesystem::path folder,
                                         Progress onProgress = {}, CancelToken cancel = CancelToken());
  // The same on the calling thread, which must not be the main thread; progress is called there too.
  static ZipResult ExtractNow(const std::filesystem::path& archive, const std::filesystem::path& folder,
                              const Progress& onProgress, const CancelToken& cancel);
  // Writes one entry, found by its exact name, to destination (replacing it). The destination's folder must exist.
  static ZipResult ExtractEntry(const std::filesystem::path& archive, std::string_view entry,
                                const std::filesystem::path& destination);
  // How many entries the archive lists; none when it does not open as a zip. Reads only the directory.
  static std::optional<int64_t> EntryCount(const std::filesystem::path& archive);
};

}  // namespace lorimend
