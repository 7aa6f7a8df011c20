#include "game/themes/ThemeSpriteApplier.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/Image.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Sprite.h"
#include "game/themes/ThemeService.h"

#include <algorithm>
#include <map>
#include <span>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

constexpr size_t MIN_PRUNE_SIZE = 64;

struct Baseline {
  Ref<Image> image;
  std::shared_ptr<Sprite> sprite;
  Color color;
};

// By image; an entry whose image has gone is no baseline of a new image at the same address.
std::map<const Image*, Baseline>& Baselines() {
  static std::map<const Image*, Baseline> baselines;
  return baselines;
}

std::map<std::string, std::shared_ptr<Sprite>>& SpriteCache() {
  static std::map<std::string, std::shared_ptr<Sprite>> cache;
  return cache;
}

const Baseline* FindBaseline(const Image& image) {
  auto found = Baselines().find(&image);
  if (found == Baselines().end() || found->second.image.Get() != &image) return nullptr;
  return &found->second;
}

// Images come and go with every chat message; the baselines of those gone are dropped whenever the store has
// doubled since it last was.
void ForgetGoneImages() {
  static size_t pruneAt = MIN_PRUNE_SIZE;
  if (Baselines().size() < pruneAt) return;
  std::erase_if(Baselines(), [](const auto& item) { return !item.second.image; });
  pruneAt = std::max(MIN_PRUNE_SIZE, Baselines().size() * 2);
}

Baseline RecordBaseline(Image& image, const std::shared_ptr<Sprite>& fallback) {
  if (const Baseline* known = FindBaseline(image)) return *known;
  ForgetGoneImages();
  Baseline baseline{image, image.GetSprite() ? image.GetSprite() : fallback, image.GetColor()};
  Baselines().insert_or_assign(&image, baseline);
  return baseline;
}

std::string CacheKey(const ThemeManifestSpriteSlot& slot, const Insets& border) {
  return ThemeService::ActiveThemeId() + "|" + slot.spritePath + "|" + slot.spriteHash + "|" +
         FixedText(border.left, 0) + "_" + FixedText(border.bottom, 0) + "_" + FixedText(border.right, 0) + "_" +
         FixedText(border.top, 0);
}

// The picture's file inside the active package; none for a path that would leave it.
std::optional<fs::path> PackageFile(std::string path) {
  std::ranges::replace(path, '\\', '/');
  // Authored paths may start at the package's root with a separator; they still name a file inside it.
  path.erase(0, path.find_first_not_of('/'));
  std::optional<fs::path> file = Folders::SafeJoin(ThemeService::ActiveExtractedRoot(), path);
  if (!file) Log::Error("[ThemeSpriteApplier] refused sprite path '{}': it leaves the theme's folder", path);
  return file;
}

}  // namespace

Task<std::shared_ptr<Sprite>> ThemeSpriteApplier::LoadSpriteAsync(ThemeManifestSpriteSlot slot,
                                                                  std::shared_ptr<Sprite> reference) {
  if (slot.spritePath.empty()) co_return nullptr;
  Sprite::Options options;
  if (reference) {
    options.border = reference->Border();
    options.pivot = reference->Pivot();
    options.pixelsPerUnit = reference->PixelsPerUnit();
  }
  std::string key = CacheKey(slot, options.border);
  if (auto cached = SpriteCache().find(key); cached != SpriteCache().end()) co_return cached->second;
  if (ThemeService::ActiveExtractedRoot().empty()) co_return nullptr;

  std::optional<fs::path> file = PackageFile(slot.spritePath);
  if (!file) co_return nullptr;
  std::optional<std::string> bytes = Files::Read(*file);
  if (!bytes) co_return nullptr;
  // Reading and decoding in one frame would hold that frame up twice.
  co_await NextFrame();
  ImageResult decoded =
      ImageLoader::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!decoded) co_return nullptr;
  options.name = file->filename().string();
  std::shared_ptr<Sprite> sprite = Sprite::FromBitmap(*decoded.bitmap, options);
  if (!sprite) co_return nullptr;
  SpriteCache().insert_or_assign(key, sprite);
  co_return sprite;
}

Task<> ThemeSpriteApplier::ApplyActiveSkinAsync(std::vector<Target> targets) {
  if (targets.empty()) co_return;
  bool themed = ThemeService::ActiveManifest() != nullptr;
  for (const Target& target : targets) {
    Image* image = target.image.Get();
    if (!image) continue;
    Baseline baseline = RecordBaseline(*image, target.fallbackSprite);
    if (!themed) continue;
    std::optional<ThemeManifestSpriteSlot> slot = ThemeService::FindSpriteSlot(target.slotKey);
    if (!slot) continue;
    switch (slot->ParsedMode()) {
      case ThemeSpriteOverrideMode::SpriteSwap: {
        std::shared_ptr<Sprite> sprite = co_await LoadSpriteAsync(*slot, baseline.sprite);
        // The image may have gone while its picture was read.
        image = target.image.Get();
        if (!sprite || !image) break;
        image->SetSprite(sprite);
        image->SetColor(baseline.color);
        break;
      }
      case ThemeSpriteOverrideMode::ColorTint:
        image->SetSprite(baseline.sprite);
        image->SetColor(slot->ParsedColor(baseline.color));
        break;
      case ThemeSpriteOverrideMode::None:
        break;
    }
  }
}

void ThemeSpriteApplier::RestoreTargets(const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    Image* image = target.image.Get();
    if (!image) continue;
    if (const Baseline* baseline = FindBaseline(*image)) {
      image->SetSprite(baseline->sprite);
      image->SetColor(baseline->color);
    } else if (target.fallbackSprite) {
      image->SetSprite(target.fallbackSprite);
    }
  }
}

}  // namespace lorimend
