/*
 * Turns elapsed wall-clock time into tickets, using a due time stored beside the balance. Start,
 * resume, focus and a periodic check lead to Reconcile, which starts, drops or advances the
 * schedule and grants what is due. Balance changes made elsewhere arrive through the currency
 * signal, which adjusts the schedule but grants nothing. Both paths keep one rule: a due time
 * above 0 while below the cap, 0 at the cap.
 */
#include "game/state/currency/TicketManager.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/Containers.h"
#include "game/state/currency/CurrencyManager.h"
#include "game/state/save/UserDataManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace lorimend {

void TicketManager::OnCreate() { DependencyResolver::Register(*this); }

void TicketManager::OnStart() {
  ResolveDependencies();
  if (!_subscribed.Connected()) {
    _subscribed = CurrencyManager::OnCurrencyChanged.Connect(
        [this](CurrencyType type, float, float newBalance) { OnCurrencyChanged(type, newBalance); });
  }
  Reconcile();
}

void TicketManager::OnPause(bool paused) {
  if (!paused) Reconcile();
}

void TicketManager::OnFocus(bool focused) {
  if (focused) Reconcile();
}

void TicketManager::OnDestroy() { _subscribed.Disconnect(); }

// A reference that is still null is looked up again on later calls, so a manager registered after
// this component is picked up then.
void TicketManager::ResolveDependencies() {
  if (!_userData) _userData = DependencyResolver::Resolve<UserDataManager>();
  if (!_currency) _currency = DependencyResolver::Resolve<CurrencyManager>();
  if (!_holder) _holder = DependencyResolver::Resolve<Containers>();
}

const ConfigContainer* TicketManager::Config() const { return _holder ? _holder->GetConfigContainer() : nullptr; }

PlayerCurrency* TicketManager::Currency() {
  ResolveDependencies();
  return _userData ? &_userData->Data().currency : nullptr;
}

int TicketManager::Max() {
  ResolveDependencies();
  const ConfigContainer* config = Config();
  return config ? std::max(1, config->TicketMax()) : FALLBACK_MAX;
}

int TicketManager::IntervalSeconds() {
  ResolveDependencies();
  const ConfigContainer* config = Config();
  // At least one second, because Reconcile's loop moves the due time by this amount; a step of 0
  // would leave it in the past and fill the balance to the cap.
  return config ? std::max(1, config->TicketIntervalSeconds()) : FALLBACK_INTERVAL_SECONDS;
}

int TicketManager::Tickets() {
  const PlayerCurrency* currency = Currency();
  if (!currency) return 0;
  return std::clamp(SaturatingInt(currency->ticket), 0, Max());
}

int TicketManager::SecondsToNextTicket() {
  const PlayerCurrency* currency = Currency();
  if (!currency || IsMax()) return 0;
  if (currency->nextTicketAtUnix > 0) {
    return static_cast<int>(std::max<int64_t>(0, currency->nextTicketAtUnix - UserDataManager::NowUnix()));
  }
  // A positive answer without a schedule keeps Update from calling Reconcile, so the periodic
  // check grants due tickets but does not start a schedule.
  return IntervalSeconds();
}

void TicketManager::Reconcile() {
  PlayerCurrency* currency = Currency();
  if (!currency) return;
  int cap = Max();
  int interval = IntervalSeconds();
  int tickets = Tickets();
  int64_t next = currency->nextTicketAtUnix;
  int64_t now = UserDataManager::NowUnix();
  // Tickets() is clamped, so a balance of 12 with a cap of 5 reads as 5 and leaves here; the 12 is
  // not cut down to the cap.
  if (tickets >= cap) {
    if (next != 0) {
      currency->nextTicketAtUnix = 0;
      _userData->SaveData();
    }
    return;
  }
  if (next <= 0) {
    currency->nextTicketAtUnix = now + interval;
    _userData->SaveData();
    return;
  }
  if (now < next) return;

  // The schedule advances from each due time, not from now, so time already spent toward the next ticket carries over.
  int generated = 0;
  // With 1 ticket, a cap of 5, an interval of 1800, a due time of 1000 and now at 5000, the due
  // time steps to 2800, 4600 and 6400. That grants 3, making 4, with 1400 seconds left to the
  // next.
  do {
    next += interval;
    ++generated;
  } while (now >= next && tickets + generated < cap);
  bool capped = tickets + generated >= cap;
  int balance = std::min(tickets + generated, cap);
  float old = currency->ticket;
  currency->ticket = static_cast<float>(balance);
  // Balance and due time are both final before the broadcast below. This component's own handler
  // hears that broadcast and finds a schedule that already fits the balance, so it changes
  // nothing.
  currency->nextTicketAtUnix = capped ? 0 : next;
  _userData->SaveData();

  if (_currency) {
    try {
      CurrencyManager::RaiseChange(CurrencyType::Ticket, old, static_cast<float>(balance),
                                   static_cast<float>(generated));
    } catch (const std::exception& failure) {
      Log::Warning("[TicketManager] BroadcastChange failed: {}", failure.what());
    }
  }
  OnTicketGenerated();
  AnalyticsLocal::TicketEarn("time_refill", generated, balance, capped);
  Log::Info("[TicketManager] Reconcile granted {} ticket(s). Total {}/{}. Next in {}s.", generated, balance, cap,
            capped ? 0 : next - now);
}

void TicketManager::OnCurrencyChanged(CurrencyType type, float newBalance) {
  if (type != CurrencyType::Ticket) return;
  PlayerCurrency* currency = Currency();
  if (!currency) return;
  if (SaturatingInt(newBalance) < Max()) {
    // A running due time is kept: going from 5 to 4 with a cap of 5 starts the wait, and going on
    // to 3 does not restart it.
    if (currency->nextTicketAtUnix <= 0) {
      currency->nextTicketAtUnix = UserDataManager::NowUnix() + IntervalSeconds();
      _userData->SaveData();
    }
  } else if (currency->nextTicketAtUnix != 0) {
    currency->nextTicketAtUnix = 0;
    _userData->SaveData();
  }
}

void TicketManager::Update() {
  double now = FrameTime::UnscaledTime();
  if (now < _nextTickTime) return;
  _nextTickTime = now + UPDATE_TICK_INTERVAL;
  if (!IsMax() && SecondsToNextTicket() <= 0) Reconcile();
}

}  // namespace lorimend
