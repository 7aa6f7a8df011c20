#include "vendors/sandbox/SandboxFiles.h"

#include "engine/core/Log.h"
#include "engine/io/Folders.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace lorimend {

namespace {
constexpr const char* FOLDER_NAME = "sandbox";
constexpr const char* SIDE_SUFFIX = ".new";
constexpr const char* ASIDE_SUFFIX = ".unreadable";
}  // namespace

std::filesystem::path SandboxFiles::Folder() { return Folders::Get().Persistent() / FOLDER_NAME; }

std::optional<std::string> SandboxFiles::Read(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("[Sandbox] Could not read {}", file.string());
    return std::nullopt;
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SandboxFiles::Write(const std::filesystem::path& file, std::string_view text) {
  if (!Folders::EnsureDirectory(file.parent_path())) return false;
  std::filesystem::path side = file;
  side += SIDE_SUFFIX;
  {
    std::ofstream out(side, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      Log::Error("[Sandbox] Could not write {}", side.string());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(side, file, error);
  if (error) {
    Log::Error("[Sandbox] Could not move {} into place: {}", file.string(), error.message());
    return false;
  }
  return true;
}

void SandboxFiles::SetAside(const std::filesystem::path& file, std::string_view problem) {
  std::filesystem::path aside = file;
  aside += ASIDE_SUFFIX;
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  Log::Error("[Sandbox] {} could not be read ({}); set aside as {}", file.string(), problem, aside.filename().string());
}

}  // namespace lorimend
