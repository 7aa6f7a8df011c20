#pragma once
// Things that happen once per install, or a counted number of times: the starter grant, hint panels, the rate-us
// prompt, the launch count and the limited offer's window.

#include <cstdint>

namespace lorimend {

struct FirstTimeFlags {
  bool starterDiamondsGranted = false;
  // The chapter-end interstitial gate let one through at least once, whether or not an ad was ready; the side
  // remove-ads button waits for it.
  bool firstIsWatched = false;
  // Never read; kept, as the two story flags below, so the stored shape stays as older builds wrote it.
  bool featuredPanelShown = false;
  int32_t nextHandShownCount = 0;
  bool autoPlayFtueShown = false;
  bool voiceOverFtueShown = false;
  bool firstStoryStartedFired = false;
  bool firstStoryCompletedFired = false;
  bool firstPurchaseFired = false;
  bool rateUsCompleted = false;
  // The earliest Unix second for the next rate-us prompt; 0 lets it show at once.
  int64_t rateUsNextPromptUnix = 0;
  int32_t launchCount = 0;
  // The end of the current limited-offer window; 0 before the first window.
  int64_t limitedOfferDeadlineUnix = 0;

  template <typename Visitor>
  void Fields(Visitor& v) {
    v("starterDiamondsGranted", starterDiamondsGranted);
    v("firstIsWatched", firstIsWatched);
    v("featuredPanelShown", featuredPanelShown);
    v("nextHandShownCount", nextHandShownCount);
    v("autoPlayFtueShown", autoPlayFtueShown);
    v("voiceOverFtueShown", voiceOverFtueShown);
    v("firstStoryStartedFired", firstStoryStartedFired);
    v("firstStoryCompletedFired", firstStoryCompletedFired);
    v("firstPurchaseFired", firstPurchaseFired);
    v("rateUsCompleted", rateUsCompleted);
    v("rateUsNextPromptUnix", rateUsNextPromptUnix);
    v("launchCount", launchCount);
    v("limitedOfferDeadlineUnix", limitedOfferDeadlineUnix);
  }
  friend bool operator==(const FirstTimeFlags&, const FirstTimeFlags&) = default;
};

}  // namespace lorimend
