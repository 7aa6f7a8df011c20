#pragma once
// The limited-time offer: three bundle cards under a countdown to the player's offer deadline, which rolls forward by
// whole offer periods so the offer always runs. It opens by itself once per process, at the first story video from
// the second launch on, and holds one game pause request while it is open.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend {

class Button;
class ConfigContainer;
class IAPManager;
class Label;
class UserDataManager;

class LimitedTimeOffersPanel : public UIPanel {
 public:
  static constexpr std::string_view ID_STARTER = "starterpack";
  static constexpr std::string_view ID_POWER = "midpack";
  static constexpr std::string_view ID_ULTIMATE = "premiumpack";
  static constexpr int MIN_LAUNCH_TO_SHOW = 2;
  static constexpr int FALLBACK_OFFER_HOURS = 72;
  static constexpr float TICK_SECONDS = 0.25f;
  static constexpr float SECOND_REFRESH_DELAY = 0.1f;

  Ref<Label> timerText;
  Ref<Button> starterBuyButton;
  Ref<Label> starterPriceText;
  Ref<Label> starterGemText;
  Ref<Label> starterTicketText;
  Ref<Button> powerBuyButton;
  Ref<Label> powerPriceText;
  Ref<Label> powerGemText;
  Ref<Label> powerTicketText;
  Ref<Button> ultimateBuyButton;
  Ref<Label> ultimatePriceText;
  Ref<Label> ultimateGemText;
  Ref<Label> ultimateTicketText;
  Ref<Button> closeButton;

  // Called each time a story video starts: opens the panel once per process from the second launch on.
  static void TryShowOnSessionStart();
  static bool ShownThisSession() { return _shownThisSession; }

  // "1D:01H:01M:01S" from a day up, else "01H:01M:01S".
  static std::string FormatRemaining(int64_t seconds);

  int OfferHours() const;
  void RollDeadline();
  void RefreshTimer();
  void RefreshOffers();
  // The card's haptic cue, then the purchase of id; the panel stays open.
  void Buy(std::string_view id, const Button* sourceButton);
  int64_t DeadlineUnix() const { return _deadlineUnix; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static void Present();
  void ResolveServices();
  Task<> RefreshOffersLater();

  static inline bool _shownThisSession = false;
  Ref<IAPManager> _iap;
  Ref<UserDataManager> _udm;
  const ConfigContainer* _cfg = nullptr;
  int64_t _deadlineUnix = 0;
  double _nextTick = 0;
  TaskHandle _refreshDelay;
  GamePause::Hold _pause;
};

}  // namespace lorimend
