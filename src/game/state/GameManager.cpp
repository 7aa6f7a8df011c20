/*
 * Gates the chapter-end interstitial and registers the component so others can resolve it. The
 * gate checks the config's rule first, then whether the ticket balance covers the next chapter,
 * then a recent rewarded video or removed ads. The first check that rules the ad out calls
 * onComplete and returns. Past them all, a ready ad starts in a coroutine that nobody awaits, and
 * the gate completes at once.
 */
#include "game/state/GameManager.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/content/Containers.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"
#include "services/bootstrap/TarsidoGame.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace lorimend {
namespace {

constexpr int PLACEMENT_DIGITS = 3;
constexpr int PLACEMENT_DECIMALS = 3;

}  // namespace

void GameManager::OnCreate() { DependencyResolver::Register(*this); }

void GameManager::OnStart() {
  if (!containers) containers = DependencyResolver::Resolve<Containers>();
  if (!audioManager) audioManager = DependencyResolver::Resolve<AudioManager>();
}

void GameManager::ForceResume() { GamePause::ResumeAll(); }

std::string GameManager::PlacementFor(float episodeNumber) {
  // A fractional chapter keeps its decimals and gets no zero padding: 10.25 becomes "Level_10_25",
  // while 12 becomes "Level_012".
  if (episodeNumber != std::trunc(episodeNumber)) {
    std::string chapter = OptionalDecimalsText(episodeNumber, PLACEMENT_DECIMALS);
    std::ranges::replace(chapter, '.', '_');
    return "Level_" + chapter;
  }
  return "Level_" + PaddedText(SaturatingInt(episodeNumber), PLACEMENT_DIGITS);
}

void GameManager::TryShowInterstitial(float episodeNumber, const std::function<void()>& onComplete) {
  // Falls back to the resolver for a call that comes before OnStart has filled the field; without
  // a config no ad runs.
  const Containers* holder = containers ? containers.Get() : DependencyResolver::Resolve<Containers>();
  const ConfigContainer* config = holder ? holder->GetConfigContainer() : nullptr;
  if (!config || !config->ShouldShowInterstitial(episodeNumber)) {
    onComplete();
    return;
  }

  // A free next chapter or a negative price gives 0, which skips the balance check. With a price
  // of 2 and one ticket left, no ad is started.
  int cost = config->IsFreeChapter(episodeNumber + 1) ? 0 : std::max(0, config->TicketCostPerChapter());
  if (cost > 0) {
    CurrencyManager* currency = DependencyResolver::Resolve<CurrencyManager>();
    if (!currency || !currency->HasEnough(CurrencyType::Ticket, static_cast<float>(cost))) {
      Log::Info(
          "[IS] Skipped after Level_{:03d}: next chapter costs {} ticket(s), balance={}. Player gets the end-panel RV "
          "opportunity instead.",
          SaturatingInt(episodeNumber), cost, currency ? SaturatingInt(currency->Ticket()) : 0);
      onComplete();
      return;
    }
  }

  // The purchase state lives in the save; a missing save counts as ads not removed, as a fresh install has them.
  UserDataManager* save = DependencyResolver::Resolve<UserDataManager>();
  const bool recentRewarded = rewardedAdWithin && rewardedAdWithin(config->InterstitialSkipAfterRvSeconds());
  if (recentRewarded || (save && save->IsAdRemoved())) {
    onComplete();
    return;
  }

  if (services::TarsidoGame::Ads::IsInterstitialReady()) std::ignore = Run(ShowThenOffer(PlacementFor(episodeNumber)));
  if (save) save->Data().firstTime.firstIsWatched = true;
  onComplete();
}

// Takes the placement by value, since the coroutine can outlive the gate's call and a reference to
// its temporary string would dangle.
Task<> GameManager::ShowThenOffer(std::string placement) {
  bool shown = co_await services::TarsidoGame::Ads::ShowInterstitialAsync(placement);
  if (shown) AnalyticsLocal::InterstitialShown(placement);
  OnInterstitialFinished.Emit();
}

}  // namespace lorimend
