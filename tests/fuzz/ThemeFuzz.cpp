// Any bytes at all are a theme package's manifest, read as the theme service reads it, with every slot looked up,
// every colour parsed and every sprite path placed in the package's folder as the sprite applier places it; none of
// it may crash, hang or leak, and no sprite path may lead out of the package.

#include "engine/io/Folders.h"
#include "game/themes/ThemeManifest.h"
#include "game/themes/ThemeSlotKeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace lorimend;

const std::filesystem::path PACKAGE_ROOT = "/theme-root";
constexpr Color FALLBACK = Color::White();

void PlaceSprite(std::string path) {
  std::ranges::replace(path, '\\', '/');
  path.erase(0, path.find_first_not_of('/'));
  std::optional<std::filesystem::path> file = Folders::SafeJoin(PACKAGE_ROOT, path);
  if (!file) return;
  std::filesystem::path relative = file->lexically_normal().lexically_relative(PACKAGE_ROOT);
  if (relative.empty() || *relative.begin() == "..") std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::optional<ThemeManifest> manifest =
      ThemeManifest::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!manifest) return 0;
  for (int32_t key = 0; key <= static_cast<int32_t>(ThemeTextSlotKey::EpisodeEndNextChapterNumber); ++key) {
    if (const ThemeManifestTextStyle* style = manifest->FindTextStyle(static_cast<ThemeTextSlotKey>(key))) {
      (void)style->ParsedColor(FALLBACK);
    }
  }
  for (int32_t key = 0; key <= static_cast<int32_t>(ThemeSpriteSlotKey::EpisodeEndPanelBg); ++key) {
    if (const ThemeManifestSpriteSlot* slot = manifest->FindSpriteSlot(static_cast<ThemeSpriteSlotKey>(key))) {
      (void)slot->ParsedMode();
      (void)slot->ParsedColor(FALLBACK);
      PlaceSprite(slot->spritePath);
    }
  }
  return 0;
}
