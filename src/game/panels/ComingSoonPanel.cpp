#include "game/panels/ComingSoonPanel.h"

#include "engine/core/DependencyResolver.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/EpisodePlayerView.h"
#include "game/panels/UIManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>

namespace lorimend {

void ComingSoonPanel::ShowAppropriateEndPanel() {
  std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  EpisodePlayerView* player = EpisodePlayerView::Find();
  float currentEpisode = player ? player->CurrentEpisode() : 0;
  if (IsStoryComplete(storyId, currentEpisode)) {
    UIManager::Instance().ShowPanel<ComingSoonPanel>();
  } else {
    UIManager::Instance().ShowPanel<EpisodeEndPanel>();
  }
}

bool ComingSoonPanel::IsStoryComplete(std::string_view storyId, float currentEpisode) {
  if (storyId.empty() || !R2ManifestRouter::IsLoadedFor(storyId)) return false;
  auto manifest = R2ManifestRouter::GetManifest(storyId);
  if (!manifest || manifest->chapters.empty()) return false;
  if (EpisodePlayerView* player = EpisodePlayerView::Find()) {
    float pending = player->PendingNextChapterId();
    if (pending > 0 && manifest->Find(pending)) return false;
  }
  auto total = static_cast<float>(manifest->TotalChapters());
  for (const auto& entry : manifest->chapters) {
    if (!entry) continue;
    float chapter = entry->chapterId;
    bool whole = std::floor(chapter) == chapter;
    if (whole && currentEpisode < chapter && chapter <= total) return false;
  }
  return true;
}

void ComingSoonPanel::OnCreate() {
  UIPanel::OnCreate();
  if (stayTunedButton) {
    stayTunedButton->Clicked.Connect(*this,
                                     [this] { ButtonHaptics::Play(HapticCue::Selection, stayTunedButton.Get()); });
  }
}

void ComingSoonPanel::OnShow() {
  _storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  if (_storyId.empty() || !R2ManifestRouter::IsLoadedFor(_storyId)) return;
  auto manifest = R2ManifestRouter::GetManifest(_storyId);
  int total = manifest ? manifest->TotalChapters() : 0;
  auto* saves = DependencyResolver::Resolve<UserDataManager>();
  if (total <= 0 || !saves) return;
  // A story whose later chapters are not published yet is not finished: marking it would move the resume point
  // past them, and they would be skipped once they appear.
  // A stated total names the last chapter. Without one the count takes in interludes (1..10 and 10.5 make 11), so
  // the last chapter is the highest whole one within it, as IsStoryComplete reads it.
  auto last = static_cast<float>(total);
  if (manifest->totalChaptersCount <= 0) {
    last = 0;
    for (const auto& entry : manifest->chapters) {
      if (!entry) continue;
      float chapter = entry->chapterId;
      if (std::floor(chapter) == chapter && chapter <= static_cast<float>(total)) last = std::max(last, chapter);
    }
  }
  EpisodePlayerView* player = EpisodePlayerView::Find();
  float finished = player ? player->CurrentEpisode() : 0;
  if (last <= 0 || std::floor(finished) < last) return;
  saves->MarkStoryCompleted(_storyId, total);
}

}  // namespace lorimend
