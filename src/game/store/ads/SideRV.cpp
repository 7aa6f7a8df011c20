/*
 * Drives the diamond offer from chapter start to reward. Each chapter start looks up the missing
 * managers, refreshes the amount and restarts the base class's flow, unless the chapter has
 * already used its offer. A tap runs a coroutine that waits for the video, then either grants the
 * diamonds and ends the flow, or makes the button usable again.
 */
#include "game/store/ads/SideRV.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/text/Label.h"
#include "engine/ui/widgets/Button.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/audio/AudioManager.h"
#include "game/content/Containers.h"
#include "game/effects/flight/CurrencyPurchaseFxRouter.h"
#include "game/hud/ButtonHaptics.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/store/ads/RvCooldown.h"
#include "services/bootstrap/TarsidoGame.h"

#include <string>

namespace lorimend {

using services::TarsidoGame;

void SideRV::OnCreate() {
  SideOfferButton::OnCreate();
  DependencyResolver::Register(*this);
}

void SideRV::OnStart() {
  ResolveDependencies();
  RefreshRewardText();
}

// Keeps what was already found and looks up only what is still missing, so HandleEpisodeStarted
// can call it again for managers that came up after OnStart.
void SideRV::ResolveDependencies() {
  if (!_currencyManager) _currencyManager = DependencyResolver::Resolve<CurrencyManager>();
  if (!_config) _config = DependencyResolver::Resolve<Containers>();
}

const ConfigContainer* SideRV::Config() const { return _config ? _config->GetConfigContainer() : nullptr; }

// Read from the configuration on each call; while no container is found, the offer runs on 30
// seconds, 15 seconds and 2 diamonds.
float SideRV::AppearDelay() const { return Config() ? Config()->SideRvAppearDelay() : DEFAULT_APPEAR_DELAY; }
float SideRV::StayDuration() const { return Config() ? Config()->SideRvStayDuration() : DEFAULT_STAY_DURATION; }
int SideRV::GemAmount() const { return Config() ? Config()->GemSideRvAmount() : DEFAULT_GEM_AMOUNT; }

void SideRV::RefreshRewardText() {
  if (rewardText) rewardText->SetText(std::to_string(GemAmount()));
}

void SideRV::HandleEpisodeStarted(float episodeNumber) {
  ResolveDependencies();
  RefreshRewardText();
  SetCurrentEpisode(episodeNumber);
  if (WasShownIn(episodeNumber)) {
    Log::Info("[SideRV] Episode {} already used side RV this session. Skipping.", ShortestText(episodeNumber));
    return;
  }
  StopFlow();
  StartFlow();
}

Task<> SideRV::OnRVClicked() {
  if (!IsVisible()) co_return;
  ButtonHaptics::Play(HapticCue::Selection, sideRVBtn.Get());
  // Switched off before the wait for the video, so that a second tap does not start another one
  // meanwhile.
  SetInteractable(false);
  if (!TarsidoGame::Ads::IsRewardedReady()) {
    OnRVCancelled();
    co_return;
  }
  if (!co_await TarsidoGame::Ads::ShowRewardedAsync(std::string(PLACEMENT))) {
    OnRVCancelled();
    co_return;
  }
  RvCooldown::Stamp();
  AnalyticsLocal::RvWatched(PLACEMENT);
  GrantReward();
}

void SideRV::GrantReward() {
  // Read once, so that the flight, the balance and the analytics all carry the same number.
  int amount = GemAmount();
  if (_currencyManager) {
    // Registered before the balance changes, so that the counter's change news flies the diamonds from the button.
    CurrencyPurchaseFxRouter::RegisterPendingEarnFlight(CurrencyType::Diamond, amount,
                                                        sideRVBtn ? &sideRVBtn->GetNode() : &GetNode());
    _currencyManager->AddCurrency(CurrencyType::Diamond, static_cast<float>(amount));
    // Comes after AddCurrency because it reports the new balance.
    AnalyticsLocal::GemEarn(PLACEMENT, amount, SaturatingInt(_currencyManager->Diamond()));
    if (auto* audio = DependencyResolver::Resolve<AudioManager>()) {
      audio->PlayProgressionSound(PROGRESSION_VOLUME, HapticCue::None);
    }
  }
  MarkCurrentEpisodeUsed();
  StopFlow();
  Log::Info("[SideRV] Granted {} diamonds for episode {}.", amount, ShortestText(CurrentEpisode()));
}

// Also the way out when no video is ready, not only when one ends without its reward.
void SideRV::OnRVCancelled() {
  SetInteractable(true);
  Log::Info("[SideRV] User cancelled the rewarded video.");
}

}  // namespace lorimend
