#pragma once
// Makes the active story's theme the theme of the process: downloads its package from the content server, unpacks
// it under "theme_bundles" in the persistent folder, reads its manifest and announces the change; themed labels and
// images look their overrides up here. Each launch fetches a theme afresh, once: loads are shared for the whole
// process by theme and address, so a theme that failed stays failed until the next launch. Only the latest request
// may become active or touch the disk; a request that a later one replaced drops its result. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/themes/ThemeManifest.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

class R2CloudConfig;

class ThemeService {
 public:
  static constexpr std::string_view FOLDER_NAME = "theme_bundles";
  static constexpr std::string_view MANIFEST_FILE_NAME = "manifest.json";
  static constexpr std::string_view PACKAGE_FILE_NAME = "theme.zip";
  static constexpr int DOWNLOAD_TIMEOUT_SECONDS = 30;
  static constexpr int DOWNLOAD_ATTEMPTS = 2;

  // Makes the theme active and completes with its manifest; none without content-server settings, for a blank
  // theme id (which clears the active theme), for a failed load, and for a request that a later one replaced.
  static Task<std::shared_ptr<const ThemeManifest>> ApplyForStoryAsync(std::string storyId, std::string themeIdRaw,
                                                                       Ref<R2CloudConfig> cfg);
  // No active theme; raises ActiveThemeChanged.
  static void Clear();

  // Raised whenever the active theme is set, cleared or fails to load.
  static Signal<>& ActiveThemeChanged();

  // Null while no theme is active.
  static std::shared_ptr<const ThemeManifest> ActiveManifest();
  // The active manifest's own id; empty without one.
  static std::string ActiveThemeId();
  // The folder the active package was unpacked into; empty without one.
  static const std::filesystem::path& ActiveExtractedRoot();
  // The story of the last apply.
  static const std::string& ActiveStoryId();

  // In the active manifest; none without one.
  static std::optional<ThemeManifestTextStyle> FindTextStyle(ThemeTextSlotKey slotKey);
  static std::optional<ThemeManifestSpriteSlot> FindSpriteSlot(ThemeSpriteSlotKey slotKey);

  // The package's address with a time stamp that no cache has answered before: "?t=" or "&t=" and UTC in ticks.
  static std::string CacheBrokenUrl(std::string_view url);
};

}  // namespace lorimend
