#pragma once
// The owner of the save document. It sits in the boot scene, registers itself when created and loads the document at
// once, so every other part can read and change player state from its first frame. It repairs what a stored
// document lacks, replaces an unreadable one with a fresh profile (keeping the unreadable text aside), and writes the
// whole document back after every change and whenever the application is paused, loses focus, quits or destroys it.
// At start it gives the first-launch starter grant, counts the launch, activates the story context and announces
// GameStart.
//
// It also keeps the per-story contexts: the live story's stats and progress sit in the document's own records, every
// other story played on the device waits in its stash, and a switch moves them between the two.
// Main thread only.

#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/state/GameData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend {

class Preferences;

class UserDataManager final : public Component {
 public:
  static constexpr std::string_view SAVE_KEY = "GameData";
  // Where an unreadable save's text is kept before a fresh profile replaces it.
  static constexpr std::string_view CORRUPT_SAVE_KEY = "GameData.corrupt";
  // The chapter of the older single-story release's save, carried forward by the fresh-install wipe.
  static constexpr std::string_view LEGACY_CHAPTER_KEY = "ovrin_legacy_chapter";
  static constexpr std::string_view DEFAULT_STORY_ID = "ProjectOVRIN";
  // The older release's alias of the built-in story.
  static constexpr std::string_view OLD_LEGACY_STORY_ID = "legacy_ovrin";
  static constexpr int STARTER_DIAMOND_FALLBACK = 10;
  static constexpr int STARTER_TICKET_FALLBACK = 5;
  // How long the starter grant waits for the remote configuration's first answer.
  static constexpr double STARTER_GRANT_WAIT_SECONDS = 20;

  static std::string_view ActiveSaveKey() { return SAVE_KEY; }

  // Raised once per start, after the starter grant, the launch count and the story context.
  static inline Signal<> GameStart;
  // The old story id (empty when there was none) and the new one, after a switch of the live story.
  static inline Signal<const std::string&, const std::string&> OnActiveStoryChanged;

  // ---- Lifecycle and storage

  // Loads the document once per process; a later call does nothing.
  void LoadData();
  // Drops the held document and runs the start-up again on what the store holds now: once the store has been
  // emptied, this run reaches the fresh-install state (fresh profile, starter grant, first launch, GameStart), and no
  // later save writes the dropped document back.
  void StartOver();
  // Writes the whole document under SAVE_KEY and commits the store; a refused write is logged as an error. While a
  // hold is open it only notes that a save is due.
  void SaveData();
  // Writes the whole document under SAVE_KEY without committing the store, and cancels a save that an open hold has
  // due: the next commit of the store, made by whoever shares it, carries the document with its own records.
  void StageSave();

  // Keeps every save back until the last open hold ends, which then saves once: changes that belong together (the
  // rows of one purchase) reach the disk in one commit or not at all.
  class SaveHold {
   public:
    explicit SaveHold(UserDataManager& owner) : _owner(&owner) { ++_owner->_saveHolds; }
    ~SaveHold();
    SaveHold(const SaveHold&) = delete;
    SaveHold& operator=(const SaveHold&) = delete;

   private:
    UserDataManager* _owner;
  };
  bool IsDataReady() const;
  // The live document, loaded first when none is held.
  GameData& Data();

  // ---- Progress and play time of the live story

  void SaveProgress(float episode, int32_t sceneIndex);
  // Saves only when the value changes.
  void SaveLastUiState(int32_t state);
  void SaveBranchOrigin(float episode, int32_t sceneIndex);
  // Saves only when either field was set.
  void ClearBranchOrigin();
  bool IsInBranch();
  float BranchOriginEpisode();
  int32_t BranchOriginSceneIndex();
  // Amounts of 0 or less are ignored by the three adders.
  void AddActiveStoryGemsSpent(int32_t amount);
  void AddActiveStoryRvWatched(int32_t count);
  void AddActiveStoryPlayTime(int32_t seconds);
  int32_t GetActiveChapterTimeSec();
  void ResetActiveChapterTime();

