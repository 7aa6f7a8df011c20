#pragma once
// The read-only view through which the game reads its configuration: one accessor per setting, with small tidy-ups
// (trimming, clamping, fallbacks for nonsense values) and a few derived questions. Every read goes to the live
// record held by Containers, so a configuration applied later in the run is seen at once; without one it answers
// the record's own defaults.
// Main thread only.

#include "game/content/CommonRemoteConfig.h"
#include "game/content/ForkConfig.h"
#include "game/content/StoryConfig.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lorimend {

class ConfigContainer {
 public:
  static constexpr std::string_view LANDSCAPE = "landscape";
  static constexpr int FALLBACK_LIMITED_OFFER_HOURS = 72;

  // ---- Story settings
  std::string StoryId() const;
  // The story's id when no theme of its own is set.
  std::string ThemeId() const;
  // Trimmed and in lower case.
  std::string StoryMode() const;
  bool StoryIsLandscape() const;
  std::vector<float> SkipInterstitialEpisodes() const { return Story().skipInterstitialEpisodes; }

  // ---- Economy, advertisement and offer settings
  int StarterTickets() const { return Common().starterTickets; }
  int StarterDiamonds() const { return Common().starterDiamonds; }
  int TicketMax() const { return Common().ticketMax; }
  int TicketIntervalSeconds() const { return Common().ticketIntervalSeconds; }
  int FreeChaptersCount() const { return Common().freeChaptersCount; }
  int TicketCostPerChapter() const { return Common().ticketCostPerChapter; }
  int TicketRefillRvAmount() const { return Common().ticketRefillRvAmount; }
  int TicketRefillRvDailyCap() const { return Common().ticketRefillRvDailyCap; }
  int TicketShopRvAmount() const { return Common().ticketShopRvAmount; }
  int TicketShopRvDailyCap() const { return Common().ticketShopRvDailyCap; }
  bool DefaultSoundEnabled() const { return Common().defaultSoundEnabled; }
  bool DefaultMusicEnabled() const { return Common().defaultMusicEnabled; }
  bool DefaultVoiceOverEnabled() const { return Common().defaultVoiceOverEnabled; }
  bool DefaultHapticsEnabled() const { return Common().defaultHapticsEnabled; }
  bool DefaultAutoPlayEnabled() const { return Common().defaultAutoPlayEnabled; }
  // Clamped to 0..1.
  float DefaultReadingSpeed() const;
  int GemFreePerChapter() const { return Common().gemFreePerChapter; }
  int GemChapterEndRvAmount() const { return Common().gemChapterEndRvAmount; }
  int GemChapterEndRvDailyCap() const { return Common().gemChapterEndRvDailyCap; }
  int GemSideRvAmount() const { return Common().gemSideRvAmount; }
  int GemShopRvAmount() const { return Common().gemShopRvAmount; }
  int GemShopRvDailyCap() const { return Common().gemShopRvDailyCap; }
  int OutOfGemRvAmount() const { return Common().outOfGemRvAmount; }
  int OutOfGemRvDailyCap() const { return Common().outOfGemRvDailyCap; }
  int NotEnoughStatsCost() const { return Common().notEnoughStatsCost; }
  float InterstitialSkipAfterRvSeconds() const { return Common().interstitialSkipAfterRvSeconds; }
  float SideRvAppearDelay() const { return Common().sideRvAppearDelay; }
  float SideRvStayDuration() const { return Common().sideRvStayDuration; }
  float NoAdAppearDelay() const { return Common().noAdAppearDelay; }
  float NoAdStayDuration() const { return Common().noAdStayDuration; }
  int StoryCompletedDirectTickets() const { return Common().storyCompletedDirectTickets; }
  int StoryCompletedRvTickets() const { return Common().storyCompletedRvTickets; }
  // A window of 0 hours or less is taken as FALLBACK_LIMITED_OFFER_HOURS.
  int LimitedOfferHours() const;
  float LimitedOfferAppearDelay() const { return Common().limitedOfferAppearDelay; }
  float LimitedOfferStayDuration() const { return Common().limitedOfferStayDuration; }
  bool ShowBanner() const { return Common().showBanner; }
  std::vector<ForkConfig> Forks() const { return Common().forks; }

  // ---- Derived questions
  bool IsFreeChapter(float chapter) const;
  // False when the story's skip list holds the episode.
  bool ShouldShowInterstitial(float episodeNumber) const;
  // Whether the chapter's whole part is one of the configured rate-us chapters.
  bool IsRateUsChapter(float chapter) const;
  // The story's configured start value for the stat, compared ignoring case; none for an empty or unknown name.
  std::optional<int> TryGetStatStartValue(std::string_view statName) const;

 private:
  // The live record, or the record's defaults when Containers holds none.
  static const CommonRemoteConfig& Common();
  static const StoryConfig& Story() { return Common().story; }
};

}  // namespace lorimend
