#pragma once
// What the story SDK's media facade needs of the game's catalog of a loaded chapter's actor images.

#include <memory>
#include <string>

namespace lorimend {

class Texture;
class Sprite;

class IChapterImageProvider {
 public:
  virtual ~IChapterImageProvider() = default;

  // The whole picture with its pivot in the middle; null when the chapter has no such image.
  virtual std::shared_ptr<Sprite> GetPortrait(const std::string& storyId, float chapterId,
                                              const std::string& fileName) = 0;
  virtual std::shared_ptr<Texture> GetDisplayImage(const std::string& storyId, float chapterId,
                                                   const std::string& fileName) = 0;
  virtual void ClearChapter(const std::string& storyId, float chapterId) = 0;
};

}  // namespace lorimend
