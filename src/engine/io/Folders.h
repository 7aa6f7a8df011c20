#pragma once
// Where the program keeps its files: the persistent folder (preferences, saved packages), the temporary cache
// (downloads, extracted chapters; may vanish between runs) and the read-only assets shipped with the program. The
// defaults follow the XDG folders; --data-dir puts persistent and temp under one folder instead.
//
// Names that come from outside (a server's file names, zip entries) are joined with SafeJoin, the one way to build a
// path from a name: it refuses any name that would leave its folder.

#include <filesystem>
#include <optional>
#include <string_view>

namespace lorimend {

struct FolderOptions {
  // Holds persistent/ and temp/ in place of the XDG folders.
  std::optional<std::filesystem::path> dataDir{};
  std::optional<std::filesystem::path> assetsDir{};
};

class Folders {
 public:
  // Reads XDG_DATA_HOME, XDG_CACHE_HOME, HOME and LORIMEND_ASSETS for what the options leave open.
  static Folders Resolve(const FolderOptions& options);
  // Once at start-up, before anything reads the folders; until then Get() resolves the defaults.
  static void Install(Folders folders);
  static const Folders& Get();

  const std::filesystem::path& Persistent() const { return _persistent; }
  const std::filesystem::path& Temp() const { return _temp; }
  const std::filesystem::path& Assets() const { return _assets; }
  // The folder the running program lies in (the working folder when the system will not say).
  static std::filesystem::path Program();

  // base/name, or nothing when name is empty, absolute, holds "..", a backslash or a drive letter, or names the
  // base itself. Empty and "." components are dropped.
  static std::optional<std::filesystem::path> SafeJoin(const std::filesystem::path& base, std::string_view name);
  // Creates the folder and its missing parents; false, and a logged error, when that fails.
  static bool EnsureDirectory(const std::filesystem::path& folder);
  // Deletes the file or the folder with all it holds; true when nothing is left. A missing path is no error.
  static bool RemoveAll(const std::filesystem::path& path);

 private:
  std::filesystem::path _persistent;
  std::filesystem::path _temp;
  std::filesystem::path _assets;
};

}  // namespace lorimend
