/*
 * Connects the story SDK to the game's static services through two stateless adapters. Register
 * hands one to the media facade and one to the chapter facade; from then on each call made through
 * an adapter goes straight to the chapter loader, the bundle manager or the portrait catalog.
 * Results, tasks and subscriptions come back unchanged, so their behaviour on failure is that of
 * the service behind them.
 */
#include "game/content/loader/SdkProvidersInit.h"

#include "game/content/bundles/ChapterBundleManager.h"
#include "game/content/loader/ActorPortraitCatalog.h"
#include "game/content/loader/R2ChapterLoader.h"
#include "game/content/sdk/StoryGameSDK.h"

#include <memory>
#include <utility>

namespace lorimend {

void SdkProvidersInit::Register() {
  StoryGameSDK::Media().RegisterChapterImageProvider(std::make_shared<ChapterImageProviderImpl>());
  StoryGameSDK::Chapters().RegisterLoader(std::make_shared<ChapterLoaderImpl>());
}

ScopedConnection SdkProvidersInit::ChapterLoaderImpl::ConnectChapterReady(ReadyHandler handler) {
  // The caller receives the connection and must keep it for as long as it wants the handler
  // connected; nothing is kept here.
  return R2ChapterLoader::OnChapterLoadedWithStory().Connect(std::move(handler));
}

Task<bool> SdkProvidersInit::ChapterLoaderImpl::LoadAsync(std::string storyId, float chapterId) {
  // Not a coroutine: the loader's own task is returned, so awaiting it awaits the load itself.
  return R2ChapterLoader::LoadChapter(std::move(storyId), chapterId, {}, false);
}

void SdkProvidersInit::ChapterLoaderImpl::Unload(const std::string& storyId, float chapterId) {
  R2ChapterLoader::UnloadChapter(storyId, chapterId);
}

bool SdkProvidersInit::ChapterLoaderImpl::SuppressFetchingPanel() const {
  // The flag lives in the bundle manager, not in this object, so replacing the provider does not
  // reset it.
  return ChapterBundleManager::SuppressFetchingPanel();
}

void SdkProvidersInit::ChapterLoaderImpl::SetSuppressFetchingPanel(bool suppress) {
  ChapterBundleManager::SetSuppressFetchingPanel(suppress);
}

std::shared_ptr<Sprite> SdkProvidersInit::ChapterImageProviderImpl::GetPortrait(const std::string& storyId,
                                                                                float chapterId,
                                                                                const std::string& fileName) {
  return ActorPortraitCatalog::GetPortrait(storyId, chapterId, fileName);
}

std::shared_ptr<Texture> SdkProvidersInit::ChapterImageProviderImpl::GetDisplayImage(const std::string& storyId,
                                                                                     float chapterId,
                                                                                     const std::string& fileName) {
  return ActorPortraitCatalog::GetDisplayImage(storyId, chapterId, fileName);
}

void SdkProvidersInit::ChapterImageProviderImpl::ClearChapter(const std::string& storyId, float chapterId) {
  ActorPortraitCatalog::ClearChapter(storyId, chapterId);
}

}  // namespace lorimend
