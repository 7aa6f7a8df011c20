/*
 * Gives the base class's timed flow its remove-ads offer. A chapter start is turned away when ads
 * are removed or the offer was already taken in that chapter; otherwise the flow starts afresh,
 * and MayAppear tests ad removal again after the delay. Purchase events can only end a flow, not
 * start one. A tap marks the chapter as used, stops the flow and then opens the popup.
 */
#include "game/store/ads/SideNoAdButton.h"

#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/ui/widgets/Button.h"
#include "game/content/Containers.h"
#include "game/hud/ButtonHaptics.h"
#include "game/panels/UIManager.h"
#include "game/panels/gates/RemoveAdsPopupPanel.h"
#include "game/state/save/UserDataManager.h"
#include "game/store/purchase/IAPManager.h"

#include <tuple>

namespace lorimend {

void SideNoAdButton::OnCreate() {
  SideOfferButton::OnCreate();
  DependencyResolver::Register(*this);
}

void SideNoAdButton::OnStart() { ResolveDependencies(); }

void SideNoAdButton::OnEnable() {
  SideOfferButton::OnEnable();
  auto onPack = [this](const std::string& localId) { HandlePackPurchased(localId); };
  auto onSubscription = [this](const std::string& localId) { HandleSubscriptionChanged(localId); };
  _purchaseEvents.push_back(IAPManager::OnPackPurchased.Connect(onPack));
  _purchaseEvents.push_back(IAPManager::OnSubscriptionPurchased.Connect(onSubscription));
  _purchaseEvents.push_back(IAPManager::OnSubscriptionRenewed.Connect(onSubscription));
  _purchaseEvents.push_back(IAPManager::OnSubscriptionRemoved.Connect(onSubscription));
}

void SideNoAdButton::OnDisable() {
  SideOfferButton::OnDisable();
  // Destroying the scoped connections disconnects the handlers, which capture this; OnEnable then
  // fills an empty list, so no event is handled twice.
  _purchaseEvents.clear();
}

// Looks up only what is still unset, so a service that registers after OnStart is found by a later
// call.
void SideNoAdButton::ResolveDependencies() {
  if (!_iapManager) _iapManager = DependencyResolver::Resolve<IAPManager>();
  if (!_config) _config = DependencyResolver::Resolve<Containers>();
  if (!_udm) _udm = DependencyResolver::Resolve<UserDataManager>();
}

const ConfigContainer* SideNoAdButton::Config() const { return _config ? _config->GetConfigContainer() : nullptr; }

// Without a configuration the defaults apply: 30 s of waiting here, 15 s of staying below.
float SideNoAdButton::AppearDelay() const { return Config() ? Config()->NoAdAppearDelay() : DEFAULT_APPEAR_DELAY; }
float SideNoAdButton::StayDuration() const { return Config() ? Config()->NoAdStayDuration() : DEFAULT_STAY_DURATION; }

// Without a save the answer is false, which keeps the offer hidden.
bool SideNoAdButton::FirstInterstitialWatched() const { return _udm && _udm->Data().firstTime.firstIsWatched; }

bool SideNoAdButton::IsAdRemoved() {
  ResolveDependencies();
  return _iapManager && _iapManager->IsAdRemoved();
}

void SideNoAdButton::HandleEpisodeStarted(float episodeNumber) {
  ResolveDependencies();
  // Set before the early returns, because MarkCurrentEpisodeUsed and the tap's log line read it.
  SetCurrentEpisode(episodeNumber);
  if (IsAdRemoved()) {
    Log::Info("[SideNoAdButton] Ads removed — skipping episode {}.", ShortestText(episodeNumber));
    return;
  }
  if (WasShownIn(episodeNumber)) {
    Log::Info("[SideNoAdButton] Episode {} already used NoAd button this session. Skipping.",
              ShortestText(episodeNumber));
    return;
  }
  // A chapter may start while an earlier flow still waits or shows its button; stopping it first
  // leaves one flow running.
  StopFlow();
  StartFlow();
}

void SideNoAdButton::HandlePackPurchased(const std::string& /*localId*/) {
  if (IsAdRemoved()) StopFlow();
}

void SideNoAdButton::HandleSubscriptionChanged(const std::string& /*localId*/) {
  if (IsAdRemoved()) {
    StopFlow();
    return;
  }
  // A purchase is announced before the subscription benefits are worked out, so ad removal shows only after it.
  std::ignore = Run(StopWhenAdsRemovedAfterRefresh());
}

// Looks once, a frame later; if ads are still not removed then, the offer carries on.
Task<> SideNoAdButton::StopWhenAdsRemovedAfterRefresh() {
  co_await NextFrame();
  if (IsAdRemoved()) StopFlow();
}

void SideNoAdButton::OnNoAdClicked() {
  // Visibility turns false as soon as a slide out begins, so a tap on the leaving button is
  // ignored.
  if (!IsVisible()) return;
  ButtonHaptics::Play(HapticCue::Selection, noAdBtn.Get());
  // The button stays on screen while it slides away, so it is switched off against a second tap;
  // SlideIn switches it on again.
  SetInteractable(false);
  MarkCurrentEpisodeUsed();
  StopFlow();
  OpenRemoveAdsOffer();
  Log::Info("[SideNoAdButton] Opened ShopPanel for episode {}.", ShortestText(CurrentEpisode()));
}

void SideNoAdButton::OpenRemoveAdsOffer() { UIManager::Instance().ShowPanel<RemoveAdsPopupPanel>(); }

}  // namespace lorimend
