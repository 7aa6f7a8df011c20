/*
 * Forwards each call to the loader held at that moment and re-emits its chapter-ready news through
 * the facade's own signal, so subscribers need no connection to a loader.
 */
#include "game/content/sdk/ChaptersFacade.h"

#include <utility>

namespace lorimend {
namespace {

Task<bool> Answer(bool value) { co_return value; }

}  // namespace

void ChaptersFacade::RegisterLoader(std::shared_ptr<IChapterLoader> loader) {
  // Cut before the assignment, which may destroy the old loader; after a null loader the relay
  // stays disconnected.
  _relay.Disconnect();
  _loader = std::move(loader);
  if (_loader) {
    // The handler captures this, so the connection must not outlive the facade; _relay, being a
    // member, ends it on destruction.
    _relay = _loader->ConnectChapterReady(
        [this](const std::string& storyId, float chapterId) { OnChapterReady.Emit(storyId, chapterId); });
  }
}

Task<bool> ChaptersFacade::LoadAsync(std::string storyId, float chapterId) {
  if (!_loader) return Answer(false);
  return _loader->LoadAsync(std::move(storyId), chapterId);
}

void ChaptersFacade::Unload(const std::string& storyId, float chapterId) {
  if (_loader) _loader->Unload(storyId, chapterId);
}

bool ChaptersFacade::SuppressFetchingPanel() const { return _loader && _loader->SuppressFetchingPanel(); }

void ChaptersFacade::SetSuppressFetchingPanel(bool suppress) {
  if (_loader) _loader->SetSuppressFetchingPanel(suppress);
}

}  // namespace lorimend
