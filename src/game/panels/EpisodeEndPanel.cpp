/*
 * Drives the screen between two chapters: it shows the finished chapter, announces the next one
 * and handles play-next, replay and settings. OnEnable subscribes to language and config changes,
 * then calls RefreshUI before RestartTextAnimations, because the animations choose their labels by
 * what the refresh left visible. A paid play-next moves the saved resume point, spends the tickets
 * and then lets GoToNextChapter start the player. RefreshUI sets _hasNext, which gates the click
 * and the next-chapter texts, while _playNextInFlight holds off a second click.
 */
#include "game/panels/EpisodeEndPanel.h"

#include "engine/core/Approximately.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/TextCase.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/ConfigContainer.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/content/cloud/R2ManifestRouter.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/content/loader/RemoteEpisodeRegistry.h"
#include "game/effects/ZB_TextMotion.h"
#include "game/hud/ButtonHaptics.h"
#include "game/locale/LocalizationManager.h"
#include "game/panels/EpisodePlayerView.h"
#include "game/panels/FetchingPanel.h"
#include "game/panels/ProgressLadder.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/OutOfTicketsPanel.h"
#include "game/panels/settings/SettingPanel.h"
#include "game/state/ChapterProgress.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/ads/RvCooldown.h"
#include "game/store/shop/ShopPanel.h"
#include "game/themes/ThemeBinding.h"
#include "services/bootstrap/TarsidoGame.h"
#include "story/StoryCreatorData.h"
#include "story/StoryLocalizationData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <tuple>

