#pragma once
// What tunes the game without a new build: the story that runs, the economy (tickets, diamonds, rewarded-video
// grants and caps), advertisement and offer timings, a new save's settings and the story's forks. Remote
// configuration, the shipped default file and the cached copy all carry it; the game reads it only through the
// configuration view, which tidies values up. The defaults here are what a document leaves out.
//
// Records are values, so a copy (and Clone, its name for callers that think in copies) shares nothing with its source.

#include "game/content/ForkConfig.h"
#include "game/content/StoryConfig.h"

#include <vector>

namespace lorimend {

struct CommonRemoteConfig {
  StoryConfig story;
  // The one-time grant of the first launch.
  int starterTickets = 5;
  int starterDiamonds = 10;
  // Tickets refill over time up to this ceiling, one each interval.
  int ticketMax = 5;
  int ticketIntervalSeconds = 1800;
  // Chapters numbered up to this one are free; any other costs tickets.
  int freeChaptersCount = 3;
  int ticketCostPerChapter = 1;
  // The out-of-tickets rewarded video.
  int ticketRefillRvAmount = 2;
  int ticketRefillRvDailyCap = 3;
  int ticketShopRvAmount = 1;
  int ticketShopRvDailyCap = 3;
  // The settings of a new save.
  bool defaultSoundEnabled = true;
  bool defaultMusicEnabled = true;
  bool defaultVoiceOverEnabled = true;
  bool defaultHapticsEnabled = true;
  bool defaultAutoPlayEnabled = true;
  float defaultReadingSpeed = 0.5f;
  int gemFreePerChapter = 1;
  int gemChapterEndRvAmount = 3;
  int gemChapterEndRvDailyCap = 3;
  int gemSideRvAmount = 2;
  int gemShopRvAmount = 3;
  int gemShopRvDailyCap = 3;
  int outOfGemRvAmount = 2;
  int outOfGemRvDailyCap = 5;
  // The diamond price of the not-enough-stats offer.
  int notEnoughStatsCost = 2;
  // How long after a rewarded video no interstitial is shown.
  float interstitialSkipAfterRvSeconds = 60;
  // Side buttons: seconds before each appears, and seconds it stays.
  float sideRvAppearDelay = 30;
  float sideRvStayDuration = 15;
  float noAdAppearDelay = 30;
  float noAdStayDuration = 15;
  int storyCompletedDirectTickets = 2;
  int storyCompletedRvTickets = 5;
  int limitedOfferHours = 72;
  float limitedOfferAppearDelay = 45;
  float limitedOfferStayDuration = 15;
  // Chapters, by their whole number, after which the rate-us prompt may open.
  std::vector<int> rateUsChapters = {5, 7};
  bool showBanner = false;
  std::vector<ForkConfig> forks;

  CommonRemoteConfig Clone() const { return *this; }

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("story", story);
    v("starterTickets", starterTickets);
    v("starterDiamonds", starterDiamonds);
    v("ticketMax", ticketMax);
    v("ticketIntervalSeconds", ticketIntervalSeconds);
    v("freeChaptersCount", freeChaptersCount);
    v("ticketCostPerChapter", ticketCostPerChapter);
    v("ticketRefillRvAmount", ticketRefillRvAmount);
    v("ticketRefillRvDailyCap", ticketRefillRvDailyCap);
    v("ticketShopRvAmount", ticketShopRvAmount);
    v("ticketShopRvDailyCap", ticketShopRvDailyCap);
    v("defaultSoundEnabled", defaultSoundEnabled);
    v("defaultMusicEnabled", defaultMusicEnabled);
    v("defaultVoiceOverEnabled", defaultVoiceOverEnabled);
    v("defaultHapticsEnabled", defaultHapticsEnabled);
    v("defaultAutoPlayEnabled", defaultAutoPlayEnabled);
    v("defaultReadingSpeed", defaultReadingSpeed);
    v("gemFreePerChapter", gemFreePerChapter);
    v("gemChapterEndRvAmount", gemChapterEndRvAmount);
    v("gemChapterEndRvDailyCap", gemChapterEndRvDailyCap);
    v("gemSideRvAmount", gemSideRvAmount);
    v("gemShopRvAmount", gemShopRvAmount);
    v("gemShopRvDailyCap", gemShopRvDailyCap);
    v("outOfGemRvAmount", outOfGemRvAmount);
    v("outOfGemRvDailyCap", outOfGemRvDailyCap);
    v("notEnoughStatsCost", notEnoughStatsCost);
    v("interstitialSkipAfterRvSeconds", interstitialSkipAfterRvSeconds);
    v("sideRvAppearDelay", sideRvAppearDelay);
    v("sideRvStayDuration", sideRvStayDuration);
    v("noAdAppearDelay", noAdAppearDelay);
    v("noAdStayDuration", noAdStayDuration);
    v("storyCompletedDirectTickets", storyCompletedDirectTickets);
    v("storyCompletedRvTickets", storyCompletedRvTickets);
    v("limitedOfferHours", limitedOfferHours);
    v("limitedOfferAppearDelay", limitedOfferAppearDelay);
    v("limitedOfferStayDuration", limitedOfferStayDuration);
    v("rateUsChapters", rateUsChapters);
    v("showBanner", showBanner);
    v("forks", forks);
  }
  friend bool operator==(const CommonRemoteConfig&, const CommonRemoteConfig&) = default;
};

// The settings asset that holds the configuration the game runs with; the router replaces its record as better
// layers arrive. The shipped asset's record is the build's own configuration.
struct CommonRemoteConfigAsset {
  CommonRemoteConfig data;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("data", data);
  }
};

}  // namespace lorimend
