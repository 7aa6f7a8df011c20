/*
 * Owns the game's single save document: reads it as JSON from the preference store, hands out
 * references into it and writes the whole document back after changes. Accessors go through
 * Data(), which loads on first use, and setters end in SaveData, which can be held back to merge
 * several writes into one. The live story's stats and progress sit directly in the document while
 * other stories wait in a stash, and switching moves them between the two. After loading, a task
 * makes the first-time grant, counts the launch, activates the story and then signals the start.
 */
#include "game/state/save/UserDataManager.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Preferences.h"
#include "game/content/Containers.h"
#include "game/content/LibraryRouter.h"
#include "game/content/StoryIdKey.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/state/currency/CurrencyManager.h"
#include "services/core/ServicePreferences.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <tuple>
#include <utility>

namespace lorimend {
namespace {

constexpr int64_t SECONDS_PER_HOUR = 3600;

}  // namespace

// ---- Lifecycle and storage

void UserDataManager::OnCreate() {
  _alive = true;
  DependencyResolver::Register(*this);
  LoadData();
}

void UserDataManager::OnStart() { std::ignore = Run(InitializeGame()); }

void UserDataManager::OnPause(bool paused) {
  if (paused) SaveData();
}

void UserDataManager::OnFocus(bool focused) {
  if (!focused) SaveData();
}

void UserDataManager::OnQuit() { SaveData(); }

// Saving comes first, while the document is still current; clearing _alive then makes IsDataReady
// false for good unless the component is created again.
void UserDataManager::OnDestroy() {
  SaveData();
  _alive = false;
}

Preferences& UserDataManager::Store() { return services::ServicePreferences::Get(); }

void UserDataManager::LoadData() {
  if (_isDataLoaded) return;
  Preferences& store = Store();
  std::string text = store.GetString(SAVE_KEY);
  // Empty text counts as no save at all, so it leads to a fresh profile without an error or a
  // set-aside copy.
  if (!text.empty()) {
    std::string error;
    if (std::optional<GameData> stored = ParseJson<GameData>(text, &error)) {
      _data = std::move(*stored);
      ValidateData(_data);
      // The flag must be set before the migration, because the migration ends in SaveData, which
      // does nothing while no data is loaded.
      _isDataLoaded = true;
      ApplyLegacyOvrinMigrationIfPending();
      return;
    }
    // The unreadable text is kept aside before the fresh profile takes its key, so it can still be looked at.
    store.SetString(CORRUPT_SAVE_KEY, std::move(text));
    Log::Error("[UserDataManager] save data corrupt ({}) — resetting to a fresh profile.", error);
  }
  CreateNewData();
}

// Changes not yet saved are dropped with the old document. Tasks stop first, so an earlier
// InitializeGame cannot go on beside the one started at the end. The postponed-save flag is
// cleared because it belonged to the dropped document, but the hold count stays, since existing
// holds will still lower it when they end.
void UserDataManager::StartOver() {
  StopTasks();
  _data = GameData{};
  _isDataLoaded = false;
  _saveDue = false;
  LoadData();
  Log::Info("[UserDataManager] dropped the held save; starting over from the store.");
  std::ignore = Run(InitializeGame());
}

void UserDataManager::CreateNewData() {
  _data = GameData{};
  // Validation also serves a fresh document: an empty current story id becomes DEFAULT_STORY_ID,
  // so later comparisons have a real id to work with.
  ValidateData(_data);
  _isDataLoaded = true;
  ApplyLegacyOvrinMigrationIfPending();
  SaveData();
}

void UserDataManager::ValidateData(GameData& data) { data.currentStoryId = NormalizeStoryId(data.currentStoryId); }

void UserDataManager::SaveData() {
  // Before loading, _data is only a default document, and writing it would replace the stored
  // save. Lifecycle callbacks may ask for a save that early.
  if (!_isDataLoaded) return;
  // While a hold exists, any number of saves only raise the flag. The end of the last hold then
  // writes once, with the document as it stands at that moment.
  if (_saveHolds > 0) {
    _saveDue = true;
    return;
  }
  _saveDue = false;
  Preferences& store = Store();
  store.SetString(SAVE_KEY, WriteJson(_data));
  // A failed flush loses nothing in memory: every save writes the complete document, so the next
  // one carries this change too.
  if (!store.Flush()) Log::Error("[UserDataManager] could not write the save; the change is kept for the next save.");
}

// Puts the current document into the store without flushing it, and does so even under a hold. It
// also clears the postponed save, so the end of the hold writes nothing more unless SaveData is
// called again in between. The caller has to see to the flush.
void UserDataManager::StageSave() {
  if (!_isDataLoaded) return;
  _saveDue = false;
  Store().SetString(SAVE_KEY, WriteJson(_data));
}

UserDataManager::SaveHold::~SaveHold() {
  // Holds nest: with two alive, ending one lowers the count to 1 and writes nothing, and ending
  // the other reaches 0 and saves if a save was asked for. The manager must outlive its holds,
  // since this reads its members.
  if (--_owner->_saveHolds == 0 && _owner->_saveDue) _owner->SaveData();
}

bool UserDataManager::IsDataReady() const { return _isDataLoaded && _alive; }

GameData& UserDataManager::Data() {
  LoadData();
  return _data;
}

Task<> UserDataManager::InitializeGame() {
  // At least one frame passes even when the data is already loaded, so nothing is granted or
  // announced from within OnStart itself.
  do {
    co_await NextFrame();
  } while (!IsDataReady());
  if (!Data().firstTime.starterDiamondsGranted) {
    // The starter amounts come from the configuration, so the first grant waits a little for its remote answer.
    Stopwatch waited;
    // The wait ends at the first of two events, the configuration's answer or the time limit, so a
    // missing answer delays the start but cannot block it. Players who already have the grant skip
    // the wait.
    while (!CommonRemoteConfigRouter::IsRemoteConfigResolved() &&
           waited.ElapsedSeconds() < STARTER_GRANT_WAIT_SECONDS) {
      co_await NextFrame();
    }
    Log::Info("[UserDataManager] first-time grant gate: remoteConfigResolved={} waited={}s",
              BoolText(CommonRemoteConfigRouter::IsRemoteConfigResolved()), FixedText(waited.ElapsedSeconds(), 1));
  }
  // The order matters: whoever reacts to GameStart finds the starter balances, the raised launch
  // count and the right live story already in place.
  GrantStarterDiamondsIfFirstTime();
  CountLaunch();
  HydrateActiveStoryContext();
  GameStart();
}

void UserDataManager::GrantStarterDiamondsIfFirstTime() {
  GameData& data = Data();
  if (data.firstTime.starterDiamondsGranted) return;
  const Containers* holder = DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  int diamonds = config ? config->StarterDiamonds() : STARTER_DIAMOND_FALLBACK;
  int tickets = config ? config->StarterTickets() : STARTER_TICKET_FALLBACK;
  std::string_view source = config ? "config/RC" : "hardcoded fallback";
  // Diamonds are added to what is held, while tickets are replaced by the starter amount. Going
  // through CurrencyManager lets listeners hear of it, among them TicketManager, which starts the
  // refill if the amount is below the cap. The direct writes in the other branch raise no events.
  if (CurrencyManager* currency = DependencyResolver::Resolve<CurrencyManager>()) {
    currency->AddCurrency(CurrencyType::Diamond, static_cast<float>(diamonds));
    currency->SetCurrency(CurrencyType::Ticket, static_cast<float>(tickets));
  } else {
    data.currency.ticket = static_cast<float>(tickets);
    data.currency.diamond += static_cast<float>(diamonds);
  }
  // Without a configuration the settings keep the values the document already has. This runs only
  // with the first grant, so it does not overwrite choices the player makes later.
  if (config) {
    AudioHapticSettings& settings = data.audioHapticSettings;
    settings.IsSoundEnabled = config->DefaultSoundEnabled();
    settings.IsBgMusicEnabled = config->DefaultMusicEnabled();
    settings.IsVoiceOverEnabled = config->DefaultVoiceOverEnabled();
    settings.IsHapticsEnabled = config->DefaultHapticsEnabled();
    settings.IsAutoPlayEnabled = config->DefaultAutoPlayEnabled();
    settings.ReadingSpeed = config->DefaultReadingSpeed();
  }
  data.firstTime.starterDiamondsGranted = true;
  SaveData();
  Log::Info("[UserDataManager] first-time GRANT: {} diamonds + {} tickets (source={}).", diamonds, tickets, source);
}

void UserDataManager::CountLaunch() {
  ++Data().firstTime.launchCount;
  SaveData();
}

// ---- Progress and play time of the live story

void UserDataManager::SaveProgress(float episode, int32_t sceneIndex) {
  ChapterProgress& progress = Data().progress;
  progress.lastEpisode = episode;
  progress.lastSceneIndex = sceneIndex;
  SaveData();
}

void UserDataManager::SaveLastUiState(int32_t state) {
  ChapterProgress& progress = Data().progress;
  auto value = static_cast<LastUiState>(state);
  // An unchanged state returns early and spares writing the whole document again.
  if (progress.lastUiState == value) return;
  progress.lastUiState = value;
  SaveData();
}

void UserDataManager::SaveBranchOrigin(float episode, int32_t sceneIndex) {
  ChapterProgress& progress = Data().progress;
  progress.branchOriginEpisode = episode;
  progress.branchOriginSceneIndex = sceneIndex;
  SaveData();
}

// Episode 0 with scene 0 stands for no branch, and clearing it again costs no save. IsInBranch
// looks at the episode alone, so an origin stored with episode 0 does not count as a branch
// whatever its scene index.
void UserDataManager::ClearBranchOrigin() {
  ChapterProgress& progress = Data().progress;
  if (progress.branchOriginEpisode == 0 && progress.branchOriginSceneIndex == 0) return;
  progress.branchOriginEpisode = 0;
  progress.branchOriginSceneIndex = 0;
  SaveData();
}

bool UserDataManager::IsInBranch() { return Data().progress.branchOriginEpisode > 0; }

float UserDataManager::BranchOriginEpisode() { return Data().progress.branchOriginEpisode; }

int32_t UserDataManager::BranchOriginSceneIndex() { return Data().progress.branchOriginSceneIndex; }

void UserDataManager::AddActiveStoryGemsSpent(int32_t amount) {
  if (amount <= 0) return;
  Data().progress.gemSpentTotal += amount;
  SaveData();
}

void UserDataManager::AddActiveStoryRvWatched(int32_t count) {
  if (count <= 0) return;
  Data().progress.rvWatchedTotal += count;
  SaveData();
}

void UserDataManager::AddActiveStoryPlayTime(int32_t seconds) {
  if (seconds <= 0) return;
  ChapterProgress& progress = Data().progress;
  // Two counters grow together, but only the chapter one is reset between chapters: 40 seconds, a
  // reset and 20 more give a chapter time of 20 and a total of 60.
  progress.chapterTimeSec += seconds;
  progress.playTimeSecTotal += seconds;
  SaveData();
}

int32_t UserDataManager::GetActiveChapterTimeSec() { return Data().progress.chapterTimeSec; }

void UserDataManager::ResetActiveChapterTime() {
  Data().progress.chapterTimeSec = 0;
  SaveData();
}

// ---- Fixed stats of the live story

float UserDataManager::GetPower() { return Data().characteristics.power; }
float UserDataManager::GetImage() { return Data().characteristics.image; }
float UserDataManager::GetHeat() { return Data().characteristics.heat; }

void UserDataManager::SetPower(float value) {
  Data().characteristics.power = value;
  SaveData();
}

void UserDataManager::SetImage(float value) {
  Data().characteristics.image = value;
  SaveData();
}

void UserDataManager::SetHeat(float value) {
  Data().characteristics.heat = value;
  SaveData();
}

// Each of these reads, adds and saves through its setter, so a run of several writes the document
// several times unless a SaveHold surrounds it.
void UserDataManager::AddPower(float amount) { SetPower(GetPower() + amount); }
void UserDataManager::AddImage(float amount) { SetImage(GetImage() + amount); }
void UserDataManager::AddHeat(float amount) { SetHeat(GetHeat() + amount); }

// ---- Flags, counters and settings

int64_t UserDataManager::NowUnix() { return UnixNow(); }

bool UserDataManager::CanShowRateUs() {
  const FirstTimeFlags& flags = Data().firstTime;
  return !flags.rateUsCompleted && NowUnix() >= flags.rateUsNextPromptUnix;
}

void UserDataManager::MarkRateUsCompleted() {
  Data().firstTime.rateUsCompleted = true;
  SaveData();
}

void UserDataManager::DeferRateUs(int32_t hours) {
  Data().firstTime.rateUsNextPromptUnix = NowUnix() + int64_t{hours} * SECONDS_PER_HOUR;
  SaveData();
}

int32_t UserDataManager::LaunchCount() { return Data().firstTime.launchCount; }

int64_t UserDataManager::GetOrRollLimitedOfferDeadline(int32_t hours) {
  FirstTimeFlags& flags = Data().firstTime;
  int64_t now = NowUnix();
  int64_t deadline = flags.limitedOfferDeadlineUnix;
  // A running window is returned untouched, so a different number of hours takes effect only once
  // the stored deadline has passed.
  if (now < deadline) return deadline;
  int64_t period = std::max<int64_t>(1, hours) * SECONDS_PER_HOUR;
  if (deadline < 1) {
    deadline = now + period;
  } else {
    // The smallest whole number of windows that carries the deadline past now.
    deadline += ((now - deadline) / period + 1) * period;
  }
  flags.limitedOfferDeadlineUnix = deadline;
  SaveData();
  return deadline;
}

// Returns true for one call per save document, and the mark is set before returning, so a caller
// can use the answer to report the first purchase once.
bool UserDataManager::TryMarkFirstPurchase() {
  FirstTimeFlags& flags = Data().firstTime;
  if (flags.firstPurchaseFired) return false;
  flags.firstPurchaseFired = true;
  SaveData();
  return true;
}

std::string UserDataManager::Language() { return Data().language; }

void UserDataManager::SetLanguage(std::string code) {
  Data().language = std::move(code);
  SaveData();
}

// The pointer leads into a vector: a later call that adds another placement may move the entries,
// so it should not be kept. A new entry is not saved here, and neither are changes made through
// the pointer; the caller must call SaveData.
RvCapState* UserDataManager::GetRvCap(std::string_view placement) {
  if (placement.empty()) return nullptr;
  std::vector<RvCapState>& caps = Data().rvCaps;
  auto found = std::ranges::find(caps, placement, &RvCapState::placement);
  if (found != caps.end()) return &*found;
  RvCapState& added = caps.emplace_back();
  added.placement = std::string(placement);
  return &added;
}

float UserDataManager::GetTrackerValue(std::string_view key, float fallback) {
  if (key.empty()) return fallback;
  const std::vector<NamedFloat>& values = Data().trackerValues;
  // The key must match exactly, including case, and the fallback is returned without being stored.
  auto found = std::ranges::find(values, key, &NamedFloat::key);
  return found == values.end() ? fallback : found->value;
}

void UserDataManager::SetTrackerValue(std::string_view key, float value) {
  if (key.empty()) return;
  std::vector<NamedFloat>& values = Data().trackerValues;
  auto found = std::ranges::find(values, key, &NamedFloat::key);
  if (found != values.end()) {
    found->value = value;
  } else {
    values.push_back(NamedFloat{.key = std::string(key), .value = value});
  }
  SaveData();
}

// ---- Purchases

bool UserDataManager::IsAdRemoved() { return Data().iap.IsAdRemoved(); }

bool UserDataManager::IsAdRemovedByPack() { return Data().iap.IsAdRemovedByPack(); }

void UserDataManager::SetAdRemoved(bool removed) {
  // The purchase record's methods return whether a save is needed, so a call that returns false
  // does not rewrite the document.
  if (Data().iap.SetAdRemoved(removed)) SaveData();
}

void UserDataManager::SetAdRemovedBySubscription(bool removed) {
  if (Data().iap.SetAdRemovedBySubscription(removed)) SaveData();
}

void UserDataManager::RegisterNonConsumablePurchase(std::string_view productId) {
  if (Data().iap.RegisterNonConsumablePurchase(productId)) SaveData();
}

ActiveSubscription* UserDataManager::GetSubscriptionEntry(std::string_view productId) {
  return Data().iap.GetSubscriptionEntry(productId);
}

void UserDataManager::RegisterSubscription(std::string_view productId, int durationDays) {
  if (Data().iap.RegisterSubscription(productId, durationDays, NowUnix())) SaveData();
}

bool UserDataManager::IsSubscriptionActive(std::string_view productId) {
  return Data().iap.IsSubscriptionActive(productId, NowUnix());
}

bool UserDataManager::IsSubscriptionAutoRenewing(std::string_view productId) {
  return Data().iap.IsSubscriptionAutoRenewing(productId, NowUnix());
}

// ---- Story contexts

std::string UserDataManager::NormalizeStoryId(std::string_view storyId) {
  std::string trimmed = TrimStoryId(storyId);
  // Empty input and the old id both become the default story. The lookups below compare ids as
  // plain strings, so an id from outside has to pass through here first or it may miss its entry.
  if (trimmed.empty() || SameStoryId(trimmed, OLD_LEGACY_STORY_ID)) return std::string(DEFAULT_STORY_ID);
  return trimmed;
}

std::string UserDataManager::CurrentStoryId() { return Data().currentStoryId; }

void UserDataManager::ActivateStoryContext(std::string_view newStoryId) {
  std::string newId = NormalizeStoryId(newStoryId);
  GameData& data = Data();
  std::string oldId = data.currentStoryId;
  if (oldId != newId) {
    // Going from A to B with B stashed, the stash first gains A, then B is moved out to become
    // live, leaving only A. Stashing must come first, because restoring overwrites the live
    // fields. Neither step saves, so the single save after both never stores a half-finished
    // switch.
    StashLiveStory(oldId);
    data.currentStoryId = newId;
    RestoreOrStartStory(newId);
    SaveData();
    Log::Info("[UserDataManager] SwitchActiveStory: '{}' → '{}'  (stash count: {})", oldId.empty() ? "<none>" : oldId,
              newId, data.stashedStories.size());
    try {
      OnActiveStoryChanged(oldId, newId);
    } catch (const std::exception& failure) {
      // By now the switch is complete and handed to SaveData, so a throwing handler is logged and
      // the router below still learns the new id.
      Log::Error("[UserDataManager] OnActiveStoryChanged handler threw: {}", failure.what());
    }
  }
  // This also runs when the story did not change, which is how the router receives the saved id at
  // startup.
  LibraryRouter::SetActiveStoryId(newId);
}

void UserDataManager::SwitchActiveStory(std::string_view newStoryId) { ActivateStoryContext(newStoryId); }

void UserDataManager::HydrateActiveStoryContext() {
  std::string routed = LibraryRouter::ActiveStoryIdOrEmpty();
  // A story id already set in the router wins over the one in the save; the saved story is used
  // only when the router has none.
  ActivateStoryContext(routed.empty() ? CurrentStoryId() : routed);
}

StashedStoryData* UserDataManager::FindStash(std::string_view storyId) {
  std::vector<StashedStoryData>& stash = Data().stashedStories;
  auto found = std::ranges::find(stash, storyId, &StashedStoryData::storyId);
  return found == stash.end() ? nullptr : &*found;
}

void UserDataManager::StashLiveStory(const std::string& storyId) {
  if (storyId.empty()) return;
  GameData& data = Data();
  // Removing an older entry first keeps one entry per story, so a lookup cannot find outdated
  // progress.
  std::erase_if(data.stashedStories, [&](const StashedStoryData& entry) { return entry.storyId == storyId; });
  data.stashedStories.push_back(StashedStoryData{.storyId = storyId,
                                                 .characteristics = std::move(data.characteristics),
                                                 .progress = std::move(data.progress),
                                                 .lastPlayedAtUnix = NowUnix()});
}

void UserDataManager::RestoreOrStartStory(const std::string& storyId) {
  GameData& data = Data();
  auto found = std::ranges::find(data.stashedStories, storyId, &StashedStoryData::storyId);
  if (found == data.stashedStories.end()) {
    data.characteristics = PlayerCharacteristics{};
    data.progress = ChapterProgress{};
    return;
  }
  data.characteristics = std::move(found->characteristics);
  data.progress = std::move(found->progress);
  // The entry goes once its contents are live, so a story is either live or stashed, not both.
  data.stashedStories.erase(found);
}

ChapterProgress* UserDataManager::GetStoryProgressOrNull(std::string_view storyId) {
  // Checked before normalising, which would turn an empty id into the default story. Callers that
  // normalise first, such as IsStoryCompleted, therefore do mean the default story when given an
  // empty id.
  if (storyId.empty()) return nullptr;
  std::string id = NormalizeStoryId(storyId);
  GameData& data = Data();
  // The returned pointer aims at the live slot rather than at a story: after a switch the same
  // address holds another story's progress. A pointer into the stash may dangle once the stash
  // changes.
  if (id == data.currentStoryId) return &data.progress;
  StashedStoryData* stashed = FindStash(id);
  return stashed ? &stashed->progress : nullptr;
}

PlayerCharacteristics* UserDataManager::GetStoryCharacteristicsOrNull(std::string_view storyId) {
  if (storyId.empty()) return nullptr;
  std::string id = NormalizeStoryId(storyId);
  GameData& data = Data();
  if (id == data.currentStoryId) return &data.characteristics;
  StashedStoryData* stashed = FindStash(id);
  return stashed ? &stashed->characteristics : nullptr;
}

bool UserDataManager::HasStoryProgress(std::string_view storyId) {
  const ChapterProgress* progress = GetStoryProgressOrNull(storyId);
  return progress && (progress->lastEpisode > ChapterProgress::FIRST_CHAPTER || progress->lastSceneIndex > 0);
}

int64_t UserDataManager::GetStoryLastPlayedUnix(std::string_view storyId) {
  if (storyId.empty()) return 0;
  std::string id = NormalizeStoryId(storyId);
  // The live story has no stored time, so it reports the present moment and ranks at least as
  // recent as a story stashed earlier.
  if (id == Data().currentStoryId) return NowUnix();
  const StashedStoryData* stashed = FindStash(id);
  return stashed ? stashed->lastPlayedAtUnix : 0;
}

bool UserDataManager::IsStoryCompleted(std::string_view storyId, int32_t totalChapters) {
  const ChapterProgress* progress = GetStoryProgressOrNull(NormalizeStoryId(storyId));
  if (!progress || totalChapters <= 0) return false;
  auto total = static_cast<float>(totalChapters);
  // A recorded completion decides alone: completedUpTo 10 counts as complete for 10 chapters but
  // no longer for 12. Without a record the position decides, so with 10 chapters lastEpisode 11 is
  // complete and 10 is not.
  if (progress->completedUpTo > 0) return progress->completedUpTo >= total;
  return progress->lastEpisode > total;
}

void UserDataManager::MarkStoryCompleted(std::string_view storyId, int32_t totalChapters) {
  if (totalChapters <= 0) return;
  ChapterProgress* progress = GetStoryProgressOrNull(NormalizeStoryId(storyId));
  if (!progress) return;
  auto total = static_cast<float>(totalChapters);
  progress->lastUiState = LastUiState::InScene;
  progress->lastSceneIndex = 0;
  progress->completedUpTo = total;
  // One past the end, so both tests in IsStoryCompleted agree: for 10 chapters completedUpTo is 10
  // and lastEpisode 11.
  progress->lastEpisode = total + 1;
  SaveData();
}

// Stats and progress go back to defaults together, for a live or a stashed story. A stashed entry
// stays in place with its last-played time, and an unknown story returns without a save.
void UserDataManager::ResetStoryProgress(std::string_view storyId) {
  std::string id = NormalizeStoryId(storyId);
  GameData& data = Data();
  if (id == data.currentStoryId) {
    data.progress = ChapterProgress{};
    data.characteristics = PlayerCharacteristics{};
  } else if (StashedStoryData* stashed = FindStash(id)) {
    stashed->progress = ChapterProgress{};
    stashed->characteristics = PlayerCharacteristics{};
  } else {
    return;
  }
  SaveData();
}

void UserDataManager::MarkChapterReplayInProgress(std::string_view storyId, float episode) {
  ChapterProgress* progress = GetStoryProgressOrNull(NormalizeStoryId(storyId));
  if (!progress) return;
  progress->lastUiState = LastUiState::InScene;
  // A completion record would keep IsStoryCompleted true during the replay. With it cleared the
  // position decides, so replaying chapter 3 of 10 reads as not completed.
  progress->completedUpTo = 0;
  progress->lastSceneIndex = 0;
  progress->lastEpisode = std::max(ChapterProgress::FIRST_CHAPTER, episode);
  progress->activeMission.ResetChapter(episode);
  SaveData();
}

void UserDataManager::ApplyLegacyOvrinMigrationIfPending() {
  Preferences& store = Store();
  if (!store.Has(LEGACY_CHAPTER_KEY)) return;
  int chapter = store.GetInt(LEGACY_CHAPTER_KEY);
  // The key is removed before the checks, so the carry-over is tried once whether or not it
  // applies.
  store.Delete(LEGACY_CHAPTER_KEY);
  ChapterProgress& progress = _data.progress;
  constexpr int FIRST_CARRIED_CHAPTER = 2;
  // The old chapter is used only if it is 2 or later and the save shows no play beyond the first
  // chapter and no stashed story, so newer progress is not overwritten. A stored 5 on a fresh
  // profile resumes the default story at chapter 5, scene 0.
  if (chapter < FIRST_CARRIED_CHAPTER || progress.lastEpisode > ChapterProgress::FIRST_CHAPTER ||
      !_data.stashedStories.empty()) {
    return;
  }
  _data.currentStoryId = std::string(DEFAULT_STORY_ID);
  progress.lastUiState = LastUiState::InScene;
  progress.completedUpTo = 0;
  progress.lastSceneIndex = 0;
  progress.lastEpisode = static_cast<float>(chapter);
  SaveData();
  Log::Info("[UserDataManager] migrated the older release's progress; resuming {} at chapter {}.", DEFAULT_STORY_ID,
            chapter);
}

}  // namespace lorimend
