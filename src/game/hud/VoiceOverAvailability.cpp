/*
 * Searches the chapter now playing for a voice line: the player supplies the chapter, the
 * localization manager the language, and a walk through scenes, segments and clips ends at the
 * first match. No player or no chapter answers false.
 */
#include "game/hud/VoiceOverAvailability.h"

#include "engine/core/DependencyResolver.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/EpisodePlayerView.h"
#include "story/StoryCreatorData.h"

#include <string>

namespace lorimend {

bool VoiceOverAvailability::HasForCurrentLanguage() {
  EpisodePlayerView* player = EpisodePlayerView::Find();
  std::shared_ptr<StoryCreatorData> chapter = player ? player->CurrentChapter() : nullptr;
  if (!chapter) return false;
  auto* loc = DependencyResolver::Resolve<LocalizationManager>();
  // Without a localization manager the code stays empty, which asks for the base voice lines.
  std::string language = loc ? loc->CurrentLanguageBackendCode() : std::string();
  return HasForLanguage(*chapter, language.c_str());
}

bool VoiceOverAvailability::HasForLanguage(const StoryCreatorData& chapter, const char* languageCode) {
  for (const StoryScene& scene : chapter.scenes) {
    for (const VideoSegment& segment : scene.segments) {
      for (const StoryClip& clip : segment.clips) {
        if (clip.GetVoiceForLangStrict(languageCode)) return true;
      }
    }
  }
  return false;
}

}  // namespace lorimend
