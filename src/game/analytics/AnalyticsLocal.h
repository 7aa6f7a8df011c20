#pragma once
// The game's analytics event layer. Every reported step of play, economy, start-up, session, settings and
// advertising is one call here: it completes its arguments with context (the active story, the saved chapter and
// scene, the balances, the launch counters), writes one "[AnalyticsLocal]" log line, and sends the event to the
// game-metrics and product-analytics services; a completed chapter also goes to attribution. A failing service is
// logged and never stops the next one, and no call raises to its caller. The developer console filters the log on
// that tag. Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lorimend {

class AnalyticsLocal {
 public:
  static constexpr std::string_view LOG_TAG = "[AnalyticsLocal]";

  AnalyticsLocal() = delete;

  // Real time since the process started, in milliseconds.
  static int64_t MsSinceLaunch();
  // "none", then the last of "chapter_started", "scene_started" and "choice_selected".
  static const std::string& LastEvent() { return _lastEvent; }
  static bool BannerEverShown() { return _bannerEverShown; }

  // ---- Chapter and scene progress; called by the episode player and the play controls

  // freshStart: play begins at the chapter's first scene, not a saved scene further in.
  static void ChapterStart(float chapter, bool freshStart);
  // sceneIndex is zero-based, -1 when the scene is not in the chapter; nextSceneIndex -1 when none follows.
  static void SceneStart(float chapter, int sceneIndex, bool hasChoice, int nextSceneIndex, std::string_view sceneName,
                         std::string_view nextSceneName, std::string_view choiceId, int choiceSet);
  static void NextPressed(float chapter, int sceneIndex);
  static void AutoPlayPressed(float chapter, int sceneIndex, std::string_view action);
  static void FastForwardPressed(float chapter, int sceneIndex);
  static void ChapterComplete(float chapter);
  static void ChapterReplay(float chapter);

  // ---- Choices and missions

  static void ChoiceSelected(float chapter, int choiceIndex, int selectedOption, std::string_view choiceType,
                             int totalOptions, int sceneIndex, std::string_view sceneName);
  static void MissionStarted(std::string_view missionId, float chapter, int sceneIndex);
  static void MissionProgress(std::string_view missionId, float chapter, int sceneIndex, int deltaPct, int currentPct);
  static void MissionCompleted(std::string_view missionId, float chapter, int sceneIndex, int progressPct);

  // ---- Cooldown timer

  static void TimerStarted(float chapter, int cooldownSec);
  static void TimerEnded(float chapter, std::string_view method);

  // ---- Story forks; the episode player calls these three and they decide which fork event to send

  static void ForkChoicePicked(float atChapter, float targetChapter, bool usedRv);
  // The target chapter of each option of the group on screen.
  static void ForkChoiceOffered(float atChapter, std::span<const float> optionTargetChapters);
  // Right after every chapter start report.
  static void ForkChapterStart(float chapter);

  static void FireForkSelected(std::string_view forkId, int chapter, std::string_view chosenPath, int entryChapter);
  static void FireForkSwitchOffered(std::string_view forkId, int chapter, std::string_view currentPath,
                                    std::string_view otherPath);
  static void FireForkSwitch(std::string_view forkId, int chapter, std::string_view fromPath, std::string_view toPath,
                             std::string_view action, bool usedRv);
  static void FireForkConverged(std::string_view forkId, int chapter, std::string_view finalPath);

  // ---- Diamonds, tickets, rewarded ads, shop, stat gate and purchases

  static void GemEarn(std::string_view source, int amount, int balanceAfter);
  static void GemSpend(std::string_view source, int amount, int balanceAfter);
  static void TicketSpend(std::string_view source, int ticketsBefore, int ticketsAfter);
  static void TicketEarn(std::string_view source, int amount, int balanceAfter, bool capped);
  static void RvWatched(std::string_view placement);
  static void ShopOpened();
  static void OutOfGemsShown();
  static void NotEnoughStatsShown(std::string_view statName);
  static void IapPurchased(std::string_view localId, std::string_view storeId, double priceUsd);

  // ---- Start-up funnel, reported by first-launch telemetry

  static void AppOpen(int bootCount, bool isFirstOpen);
  static void PreviousSessionCrashed(int bootCount, std::string_view lastScreen, std::string_view lastEvent,
                                     int64_t prevDurationMs);
  static void LoadingStart(int bootCount, std::string_view sceneName);
  static void SdkInitComplete(int bootCount, int64_t totalInitMs, int64_t remoteConfigMs, bool success);
  static void LoadingComplete(int bootCount, int64_t totalLoadingMs, int64_t bootPhaseMs, std::string_view sceneName);
  static void FirstScreenShown(int bootCount, std::string_view screenName);
  static void StartupError(int bootCount, std::string_view errorStage, std::string_view errorCode, float chapter);

  // ---- Chapter package download, reported by the chapter bundle manager

  static void ChapterDownloadStart(float chapter);
  static void ChapterDownloadComplete(float chapter, int64_t downloadTimeMs, int64_t sizeBytes);
  static void ChapterUnzipComplete(float chapter, int64_t unzipTimeMs);

  // ---- Application session, reported by first-launch telemetry once its funnel is out

  static void AppBackground(int bootCount, std::string_view currentScreen);
  static void AppForeground(int bootCount, int64_t backgroundMs, std::string_view currentScreen);
  static void LowMemory(int bootCount, std::string_view currentScreen);

  // ---- Settings toggles and rate prompt; each passes the new state, after applying it

  static void SoundToggled(bool enabled);
  static void MusicToggled(bool enabled);
  static void VoiceOverToggled(bool enabled);
  static void HapticToggled(bool enabled);
  static void AutoPlayToggled(bool enabled);
  static void RateUsClicked(bool rated);

  // ---- Advertisements

  static void BannerAdRequest(std::string_view placement);
  static void BannerAdLoaded(std::string_view placement, int64_t loadMs);
  static void BannerAdShow(std::string_view placement);
  static void BannerAdFailed(std::string_view placement, std::string_view errorCode);
  static void InterstitialShown(std::string_view placement);

 private:
  static void LogSettingToggle(std::string_view eventName, bool enabled);
  static void ApplyStoryCustomDimension(const std::string& storyId);
  static int64_t NowUnix();

  static inline int64_t _chapterStartUnix = 0;
  // -1: no chapter is stamped.
  static inline float _chapterStartedChapter = -1;
  static inline std::string _lastEvent = "none";
  static inline std::optional<std::string> _lastForkId;
  static inline std::optional<std::string> _lastForkPath;
  static inline bool _bannerEverShown = false;
};

}  // namespace lorimend
