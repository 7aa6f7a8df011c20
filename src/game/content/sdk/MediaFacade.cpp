#include "game/content/sdk/MediaFacade.h"

#include <utility>

namespace lorimend {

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

}  // namespace lorimend
