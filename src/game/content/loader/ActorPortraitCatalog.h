#pragma once
// The pictures that come inside a chapter package (ActorIcons/): actor portraits and display images, stat, option
// and mission icons. Each is read from the extracted chapter folder on its first request and kept for the rest of
// the chapter, a missing one too (as null, so it is neither looked for nor reported again); clearing the chapter
// lets its pictures go. Keys are story id, "/", chapter id text, "/", file name, compared exactly. A file name that
// would leave the chapter's picture folder counts as missing. Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace lorimend {

class Sprite;
class Texture;

class ActorPortraitCatalog {
 public:
  static constexpr float PIXELS_PER_UNIT = 100;

  static std::string CacheKey(std::string_view storyId, float chapterId, std::string_view fileName);

  // The whole picture with its pivot in the middle; null for an empty name or a picture that cannot be had.
  static std::shared_ptr<Sprite> GetPortrait(std::string_view storyId, float chapterId, std::string_view fileName);
  static std::shared_ptr<Texture> GetDisplayImage(std::string_view storyId, float chapterId, std::string_view fileName);
  static void ClearChapter(std::string_view storyId, float chapterId);
  static std::shared_ptr<Sprite> GetPortrait(float chapterId, std::string_view fileName);
  static std::shared_ptr<Texture> GetDisplayImage(float chapterId, std::string_view fileName);
  static void ClearChapter(float chapterId);
  static void ClearAll();

  // At the earliest start-up stage of every run.
  static void ResetStaticsOnPlayModeEnter();

 private:
  static std::map<std::string, std::shared_ptr<Sprite>>& Portraits();
  static std::map<std::string, std::shared_ptr<Texture>>& DisplayImages();
  static std::shared_ptr<Texture> LoadTextureFromFile(const std::filesystem::path& path);
  static std::shared_ptr<Sprite> LoadSpriteFromFile(const std::filesystem::path& path);
};

}  // namespace lorimend
