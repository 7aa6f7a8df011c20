/*
 * Several signals lead to RefreshName, which restarts one short delay, and the label is written
 * when that delay runs out. UpdateName then looks up the chapter from the active story id and the
 * player's current episode, so it reads the state at that moment and not what the signal carried.
 * Connections and both delayed tasks live from enable to disable.
 */
#include "game/hud/CurrentChapterNameDisplayer.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Wait.h"
#include "engine/text/Label.h"
#include "game/content/LibraryRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/content/sdk/ChaptersFacade.h"
#include "game/content/sdk/StoryGameSDK.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/EpisodeEndPanel.h"
#include "game/panels/EpisodePlayerView.h"
#include "game/state/save/UserDataManager.h"
#include "game/themes/ThemeBinding.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

namespace lorimend {

namespace {

// The theme slot is bound under this one language whatever language the player reads; the text
// itself is translated in UpdateName.
constexpr std::string_view THEME_LANGUAGE = "en";

}  // namespace

void CurrentChapterNameDisplayer::OnCreate() { DependencyResolver::Register(*this); }

void CurrentChapterNameDisplayer::OnEnable() {
  auto refresh = [this] { RefreshName(); };
  _news.push_back(UserDataManager::GameStart.Connect(refresh));
  _news.push_back(EpisodeEndPanel::OnNextChapterTriggered.Connect(refresh));
  _news.push_back(EpisodeEndPanel::OnReplayTriggered.Connect(refresh));
  _news.push_back(
      StoryGameSDK::Chapters().OnChapterReady.Connect([this](const std::string&, float) { RefreshName(); }));
  // The flag keeps one language subscription per enable. If the manager cannot be resolved it
  // stays false, and the next enable tries again.
  if (!_locSubscribed) {
    if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
    if (_loc) {
      _locConnection = _loc->OnLanguageChanged([this] { RefreshName(); });
      _locSubscribed = true;
    }
  }
  ThemeBinding::For(this).Text(CurrentChapterNameDisplayerTxt.Get(), ThemeTextSlotKey::CurrentChapterTitle,
                               THEME_LANGUAGE);
  // Covers the case where no signal arrives after enabling. The refresh still passes through the
  // ordinary delay, so the label is written about 2.5 seconds after enable: 2 here and 0.5 in
  // UpdateLater.
  _initialDelayTween.Stop();
  _initialDelayTween = Run(InitialRefresh());
}

void CurrentChapterNameDisplayer::OnDisable() {
  _news.clear();
  _locConnection = {};
  _locSubscribed = false;
  ThemeBinding::Release(this);
  // Both tasks are stopped so that neither writes the label after the component is disabled.
  _pendingUpdate.Stop();
  _initialDelayTween.Stop();
}

Task<> CurrentChapterNameDisplayer::InitialRefresh() {
  co_await RealSeconds(INITIAL_REFRESH_SECONDS);
  RefreshName();
}

void CurrentChapterNameDisplayer::RefreshName() {
  // Stopping the earlier task is what merges a burst: requests at 0 and 0.3 seconds give one
  // update at 0.8.
  _pendingUpdate.Stop();
  _pendingUpdate = Run(UpdateLater());
}

Task<> CurrentChapterNameDisplayer::UpdateLater() {
  co_await Seconds(UPDATE_DELAY_SECONDS);
  UpdateName();
}

std::string CurrentChapterNameDisplayer::ComposeName(const std::string& number, const std::string& title) {
  return number.empty() ? title : number + ": " + title;
}

std::string CurrentChapterNameDisplayer::Translated(const StoryCreatorData& chapter, std::string_view field,
                                                    const std::string& fallback) const {
  // Without a localization manager the chapter's own text is shown untranslated.
  return _loc ? _loc->GetChapterLabel(chapter, field, fallback) : fallback;
}

void CurrentChapterNameDisplayer::UpdateName() {
  Label* label = CurrentChapterNameDisplayerTxt.Get();
  EpisodePlayerView* player = EpisodePlayerView::Find();
  // If the label, the player or the chapter is missing, the label keeps the text it had; nothing
  // is retried until the next refresh.
  if (!label || !player) return;
  auto chapter = RemoteEpisodeRegistry::GetOrNull(LibraryRouter::ActiveStoryIdOrEmpty(), player->CurrentEpisode());
  if (!chapter) return;
  // Number and title are translated separately and then joined, so an empty translated number also
  // drops the colon.
  label->SetText(ComposeName(Translated(*chapter, TranslationKeys::CHAPTER_NUMBER, chapter->chapterNumber),
                             Translated(*chapter, TranslationKeys::CHAPTER_TITLE, chapter->chapterTitle)));
  if (_loc) _loc->ApplyTextSettings(label, true);
}

}  // namespace lorimend
