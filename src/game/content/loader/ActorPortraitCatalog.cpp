/*
 * Serves chapter pictures from two separate in-memory caches, one of sprites and one of textures.
 * Both getters go through one shared lookup, which builds the key, tries the cache, then loads
 * from disk and stores the outcome, failures included. A file asked for both as a portrait and as
 * a display image is thus read twice. The overloads without a story id use an empty one, and
 * clearing removes entries by the same key text that the lookup builds.
 */
#include "game/content/loader/ActorPortraitCatalog.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/render/ImageLoader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/cloud/R2CloudConfig.h"
#include "game/content/loader/ChapterPackage.h"
#include "game/content/media/R2MediaCache.h"

#include <fmt/format.h>

#include <optional>
#include <span>

namespace lorimend {
namespace {

namespace fs = std::filesystem;

std::string StoryNote(std::string_view storyId) {
  return storyId.empty() ? std::string() : fmt::format(" (story={})", storyId);
}

// Where the picture should be; none for a name that would leave the picture folder.
std::optional<fs::path> ImagePath(std::string_view storyId, float chapterId, std::string_view fileName) {
  return Folders::SafeJoin(R2MediaCache::ChapterRoot(storyId, chapterId) / ChapterPackage::IMAGES_FOLDER, fileName);
}

// Only for the log message: it joins the name without the folder check, so its result must not be
// used to open a file.
std::string ExpectedAt(std::string_view storyId, float chapterId, std::string_view fileName) {
  return (R2MediaCache::ChapterRoot(storyId, chapterId) / ChapterPackage::IMAGES_FOLDER / fileName).string();
}

// The kind of picture is set by the cache and the loader passed in. An empty name returns before
// anything is cached or logged.
template <typename T, typename Load>
std::shared_ptr<T> Lookup(std::map<std::string, std::shared_ptr<T>>& cache, std::string_view what,
                          std::string_view storyId, float chapterId, std::string_view fileName, Load load) {
  if (fileName.empty()) return nullptr;
  std::string key = ActorPortraitCatalog::CacheKey(storyId, chapterId, fileName);
  // A stored null is returned here too, so a file that arrives after a failed request is not seen
  // until its chapter is cleared.
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  std::optional<fs::path> path = ImagePath(storyId, chapterId, fileName);
  std::shared_ptr<T> loaded = path ? load(*path) : nullptr;
  if (!loaded) {
    Log::Warning("[ActorPortraitCatalog] {} NOT FOUND for chapter {}{} — expected at {}", what, ShortestText(chapterId),
                 StoryNote(storyId), ExpectedAt(storyId, chapterId, fileName));
  }
  // Stores null as well, which keeps the warning above to one for each key until the entry is
  // cleared. The key is moved away, so it must not be used after this.
  cache.insert_or_assign(std::move(key), loaded);
  return loaded;
}

// The map is sorted, so keys with a common prefix stand together from lower_bound on, and the loop
// can stop at the first that differs. erase returns the next entry, as the erased iterator is no
// longer valid.
template <typename T>
void ForgetPrefix(std::map<std::string, std::shared_ptr<T>>& cache, const std::string& prefix) {
  for (auto entry = cache.lower_bound(prefix); entry != cache.end() && entry->first.starts_with(prefix);) {
    entry = cache.erase(entry);
  }
}

}  // namespace

// A static inside the function is built on first use, so the cache is ready even for a call made
// during static initialisation.
std::map<std::string, std::shared_ptr<Sprite>>& ActorPortraitCatalog::Portraits() {
  static std::map<std::string, std::shared_ptr<Sprite>> portraits;
  return portraits;
}

std::map<std::string, std::shared_ptr<Texture>>& ActorPortraitCatalog::DisplayImages() {
  static std::map<std::string, std::shared_ptr<Texture>> displayImages;
  return displayImages;
}

std::string ActorPortraitCatalog::CacheKey(std::string_view storyId, float chapterId, std::string_view fileName) {
  return fmt::format("{}/{}/{}", storyId, R2CloudConfig::ChapterIdString(chapterId), fileName);
}

std::shared_ptr<Sprite> ActorPortraitCatalog::GetPortrait(std::string_view storyId, float chapterId,
                                                          std::string_view fileName) {
  return Lookup(Portraits(), "portrait", storyId, chapterId, fileName, LoadSpriteFromFile);
}

std::shared_ptr<Texture> ActorPortraitCatalog::GetDisplayImage(std::string_view storyId, float chapterId,
                                                               std::string_view fileName) {
  return Lookup(DisplayImages(), "displayImage", storyId, chapterId, fileName, LoadTextureFromFile);
}

void ActorPortraitCatalog::ClearChapter(std::string_view storyId, float chapterId) {
  // Must follow the layout of CacheKey. The closing slash keeps a chapter written as 1 from also
  // clearing one written as 10.
  std::string prefix = fmt::format("{}/{}/", storyId, R2CloudConfig::ChapterIdString(chapterId));
  // Only the cache's own share is dropped; a picture still held elsewhere lives on until its last
  // holder lets go.
  ForgetPrefix(Portraits(), prefix);
  ForgetPrefix(DisplayImages(), prefix);
}

std::shared_ptr<Sprite> ActorPortraitCatalog::GetPortrait(float chapterId, std::string_view fileName) {
  return GetPortrait("", chapterId, fileName);
}

std::shared_ptr<Texture> ActorPortraitCatalog::GetDisplayImage(float chapterId, std::string_view fileName) {
  return GetDisplayImage("", chapterId, fileName);
}

void ActorPortraitCatalog::ClearChapter(float chapterId) { ClearChapter("", chapterId); }

void ActorPortraitCatalog::ClearAll() {
  Portraits().clear();
  DisplayImages().clear();
}

void ActorPortraitCatalog::ResetStaticsOnPlayModeEnter() { ClearAll(); }

std::shared_ptr<Texture> ActorPortraitCatalog::LoadTextureFromFile(const fs::path& path) {
  std::error_code error;
  // With the error code a failed check gives false instead of throwing. A missing file or a folder
  // ends here, and the lookup logs it.
  if (!fs::is_regular_file(path, error)) return nullptr;
  std::optional<std::string> bytes = Files::Read(path);
  if (!bytes) {
    Log::Warning("[ActorPortraitCatalog] failed to load {}: the file cannot be read", path.string());
    return nullptr;
  }
  // A file that is no picture gives null without a word: the missing-picture line says the rest.
  ImageResult image =
      ImageLoader::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  if (!image) return nullptr;
  // What is kept is the uploaded texture; the file's bytes are freed on return.
  return image.bitmap->Upload();
}

std::shared_ptr<Sprite> ActorPortraitCatalog::LoadSpriteFromFile(const fs::path& path) {
  Sprite::Options options;
  options.pixelsPerUnit = PIXELS_PER_UNIT;
  // The sprite is named after the file without its folders, so equal file names from different
  // chapters give equal sprite names.
  options.name = path.filename().string();
  return Sprite::Create(LoadTextureFromFile(path), options);
}

}  // namespace lorimend
