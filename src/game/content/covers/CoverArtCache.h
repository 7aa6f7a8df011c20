#pragma once
// Turns cover-art addresses (absolute URLs, or paths relative to the content server's environment) into sprites,
// through three layers: sprites made in memory, image files kept in "covercache" under the persistent folder, and a
// download when neither has the cover. Requests for one address while its load runs share that load; an address
// that failed is not tried again while this cache lives, unless it is invalidated. The first cache made becomes the
// instance and registers itself; a second one removes its own node. Main thread only.

#include "engine/core/Task.h"
#include "engine/core/Wait.h"
#include "engine/scene/Component.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace lorimend {

class Sprite;

class CoverArtCache final : public Component {
 public:
  static constexpr std::string_view FOLDER_NAME = "covercache";
  static constexpr int DOWNLOAD_TIMEOUT_SECONDS = 30;
  static constexpr int DOWNLOAD_ATTEMPTS = 3;

  // The live cache, or null.
  static CoverArtCache* Instance();

  // Null for an empty address, a cover that cannot be had, or one that failed before.
  Task<std::shared_ptr<Sprite>> GetSprite(std::string storyId, std::string urlOrRelative);
  // Forgets the sprite and the failure mark; the file on disk stays, and serves the next request if still valid.
  void Invalidate(std::string_view urlOrRelative);

  // Where the cover of this address is kept: a file named after the whole resolved address (so that two covers
  // sharing a last path segment never share a file), in the story's folder when a story id is given.
  static std::optional<std::filesystem::path> DiskPath(std::string_view storyId, std::string_view url);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static std::string ResolveUrl(std::string_view urlOrRelative);
  Task<std::shared_ptr<Sprite>> EnsureSprite(std::string storyId, std::string url);
  std::shared_ptr<Sprite> Keep(const std::string& url, std::shared_ptr<Sprite> sprite);

  std::map<std::string, std::shared_ptr<Sprite>> _spriteByUrl;
  std::map<std::string, Completion<std::shared_ptr<Sprite>>> _inFlight;
  std::set<std::string> _knownBad;
};

}  // namespace lorimend
