#pragma once
// Plugs the game's content providers into the story SDK's facades before the first scene loads: the chapter loader
// behind the chapter facade, and the actor portrait catalog behind the media facade. Both providers hold no state
// of their own; they forward to the static loader and catalog.

#include "game/content/sdk/IChapterImageProvider.h"
#include "game/content/sdk/IChapterLoader.h"

namespace lorimend {

class SdkProvidersInit {
 public:
  // Once, at the start-up stage before the first scene; registering again replaces both providers.
  static void Register();

  class ChapterLoaderImpl final : public IChapterLoader {
   public:
    ScopedConnection ConnectChapterReady(ReadyHandler handler) override;
    // Never waits for the chapter's videos: they are only queued.
    Task<bool> LoadAsync(std::string storyId, float chapterId) override;
    void Unload(const std::string& storyId, float chapterId) override;
    bool SuppressFetchingPanel() const override;
    void SetSuppressFetchingPanel(bool suppress) override;
  };

  class ChapterImageProviderImpl final : public IChapterImageProvider {
   public:
    std::shared_ptr<Sprite> GetPortrait(const std::string& storyId, float chapterId,
                                        const std::string& fileName) override;
    std::shared_ptr<Texture> GetDisplayImage(const std::string& storyId, float chapterId,
                                             const std::string& fileName) override;
    void ClearChapter(const std::string& storyId, float chapterId) override;
  };
};

}  // namespace lorimend
