#pragma once
// The side offer of the remove-ads purchase: a while after a chapter starts it slides in for players who have already
// watched an interstitial and still see ads, and a tap opens the remove-ads offer. A purchase that removes ads takes
// it away at once. Its timings come from the common configuration. Registered with DependencyResolver. Main thread
// only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/store/ads/SideOfferButton.h"

#include <string>
#include <vector>

namespace lorimend {

class Button;
class ConfigContainer;
class Containers;
class IAPManager;
class UserDataManager;

class SideNoAdButton final : public SideOfferButton {
 public:
  static constexpr float DEFAULT_APPEAR_DELAY = 30;
  static constexpr float DEFAULT_STAY_DURATION = 15;

  // ---- Authored
  Ref<Button> noAdBtn;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  Button* OfferButton() const override { return noAdBtn.Get(); }
  void OnTapped() override { OnNoAdClicked(); }
  float AppearDelay() const override;
  float StayDuration() const override;
  bool MayAppear() override { return !IsAdRemoved() && FirstInterstitialWatched(); }
  void HandleEpisodeStarted(float episodeNumber) override;

 private:
  void ResolveDependencies();
  const ConfigContainer* Config() const;
  bool FirstInterstitialWatched() const;
  bool IsAdRemoved();
  void HandlePackPurchased(const std::string& localId);
  void HandleSubscriptionChanged(const std::string& localId);
  Task<> StopWhenAdsRemovedAfterRefresh();
  void OnNoAdClicked();
  void OpenRemoveAdsOffer();

  Ref<IAPManager> _iapManager;
  // The holder, not its view: the view ends with the holder, which a cached pointer would outlive.
  Ref<Containers> _config;
  Ref<UserDataManager> _udm;
  std::vector<ScopedConnection> _purchaseEvents;
};

}  // namespace lorimend
