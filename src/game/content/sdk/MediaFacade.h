#pragma once
// The story SDK's door to the actor images of a loaded chapter, forwarded to the provider the game registers.
// Without a provider the getters answer null and invalidation does nothing. Main thread only.

#include "game/content/sdk/IChapterImageProvider.h"

#include <memory>
#include <string>

namespace lorimend {

class MediaFacade {
 public:
  MediaFacade() = default;
  MediaFacade(const MediaFacade&) = delete;
  MediaFacade& operator=(const MediaFacade&) = delete;

  void RegisterChapterImageProvider(std::shared_ptr<IChapterImageProvider> provider);

  std::shared_ptr<Sprite> GetChapterImage(const std::string& storyId, float chapterId,
                                          const std::string& fileName) const;
  std::shared_ptr<Texture> GetChapterTexture(const std::string& storyId, float chapterId,
                                             const std::string& fileName) const;
  // Before a chapter is loaded again, so that its images are read afresh.
  void InvalidateChapterImages(const std::string& storyId, float chapterId) const;

 private:
  std::shared_ptr<IChapterImageProvider> _chapterImages;
};

}  // namespace lorimend
