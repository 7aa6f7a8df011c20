#pragma once
// The story SDK's door to pictures: the actor images of a loaded chapter, forwarded to the provider the game
// registers, and cover sprites, forwarded to the cover art cache. Without a provider or a cache the getters answer
// null and invalidation does nothing. Main thread only.

#include "engine/core/Task.h"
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

  // The cover at this address (absolute, or relative to the content server), kept under the cache key's folder.
  Task<std::shared_ptr<Sprite>> GetSpriteAsync(std::string url, std::string cacheKey) const;
  void InvalidateSprite(const std::string& url) const;

 private:
  std::shared_ptr<IChapterImageProvider> _chapterImages;
};

}  // namespace lorimend