namespace lorimend {

namespace {

// Must stay in lower case, because IsZenbrookStory lowers the story id before it searches for
// this.
constexpr std::string_view ZENBROOK = "zenbrook";
// The chapter-number labels take the theme of the authored language.
constexpr std::string_view THEME_LANGUAGE = "en";
// A chapter that costs a ticket when the price cannot be read.
constexpr int FALLBACK_TICKET_COST = 1;

// Compares the node's own flag, not its visibility on screen, so a node under an inactive parent
// is still set correctly.
void SetActiveIfDifferent(Node* node, bool active) {
  if (node && node->ActiveSelf() != active) node->SetActive(active);
}

}  // namespace

void EpisodeEndPanel::OnCreate() {
  // The paid layout has to be read before the first SetPlayNextCost, which zeroes both values for
  // a free chapter and needs these copies to restore them for a paid one.
  if (playNextLabelRect) {
    _paidNextLabelAnchoredX = playNextLabelRect->AnchoredPosition().x;
    _paidNextLabelSizeDeltaX = playNextLabelRect->SizeDelta().x;
  }
  if (replayButton) replayButton->Clicked.Connect(*this, [this] { Replay(); });
  if (playNextButton) playNextButton->Clicked.Connect(*this, [this] { OnPlayNextClicked(); });
  if (settingsButton) settingsButton->Clicked.Connect(*this, [this] { OpenSettings(); });
}

void EpisodeEndPanel::OnEnable() {
  // A play-next that succeeded leaves this flag set; clearing it here makes the button work when
  // the panel opens again.
  _playNextInFlight = false;
  // The flag stays false while no localization manager can be resolved, so the next enable tries
  // again.
  if (!_locSubscribed) {
    if (LocalizationManager* loc = Loc()) {
      _locConnection = loc->OnLanguageChanged([this] {
        RefreshUI();
        RestartTextAnimations();
      });
      _locSubscribed = true;
    }
  }
  if (!_configSubscribed) {
    _configConnection = CommonRemoteConfigRouter::OnBundleApplied.Connect([this] {
      if (IsActiveAndEnabled()) RefreshUI();
    });
    _configSubscribed = true;
  }
  ThemeBinding::For(this)
      .Text(currentChapterNumberText.Get(), ThemeTextSlotKey::EpisodeEndCurrentChapterNumber, THEME_LANGUAGE)
      .Text(nextChapterNumberText.Get(), ThemeTextSlotKey::EpisodeEndNextChapterNumber, THEME_LANGUAGE);
  RefreshUI();
  RestartTextAnimations();
}

void EpisodeEndPanel::OnDisable() {
  StopTextAnimations();
  _locConnection = {};
  _configConnection = {};
  // The flags fall together with the connections; if one stayed true, the next OnEnable would skip
  // its subscription.
  _locSubscribed = false;
  _configSubscribed = false;
  ThemeBinding::Release(this);
}

// Resolved on first use and then kept. While nothing resolves, each call looks again and may
// return null, so callers check the result.
LocalizationManager* EpisodeEndPanel::Loc() {
  if (!_loc) _loc = DependencyResolver::Resolve<LocalizationManager>();
  return _loc.Get();
}

// Tries a branch chapter the player has pending first, then current + 1 if the manifest lists it
// or there is no manifest, then the lowest whole chapter above the current one. A result of 0
// means there is no player. The result need not exist in the manifest, so it has to be checked
// with Has before it is played.
float EpisodeEndPanel::NextChapterId() const {
  EpisodePlayerView* player = EpisodePlayerView::Find();
  if (!player) return 0;
  if (float pending = player->PendingNextChapterId(); pending > 0) return pending;
  float current = player->CurrentEpisode();
  float following = current + 1;
  std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  auto manifest = R2ManifestRouter::GetManifest(storyId);
  if (!manifest || manifest->Find(following)) return following;
  // After an interlude chapter (2.5) the story goes on at the next whole chapter, not at 3.5.
  std::optional<float> nextWhole;
  // After 2.5 in a manifest of 1, 2, 2.5, 3 and 4, both 3 and 4 qualify and the smaller wins, so
  // the order of the entries does not matter.
  for (const auto& entry : manifest->chapters) {
    if (!entry) continue;
    float id = entry->chapterId;
    if (std::floor(id) == id && id > current && (!nextWhole || id < *nextWhole)) nextWhole = id;
  }
  // Past the last whole chapter this falls back to current + 1, which the lookup above has already
  // failed to find.
  return nextWhole.value_or(following);
}

void EpisodeEndPanel::RefreshUI() {
  // The cost is cleared before the early returns, so a missing player or chapter leaves no old
  // price on the button.
  SetPlayNextCost(false, 0);
  EpisodePlayerView* player = EpisodePlayerView::Find();
  if (!player) return;
  float current = player->CurrentEpisode();
  std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  std::shared_ptr<StoryCreatorData> chapter = RemoteEpisodeRegistry::GetOrNull(storyId, current);
  if (!chapter) return;

  float next = NextChapterId();
  // A next chapter is offered only when this story's manifest is loaded and lists it. The card,
  // the play button, its cost and the click all depend on this flag.
  _hasNext = R2ManifestRouter::IsLoadedFor(storyId) && R2ManifestRouter::Has(storyId, next);

  const EndScreenData& end = chapter->endScreen;
  SetLabel(currentChapterNumberText.Get(),
           LocalizedField(chapter.get(), TranslationKeys::CHAPTER_NUMBER, chapter->chapterNumber));
  SetLabel(currentChapterTitleText.Get(),
           LocalizedField(chapter.get(), TranslationKeys::CHAPTER_TITLE, chapter->chapterTitle));
  SetLabel(currentChapterDescriptionText.Get(),
           LocalizedField(chapter.get(), TranslationKeys::CURRENT_DESCRIPTION, end.currentChapterDescription));

  RefreshProgressLadder(storyId, current);

  SetActiveIfDifferent(nextChapterCard.Get(), _hasNext);
  // These texts come from the finished chapter's own end-screen data, so the next chapter need not
  // be loaded yet.
  if (_hasNext) {
    SetLabel(nextChapterNumberText.Get(),
             LocalizedField(chapter.get(), TranslationKeys::NEXT_NUMBER, end.nextChapterNumber));
    SetLabel(nextChapterTitleText.Get(),
             LocalizedField(chapter.get(), TranslationKeys::NEXT_TITLE, end.nextChapterTitle));
    SetLabel(nextChapterDescriptionText.Get(),
             LocalizedField(chapter.get(), TranslationKeys::NEXT_DESCRIPTION, end.nextChapterDescription));
  }
  if (playNextButton) SetActiveIfDifferent(&playNextButton->GetNode(), _hasNext);
  SetPlayNextCost(_hasNext, _hasNext ? NextChapterTicketCost(next) : 0);
}

std::string EpisodeEndPanel::LocalizedField(const StoryCreatorData* chapter, std::string_view key,
                                            const std::string& fallback) {
  LocalizationManager* loc = Loc();
  // Without a chapter or a localization manager the authored text is shown as it stands.
  return chapter && loc ? loc->GetChapterLabel(*chapter, key, fallback) : fallback;
}

void EpisodeEndPanel::SetLabel(Label* label, const std::string& text) {
  if (!label) return;
  label->SetText(text);
  if (LocalizationManager* loc = Loc()) loc->ApplyTextSettings(label, true);
}

// Returns 0 for a free chapter. With no config to read, the chapter costs the fallback of one
// ticket instead of being given away, and a negative configured price counts as free.
int EpisodeEndPanel::NextChapterTicketCost(float nextChapter) {
  auto* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  if (!config) return FALLBACK_TICKET_COST;
  if (config->IsFreeChapter(nextChapter)) return 0;
  return std::max(0, config->TicketCostPerChapter());
}

// Visible with a cost of 2 shows "2" and puts the label at its paid offset; a cost of 0, or
// visible false, hides the cost, empties its text and zeroes the label's horizontal offset and
// size delta. The vertical values are kept in both cases.
void EpisodeEndPanel::SetPlayNextCost(bool visible, int cost) {
  bool showCost = visible && cost > 0;
  SetActiveIfDifferent(playNextCostRoot.Get(), showCost);
  if (Node* label = playNextLabelRect.Get()) {
    // A free chapter centres the label across the whole button.
    label->SetAnchoredPosition({showCost ? _paidNextLabelAnchoredX : 0, label->AnchoredPosition().y});
    label->SetSizeDelta({showCost ? _paidNextLabelSizeDeltaX : 0, label->SizeDelta().y});
  }
  SetLabel(ticketCostText.Get(), showCost ? std::to_string(cost) : std::string());
}

// Finds the name anywhere in the id and in any letter case. An id too short to hold it is turned
// down before the copy is made.
bool EpisodeEndPanel::IsZenbrookStory(std::string_view storyId) {
  if (storyId.size() < ZENBROOK.size()) return false;
  std::string lower(storyId);
  // std::tolower needs a value in the unsigned char range, hence the parameter type.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find(ZENBROOK) != std::string::npos;
}

// Chooses one of two ladders and gives it a position and a length. The season-two ladder serves a
// zenbrook story from its first season-two chapter on; everything else, other stories included,
// uses the season-one ladder.
void EpisodeEndPanel::RefreshProgressLadder(const std::string& storyId, float current) {
  bool zenbrook = IsZenbrookStory(storyId);
  bool seasonTwo = zenbrook && current >= ZenbrookSeasonTwoFirstChapter;
  // The panel around a ladder is switched when one is assigned, otherwise the ladder's own node.
  auto containerOf = [](const Ref<Node>& panel, const Ref<ProgressLadder>& ladder) -> Node* {
    if (panel) return panel.Get();
    return ladder ? &ladder->GetNode() : nullptr;
  };
  // Both containers are switched before the null check on the chosen ladder, so the other season's
  // ladder is hidden even when the chosen one is not assigned.
  SetActiveIfDifferent(containerOf(seasonOneProgressLadderPanel, seasonOneProgressLadder), !seasonTwo);
  SetActiveIfDifferent(containerOf(seasonTwoProgressLadderPanel, seasonTwoProgressLadder), seasonTwo);
  ProgressLadder* ladder = seasonTwo ? seasonTwoProgressLadder.Get() : seasonOneProgressLadder.Get();
  if (!ladder) return;
  int total = 0;
  int completed = 0;
  if (seasonTwo) {
    total = ZenbrookSeasonTwoChapterCount;
    // Season two counts its own chapters from 1. If season one had 10 chapters, chapter 12.5 would
    // floor to 12 and give 2.
    completed = std::clamp(static_cast<int>(std::floor(current)) - ZenbrookSeasonOneChapterCount, 1,
                           ZenbrookSeasonTwoChapterCount);
  } else {
    auto manifest = R2ManifestRouter::IsLoadedFor(storyId) ? R2ManifestRouter::GetManifest(storyId) : nullptr;
    if (zenbrook) {
      total = ZenbrookSeasonOneChapterCount;
    } else if (manifest && manifest->TotalChapters() > 0) {
      total = manifest->TotalChapters();
    } else {
      total = ZenbrookTotalChapterCount;
    }
    completed = ResolveCompletedChapterOrdinal(storyId, current, total);
  }
  ladder->SetProgressByChapter(completed, total, true);
}

// Gives the chapter's place in the manifest's order, interludes included: in 1, 2, 2.5, 3 the
// chapter 3 is fourth. The place is held to the total, or to 1 if the total is lower. With no
// manifest or no match the whole part of the id is used, so 3.5 gives 3.
int EpisodeEndPanel::ResolveCompletedChapterOrdinal(std::string_view storyId, float current, int total) {
  int cap = std::max(1, total);
  if (auto manifest = R2ManifestRouter::GetManifest(storyId)) {
    int ordinal = 0;
    for (const auto& entry : manifest->chapters) {
      ++ordinal;
      if (entry && Approximately(entry->chapterId, current)) return std::min(ordinal, cap);
    }
  }
  return std::clamp(static_cast<int>(std::floor(current)), 0, cap);
}

// Each way out that starts no chapter must reset _playNextInFlight, or the button would stay dead
// until the panel is enabled again. The next chapter and its cost are worked out afresh, since a
// new config or manifest may have arrived after the last refresh.
void EpisodeEndPanel::OnPlayNextClicked() {
  if (_playNextInFlight || !_hasNext) return;
  _playNextInFlight = true;
  PlayPanelHaptic(playNextButton.Get());
  if (!EpisodePlayerView::Find()) {
    _playNextInFlight = false;
    return;
  }
  float next = NextChapterId();
  int cost = NextChapterTicketCost(next);
  if (cost <= 0) {
    GoToNextChapter();
    return;
  }
  auto* currency = DependencyResolver::Resolve<CurrencyManager>();
  if (!currency) {
    _playNextInFlight = false;
    return;
  }
  auto price = static_cast<float>(cost);
  // A chapter the manifest no longer lists is not charged for.
  if (!R2ManifestRouter::Has(LibraryRouter::ActiveStoryIdOrEmpty(), next)) {
    _playNextInFlight = false;
    return;
  }
  // The balance is checked before the save is touched, so a player short of tickets gets the
  // ticket panel and keeps the progress unchanged.
  if (!currency->HasEnough(CurrencyType::Ticket, price)) {
    OutOfTicketsPanel::ShowForCost(cost);
    _playNextInFlight = false;
    return;
  }
  EpisodePlayerView* player = EpisodePlayerView::Find();
  auto* saves = DependencyResolver::Resolve<UserDataManager>();
  std::optional<ChapterProgress> before;
  if (saves) {
    // This has to be a copy, not a reference: the next call overwrites the live progress, and a
    // refused spend puts this one back.
    before = saves->Data().progress;
    MoveResumePointTo(saves->Data().progress, next,
                      player->PendingNextChapterId() > 0 ? player->PendingNextChapterScene() : "");
  }
  // The spend saves the whole document, the moved resume point with it: a kill can neither charge twice nor lose
  // the paid chapter.
  if (currency->SpendCurrency(CurrencyType::Ticket, price)) {
    GoToNextChapter();
    return;
  }
  // The spend was refused, so the resume point goes back; otherwise a later save would store a
  // chapter that was not paid for.
  if (saves && before) saves->Data().progress = *before;
  _playNextInFlight = false;
}

// In a chapter with the scenes intro, park and home, the start scene home gives 2. An empty id, a
// chapter that is not loaded and an unknown id all give 0, the first scene.
int EpisodeEndPanel::StartSceneIndex(const std::string& storyId, float chapter, const std::string& startScene) {
  if (startScene.empty()) return 0;
  std::shared_ptr<StoryCreatorData> data = RemoteEpisodeRegistry::GetOrNull(storyId, chapter);
  if (!data) return 0;
  auto found = std::ranges::find(data->scenes, startScene, &StoryScene::id);
  return found == data->scenes.end() ? 0 : static_cast<int>(found - data->scenes.begin());
}

// Changes the progress in memory only; writing it out is left to the spend that follows in
// OnPlayNextClicked.
void EpisodeEndPanel::MoveResumePointTo(ChapterProgress& progress, float chapter, const std::string& startScene) {
  int sceneIndex = StartSceneIndex(LibraryRouter::ActiveStoryIdOrEmpty(), chapter, startScene);
  progress.lastUiState = LastUiState::InScene;
  progress.lastEpisode = chapter;
  progress.lastSceneIndex = sceneIndex;
  Log::Info("[EpisodeEndPanel] Chapter {} paid; resume point moved to its scene {}", chapter, sceneIndex);
}

// The last step of both the free and the paid path, so it looks up the player and the chapter
// itself and checks the manifest once more. On success _playNextInFlight stays set, which keeps
// further clicks from starting the chapter twice.
void EpisodeEndPanel::GoToNextChapter() {
  EpisodePlayerView* player = EpisodePlayerView::Find();
  std::string storyId = LibraryRouter::ActiveStoryIdOrEmpty();
  float next = NextChapterId();
  if (!player || !R2ManifestRouter::Has(storyId, next)) {
    _playNextInFlight = false;
    return;
  }
  // A start scene is used only along with a pending branch chapter; a chapter reached in plain
  // order gets an empty one.
  std::string startScene = player->PendingNextChapterId() > 0 ? player->PendingNextChapterScene() : "";
  // The fetching panel is optional, and playback starts without it too. Its progress is put back
  // to 0 so that a value from an earlier load does not linger.
  if (auto* fetching = DependencyResolver::Resolve<FetchingPanel>()) {
    fetching->Show();
    fetching->SetProgress(0);
  }
  OnNextChapterTriggered.Emit();
  player->PlayEpisode(next, startScene);
  UIManager::Instance().HidePanel<EpisodeEndPanel>();
}

void EpisodeEndPanel::Replay() {
  PlayPanelHaptic(replayButton.Get());
  EpisodePlayerView* player = EpisodePlayerView::Find();
  // Read before the ad starts, so the replay is of the chapter that was on show at the tap, even
  // if the player has moved on by the time the ad ends.
  float chapter = player ? player->CurrentEpisode() : 0;
  Log::Info("[EpisodeEndPanel] Replay requested for chapter {}", chapter);
  std::ignore = Run(ReplayFlow(chapter));
}

// A replay costs one rewarded ad. If none is ready, or it is not watched to its reward, the flow
// ends with nothing changed; the cooldown stamp, the analytics event and the replay follow only a
// watched ad.
Task<> EpisodeEndPanel::ReplayFlow(float replayChapter) {
  if (!services::TarsidoGame::Ads::IsRewardedReady()) {
    Log::Info("[EpisodeEndPanel] Replay RV is not ready; replay remains locked.");
    co_return;
  }
  bool watched = co_await services::TarsidoGame::Ads::ShowRewardedAsync(std::string(REPLAY_PLACEMENT));
  if (!watched) co_return;
  RvCooldown::Stamp();
  AnalyticsLocal::RvWatched(REPLAY_PLACEMENT);
  DoReplay(replayChapter);
}

void EpisodeEndPanel::DoReplay(float replayEp) {
  EpisodePlayerView* player = EpisodePlayerView::Find();
  if (!player) return;
  float current = player->CurrentEpisode();
  // Replay passes 0 when it finds no player, and anything below 1 means the current chapter: 0
  // with chapter 4 current replays 4, while 2.5 is replayed as given.
  float chapter = replayEp < 1 ? current : replayEp;
  Log::Info("[EpisodeEndPanel] DoReplay → replaying chapter {} (player.currentEpisode={})", chapter, current);
  AnalyticsLocal::ChapterReplay(chapter);
  if (auto* saves = DependencyResolver::Resolve<UserDataManager>()) {
    // The replay is marked in the save before PlayEpisode, so the mark is already there when the
    // chapter starts.
    saves->MarkChapterReplayInProgress(LibraryRouter::ActiveStoryIdOrEmpty(), chapter);
  }
  OnReplayTriggered.Emit();
  player->PlayEpisode(chapter, "");
  UIManager::Instance().HidePanel<EpisodeEndPanel>();
}

void EpisodeEndPanel::OpenSettings() {
  PlayPanelHaptic(settingsButton.Get());
  if (EpisodePlayerView* player = EpisodePlayerView::Find()) {
    player->OpenSettingPanel();
  } else {
    UIManager::Instance().ShowPanel<SettingPanel>();
  }
}

void EpisodeEndPanel::OpenShopGems() { std::ignore = Run(ShopPanel::OpenAt(ShopPanel::DIAMONDS_POSITION)); }

void EpisodeEndPanel::OpenShopTickets() { std::ignore = Run(ShopPanel::OpenAt(ShopPanel::TICKETS_POSITION)); }

void EpisodeEndPanel::PlayPanelHaptic(const Button* button) { ButtonHaptics::Play(HapticCue::Selection, button); }

// The cascade stops first, so it cannot begin another reveal while the motions are being ended.
// StopAndShowAll then brings back text that HideAll or a half-done reveal left hidden.
void EpisodeEndPanel::StopTextAnimations() {
  _textCascadeRoutine.Stop();
  _textCascadeRoutine = {};
  for (const Ref<ZB_TextMotion>& motion : _textMotions) {
    if (motion) motion->StopAndShowAll();
  }
  _textMotions.clear();
}

// Collects the visible labels, hides them and reveals them one after another, while the buttons
// wave. It begins with a full stop, so a language change in the middle of a reveal leaves no
// earlier motion running.
void EpisodeEndPanel::RestartTextAnimations() {
  StopTextAnimations();
  std::vector<Ref<Label>> targets;
  // The order of the take calls is the order of the reveal. A label that is null, inactive, blank
  // or already taken is passed over; a duplicate would be hidden and printed a second time.
  auto take = [&targets](Label* label) {
    if (!label || !label->GetNode().ActiveInHierarchy()) return;
    if (ShowsNothing(label->PlainText())) return;
    if (std::ranges::find(targets, Ref<Label>(label)) != targets.end()) return;
    targets.emplace_back(label);
  };
  if (Node* title = GetNode().FindChildPath(TITLE_LABEL_PATH)) take(title->Get<Label>());
  take(currentChapterNumberText.Get());
  take(currentChapterTitleText.Get());
  take(currentChapterDescriptionText.Get());
  if (_hasNext && nextChapterCard && nextChapterCard->ActiveInHierarchy()) {
    take(nextChapterNumberText.Get());
    take(nextChapterTitleText.Get());
    take(nextChapterDescriptionText.Get());
  }
  // The texts are hidden here, before the cascade's first delay, so they do not stand in full and
  // then vanish.
  for (const Ref<Label>& target : targets) {
    auto& motion = target->GetNode().GetOrAdd<ZB_TextMotion>();
    _textMotions.emplace_back(motion);
    motion.HideAll();
  }
  // Button labels stay out of the targets, so HideAll is not called on them and they do not wait
  // for the cascade. They still join _textMotions, which is how StopTextAnimations ends their
  // endless loop.
  auto wave = [this](const Ref<Button>& button, float firstDelay) {
    if (!button || !button->GetNode().ActiveInHierarchy()) return;
    Label* label = button->GetNode().FindInChildren<Label>();
    if (!label) return;
    auto& motion = label->GetNode().GetOrAdd<ZB_TextMotion>();
    _textMotions.emplace_back(motion);
    motion.PlayWaveLoop(BUTTON_WAVE_DURATION, BUTTON_WAVE_AMPLITUDE_EM, firstDelay, BUTTON_WAVE_LOOP_DELAY);
  };
  wave(replayButton, REPLAY_WAVE_FIRST_DELAY);
  if (_hasNext) wave(playNextButton, PLAY_NEXT_WAVE_FIRST_DELAY);
  if (!targets.empty()) _textCascadeRoutine = Run(RevealTexts(std::move(targets)));
}

// Delays are divided by the speed multiplier and the character rate is multiplied by it, so one
// constant paces the whole cascade: at 2, a gap of 0.4 seconds would last 0.2 and 30 characters a
// second would become 60.
Task<> EpisodeEndPanel::RevealTexts(std::vector<Ref<Label>> targets) {
  co_await RealSeconds(CASCADE_INITIAL_DELAY / CASCADE_SPEED_MULTIPLIER);
  for (const Ref<Label>& target : targets) {
    // Checked again on each turn, because a label can go away or be hidden during the waits; such
    // a label is skipped without a gap.
    if (!target || !target->GetNode().ActiveInHierarchy()) continue;
    auto* motion = target->GetNode().Get<ZB_TextMotion>();
    if (!motion) continue;
    // Since motion is a plain pointer to a component on the label's node, the wait below tests
    // target first on each frame before it uses motion.
    motion->PlayPrintReveal(CASCADE_CHARACTERS_PER_SECOND * CASCADE_SPEED_MULTIPLIER, CASCADE_INITIAL_VISIBLE_FRACTION,
                            CASCADE_SHORT_PAUSE_MULTIPLIER, CASCADE_LONG_PAUSE_MULTIPLIER,
                            CASCADE_POP_DURATION / CASCADE_SPEED_MULTIPLIER);
    while (target && motion->IsAnimating()) co_await NextFrame();
    co_await RealSeconds(CASCADE_SECTION_GAP / CASCADE_SPEED_MULTIPLIER);
  }
  _textCascadeRoutine = {};
}

// Shows the chosen season's ladder at debugCompletedChapter and hides the other, without a player
// or a manifest. Only the chosen ladder is required.
void EpisodeEndPanel::PreviewLadder(bool seasonTwo) {
  ProgressLadder* chosen = seasonTwo ? seasonTwoProgressLadder.Get() : seasonOneProgressLadder.Get();
  if (!chosen) {
    Log::Warning("[EpisodeEndPanel] Assign both season progress ladders before using the debug control.");
    return;
  }
  ProgressLadder* other = seasonTwo ? seasonOneProgressLadder.Get() : seasonTwoProgressLadder.Get();
  chosen->GetNode().SetActive(true);
  if (other) other->GetNode().SetActive(false);
  if (seasonTwo) {
    // The debug chapter is numbered across the whole story: it is held within season two first,
    // then the season-one count is taken off to get the place on this ladder.
    int chapter = std::clamp(debugCompletedChapter, ZenbrookSeasonTwoFirstChapter, ZenbrookTotalChapterCount);
    chosen->SetProgressByChapter(chapter - ZenbrookSeasonOneChapterCount, ZenbrookSeasonTwoChapterCount,
                                 debugAnimateProgress);
  } else {
    // Season one needs no shift: 0 is raised to 1, and a chapter past the season is held at its
    // last one.
    int chapter = std::clamp(debugCompletedChapter, 1, ZenbrookSeasonOneChapterCount);
    chosen->SetProgressByChapter(chapter, ZenbrookSeasonOneChapterCount, debugAnimateProgress);
  }
}

void EpisodeEndPanel::DebugPreviewSeasonOne() { PreviewLadder(false); }
void EpisodeEndPanel::DebugPreviewSeasonTwo() { PreviewLadder(true); }
void EpisodeEndPanel::DebugPreviewProgress() { PreviewLadder(debugUseSeasonTwo); }

}  // namespace lorimend
