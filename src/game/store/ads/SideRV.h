#pragma once
// The side offer of diamonds for a rewarded video: it slides in a while after a chapter starts, shows the amount, and
// a finished video grants the diamonds and keeps the offer away for the rest of that chapter while the app runs.
// Its timings and amount come from the common configuration. Registered with DependencyResolver. Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/store/ads/SideOfferButton.h"

#include <string_view>
#include <tuple>

namespace lorimend {

class Button;
class ConfigContainer;
class Containers;
class CurrencyManager;
class Label;

class SideRV final : public SideOfferButton {
 public:
  static constexpr std::string_view PLACEMENT = "rv_side_gems";
  static constexpr float DEFAULT_APPEAR_DELAY = 30;
  static constexpr float DEFAULT_STAY_DURATION = 15;
  static constexpr int DEFAULT_GEM_AMOUNT = 2;
  static constexpr float PROGRESSION_VOLUME = 1;

  // ---- Authored
  Ref<Button> sideRVBtn;
  Ref<Label> rewardText;

 protected:
  void OnCreate() override;
  void OnStart() override;

  Button* OfferButton() const override { return sideRVBtn.Get(); }
  void OnTapped() override { std::ignore = Run(OnRVClicked()); }
  float AppearDelay() const override;
  float StayDuration() const override;
  void HandleEpisodeStarted(float episodeNumber) override;

 private:
  void ResolveDependencies();
  const ConfigContainer* Config() const;
  void RefreshRewardText();
  int GemAmount() const;
  Task<> OnRVClicked();
  void GrantReward();
  void OnRVCancelled();

  // The holder, not its view: the view ends with the holder, which a cached pointer would outlive.
  Ref<Containers> _config;
  Ref<CurrencyManager> _currencyManager;
};

}  // namespace lorimend
