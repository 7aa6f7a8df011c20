/*
 * Works out the three folders and keeps them in one slot behind a mutex, which Install fills, or
 * else the first Get from the environment. Explicit options win over environment variables, and
 * those win over the built-in defaults. The path helpers do not use that slot: SafeJoin only
 * computes a path, while EnsureDirectory and RemoveAll change the disk and turn an error into
 * false and a log line.
 */
#include "engine/io/Folders.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

namespace lorimend {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view APP_FOLDER = "lorimend";
constexpr std::string_view ASSETS_FOLDER = "assets";
constexpr std::string_view PERSISTENT_FOLDER = "persistent";
constexpr std::string_view TEMP_FOLDER = "temp";

std::optional<fs::path> Environment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset, so the caller's default applies.
  if (!value || !*value) return std::nullopt;
  return fs::path(value);
}

// The XDG variable when it holds an absolute path, else its documented default below HOME.
fs::path XdgFolder(const char* variable, std::string_view homeFallback) {
  if (auto folder = Environment(variable); folder && folder->is_absolute()) return *folder;
  // Without HOME the default lands below the system's temporary folder, for example
  // /tmp/.local/share.
  fs::path home = Environment("HOME").value_or(fs::temp_directory_path());
  return home / homeFallback;
}

fs::path DefaultAssets() {
  if (auto folder = Environment("LORIMEND_ASSETS")) return *folder;
  return Folders::Program() / ASSETS_FOLDER;
}

bool IsDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'));
}

struct Installed {
  std::mutex mutex;
  std::optional<Folders> folders;
};

Installed& InstalledFolders() {
  // Built on the first call, so the slot is ready even for code that asks during static
  // initialisation.
  static Installed installed;
  return installed;
}

}  // namespace

Folders Folders::Resolve(const FolderOptions& options) {
  Folders folders;
  if (options.dataDir) {
    // Made absolute now, so that a later change of the working folder does not move the data.
    fs::path root = fs::absolute(*options.dataDir);
    folders._persistent = root / PERSISTENT_FOLDER;
    folders._temp = root / TEMP_FOLDER;
  } else {
    folders._persistent = XdgFolder("XDG_DATA_HOME", ".local/share") / APP_FOLDER;
    folders._temp = XdgFolder("XDG_CACHE_HOME", ".cache") / APP_FOLDER;
  }
  folders._assets = options.assetsDir ? fs::absolute(*options.assetsDir) : DefaultAssets();
  return folders;
}

void Folders::Install(Folders folders) {
  auto& installed = InstalledFolders();
  std::scoped_lock lock(installed.mutex);
  installed.folders = std::move(folders);
}

const Folders& Folders::Get() {
  auto& installed = InstalledFolders();
  std::scoped_lock lock(installed.mutex);
  if (!installed.folders) installed.folders = Resolve({});
  return *installed.folders;
}

fs::path Folders::Program() {
  std::error_code error;
  // On Linux this link points at the running binary, whatever folder the program was started from.
  fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::current_path(error);
  return executable.parent_path();
}

std::optional<fs::path> Folders::SafeJoin(const fs::path& base, std::string_view name) {
  if (name.empty() || name.front() == '/' || IsDriveLetter(name)) return std::nullopt;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return std::nullopt;
  fs::path joined = base;
  bool any = false;
  // Takes one component per round: "a//./b" gives "a", "", "." and "b", and joins as base/a/b.
  // "a/../b" is refused at its second component, although it would end inside base.
  while (!name.empty()) {
    size_t slash = name.find('/');
    std::string_view part = name.substr(0, slash);
    name = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    if (part == "..") return std::nullopt;
    if (part.empty() || part == ".") continue;
    joined /= fs::path(part);
    any = true;
  }
  if (!any) return std::nullopt;
  return joined;
}

bool Folders::EnsureDirectory(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) {
    Log::Error("[Folders] cannot create folder {}: {}", folder.string(),
               error ? error.message() : std::string("a file is in the way"));
    return false;
  }
  return true;
}

bool Folders::RemoveAll(const fs::path& path) {
  std::error_code error;
  fs::remove_all(path, error);
  if (error) {
    Log::Error("[Folders] cannot delete {}: {}", path.string(), error.message());
    return false;
  }
  return true;
}

}  // namespace lorimend
