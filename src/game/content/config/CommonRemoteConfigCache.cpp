/*
 * Stores each named value as one JSON file, with PathFor turning names into paths for saving,
 * loading and checking alike. Failures are logged or returned as none, so a caller can carry on
 * without the cache.
 */
#include "game/content/config/CommonRemoteConfigCache.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"

#include <string>
#include <system_error>

namespace lorimend {
namespace {

constexpr std::string_view EXTENSION = ".json";

}  // namespace

std::filesystem::path CommonRemoteConfigCache::Dir() { return Folders::Get().Persistent() / FOLDER; }

std::optional<std::filesystem::path> CommonRemoteConfigCache::PathFor(std::string_view name) {
  // A slash would make the name a path into a subfolder. A name such as "settings" becomes
  // rc_cache/settings.json.
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  return Folders::SafeJoin(Dir(), std::string(name) + std::string(EXTENSION));
}

bool CommonRemoteConfigCache::Has(std::string_view name) {
  auto path = PathFor(name);
  // Passing an error code selects the overload that does not throw; a failed check then reads as
  // absent.
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

void CommonRemoteConfigCache::Save(std::string_view name, std::string_view json) {
  if (name.empty() || json.empty()) return;
  auto path = PathFor(name);
  if (!path) {
    Log::Warning("[REMOTECFG][CACHE] save '{}' failed: not a file name", name);
    return;
  }
  if (!Files::WriteAtomically(*path, json)) {
    Log::Warning("[REMOTECFG][CACHE] save '{}' failed: cannot write {}", name, path->string());
    return;
  }
  Log::Info("[REMOTECFG][CACHE] saved '{}' ({} chars).", name, json.size());
}

std::optional<std::string> CommonRemoteConfigCache::Load(std::string_view name) {
  if (name.empty()) return std::nullopt;
  auto path = PathFor(name);
  if (!path) {
    Log::Warning("[REMOTECFG][CACHE] load '{}' failed: not a file name", name);
    return std::nullopt;
  }
  std::error_code error;
  // A missing file is normal before the first save, so it is not logged.
  if (!std::filesystem::exists(*path, error)) return std::nullopt;
  std::optional<std::string> text = Files::Read(*path);
  if (!text) {
    Log::Warning("[REMOTECFG][CACHE] load '{}' failed: cannot read {}", name, path->string());
    return std::nullopt;
  }
  // Save never writes empty text, so an empty file holds no value.
  if (text->empty()) return std::nullopt;
  return text;
}

}  // namespace lorimend
