/*
 * Serves pictures from two separate sources: chapter images come straight from the plugged-in
 * provider, while sprites addressed by URL come from the cover cache, looked up on each call. When
 * a source is absent, getters yield null and invalidation does nothing.
 */
#include "game/content/sdk/MediaFacade.h"

#include "engine/core/DependencyResolver.h"
#include "game/content/covers/CoverArtCache.h"

#include <utility>

namespace lorimend {
namespace {

// The live instance wins; the resolver is asked only when there is none, and its answer may be
// null too.
CoverArtCache* FindCoverCache() {
  if (CoverArtCache* instance = CoverArtCache::Instance()) return instance;
  return DependencyResolver::Resolve<CoverArtCache>();
}

}  // namespace

// Drops this facade's share of the previous provider; null makes the chapter getters return null
// again.
void MediaFacade::RegisterChapterImageProvider(std::shared_ptr<IChapterImageProvider> provider) {
  _chapterImages = std::move(provider);
}

std::shared_ptr<Sprite> MediaFacade::GetChapterImage(const std::string& storyId, float chapterId,
                                                     const std::string& fileName) const {
  return _chapterImages ? _chapterImages->GetPortrait(storyId, chapterId, fileName) : nullptr;
}

std::shared_ptr<Texture> MediaFacade::GetChapterTexture(const std::string& storyId, float chapterId,
                                                        const std::string& fileName) const {
  return _chapterImages ? _chapterImages->GetDisplayImage(storyId, chapterId, fileName) : nullptr;
}

void MediaFacade::InvalidateChapterImages(const std::string& storyId, float chapterId) const {
  if (_chapterImages) _chapterImages->ClearChapter(storyId, chapterId);
}

// The strings are taken by value because a coroutine may outlive its caller's arguments.
Task<std::shared_ptr<Sprite>> MediaFacade::GetSpriteAsync(std::string url, std::string cacheKey) const {
  // An empty URL ends here with null, whatever the cache key, before the cache is consulted.
  if (url.empty()) co_return nullptr;
  CoverArtCache* cache = FindCoverCache();
  if (!cache) co_return nullptr;
  co_return co_await cache->GetSprite(std::move(cacheKey), std::move(url));
}

void MediaFacade::InvalidateSprite(const std::string& url) const {
  if (CoverArtCache* cache = FindCoverCache()) cache->Invalidate(url);
}

}  // namespace lorimend
