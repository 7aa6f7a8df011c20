#pragma once
// The modal panel shown when the player wants to play a paid chapter without enough tickets: the ticket count
// against the cap, the time to the next free ticket, and a rewarded advertisement that grants tickets under a
// daily cap. It holds a game pause while open and closes itself once the ticket balance rises above zero.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/core/Task.h"
#include "game/panels/UIPanel.h"
#include "game/state/GamePause.h"

#include <string_view>

namespace lorimend {

class Button;
class ConfigContainer;
class Containers;
class CurrencyManager;
class Label;
class LocalizationManager;
class Node;
class TicketManager;
enum class CurrencyType;

class OutOfTicketsPanel : public UIPanel {
 public:
  static constexpr std::string_view PLACEMENT_RV = "rv_chapter_end_tickets";
  // What the rewarded block uses without a configuration view.
  static constexpr int FALLBACK_RV_DAILY_CAP = 3;
  static constexpr int FALLBACK_RV_AMOUNT = 2;
  // The refresh of the countdown, in unscaled seconds.
  static constexpr double TICK_SECONDS = 1;

  Ref<Label> ticketCountText;
  Ref<Label> timerText;
  Ref<Button> watchAdButton;
  Ref<Button> homeButton;
  Ref<Label> rvAmountLabel;
  Ref<Label> rvCountLabel;
  Ref<Node> rvTimerObject;
  Ref<Label> rvTimerLabel;

  // Shows the panel when the balance is below max(1, requiredTickets); false when nothing was shown.
  static bool ShowForCost(int requiredTickets);
  // Shows the panel when the balance is 0; false when nothing was shown.
  static bool ShowIfEmpty();

  void OnWatchAdClicked();
  void GoHome();
  void PlayPanelHaptic(const Button* button);

  // Seconds written as minutes and seconds, "02:05"; minutes past 99 keep all their digits.
  static std::string FormatCountdown(int seconds);
  bool DismissRequested() const { return _dismissRequested; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ResolveDependencies();
  void RefreshCount();
  void RefreshTimer();
  void RefreshRv();
  void RefreshAll();
  void ApplyFonts();
  void SetText(Label* label, const std::string& text);
  std::string Common(std::string_view key) const;
  const ConfigContainer* Config();
  int RvDailyCap();
  int RvAmount();
  void OnCurrencyChanged(CurrencyType type, float oldValue, float newValue);
  // Dismisses the showing it was started for, never a later one.
  Task<> DismissAfterPopUp(int showing);
  void Dismiss();
  Task<> WatchAdFlow();

  Ref<TicketManager> _tickets;
  Ref<CurrencyManager> _currency;
  // The configuration view is read through its holder, which replaces it when the remote configuration arrives.
  Ref<Containers> _config;
  Ref<LocalizationManager> _localization;
  double _nextRvTickAt = 0;
  bool _dismissRequested = false;
  bool _dismissPending = false;
  // Counts the showings, so that a dismissal started before a close and reopen knows it is stale.
  int _showing = 0;
  ScopedConnection _currencyConnection;
  ScopedConnection _languageConnection;
  GamePause::Hold _pause;
};

}  // namespace lorimend