  // ---- Fixed stats of the live story

  float GetPower();
  float GetImage();
  float GetHeat();
  void SetPower(float value);
  void SetImage(float value);
  void SetHeat(float value);
  void AddPower(float amount);
  void AddImage(float amount);
  void AddHeat(float amount);

  // ---- Flags, counters and settings

  bool CanShowRateUs();
  void MarkRateUsCompleted();
  void DeferRateUs(int32_t hours);
  int32_t LaunchCount();
  // The limited offer's current deadline, rolled forward by whole windows of `hours` once reached.
  int64_t GetOrRollLimitedOfferDeadline(int32_t hours);
  // True the first time only.
  bool TryMarkFirstPurchase();
  std::string Language();
  void SetLanguage(std::string code);
  // The placement's counters, added (unsaved, the caller saves after counting) when missing; null for an empty
  // placement. The pointer is good until the counters list changes.
  RvCapState* GetRvCap(std::string_view placement);
  float GetTrackerValue(std::string_view key, float fallback);
  // An empty key is ignored.
  void SetTrackerValue(std::string_view key, float value);

  // ---- Purchases

  bool IsAdRemoved();
  bool IsAdRemovedByPack();
  void SetAdRemoved(bool removed);
  void SetAdRemovedBySubscription(bool removed);
  void RegisterNonConsumablePurchase(std::string_view productId);
  // Null for an empty or unknown id; good until the subscription list changes.
  ActiveSubscription* GetSubscriptionEntry(std::string_view productId);
  void RegisterSubscription(std::string_view productId, int durationDays);
  bool IsSubscriptionActive(std::string_view productId);
  bool IsSubscriptionAutoRenewing(std::string_view productId);

  // ---- Story contexts

  // Trimmed; the older release's alias in any letter case, or an empty id, gives DEFAULT_STORY_ID.
  static std::string NormalizeStoryId(std::string_view storyId);
  std::string CurrentStoryId();
  // Makes the story live: the live one goes to the stash, the new one comes back from it or starts fresh.
  void ActivateStoryContext(std::string_view newStoryId);
  void SwitchActiveStory(std::string_view newStoryId);
  // Activates the router's active story, or the document's own when the router names none.
  void HydrateActiveStoryContext();
  // The live records for the live story, the stashed ones for another; null for an empty or unknown id. Good until
  // the next story switch.
  ChapterProgress* GetStoryProgressOrNull(std::string_view storyId);
  PlayerCharacteristics* GetStoryCharacteristicsOrNull(std::string_view storyId);
  bool HasStoryProgress(std::string_view storyId);
  int64_t GetStoryLastPlayedUnix(std::string_view storyId);
  // The four below normalise the id first, so an empty one names the built-in story.
  bool IsStoryCompleted(std::string_view storyId, int32_t totalChapters);
  void MarkStoryCompleted(std::string_view storyId, int32_t totalChapters);
  void ResetStoryProgress(std::string_view storyId);
  // Rewinds the story to a chapter being played again.
  void MarkChapterReplayInProgress(std::string_view storyId, float episode);

  // Whole seconds since 1970-01-01 UTC, from the installed clock.
  static int64_t NowUnix();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  Task<> InitializeGame();
  void GrantStarterDiamondsIfFirstTime();
  void CountLaunch();
  void CreateNewData();
  void ApplyLegacyOvrinMigrationIfPending();
  void StashLiveStory(const std::string& storyId);
  void RestoreOrStartStory(const std::string& storyId);
  StashedStoryData* FindStash(std::string_view storyId);
  static void ValidateData(GameData& data);
  static Preferences& Store();

  GameData _data;
  bool _isDataLoaded = false;
  bool _alive = false;
  int _saveHolds = 0;
  bool _saveDue = false;
};

}  // namespace lorimend
