/*
 * Moves whole files between memory and disk and reports failure through return values and the log.
 * The functions share no state, so they need no set-up and no order of calls.
 */
#include "engine/io/Files.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace lorimend {

namespace {
constexpr const char* SIDE_SUFFIX = ".new";
constexpr const char* ASIDE_SUFFIX = ".unreadable";
}  // namespace

// A file whose existence check fails counts as missing and returns without a log line. An empty
// file gives an empty string, not nullopt.
std::optional<std::string> Files::Read(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("[Files] Could not read {}", file.string());
    return std::nullopt;
  }
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    Log::Error("[Files] Could not read {} to its end", file.string());
    return std::nullopt;
  }
  return bytes;
}

bool Files::WriteAtomically(const std::filesystem::path& file, std::string_view bytes) {
  if (file.has_parent_path() && !Folders::EnsureDirectory(file.parent_path())) return false;
  // Appending to the whole path keeps the side file in the target's own folder, so "a/b.json" is
  // written as "a/b.json.new" and the rename stays within one folder.
  std::filesystem::path side = file;
  side += SIDE_SUFFIX;
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when they go out, so the flush must come before the stream is
    // tested.
    out.flush();
    if (!out) {
      Log::Error("[Files] Could not write {}", side.string());
      std::error_code ignored;
      std::filesystem::remove(side, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(side, file, error);
  if (error) {
    Log::Error("[Files] Could not move {} into place: {}", file.string(), error.message());
    return false;
  }
  return true;
}

void Files::SetAside(const std::filesystem::path& file, std::string_view problem) {
  std::filesystem::path aside = file;
  aside += ASIDE_SUFFIX;
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  Log::Error("[Files] {} could not be read ({}); set aside as {}", file.string(), problem, aside.filename().string());
}

}  // namespace lorimend
