#pragma once
// Tickets refill over time: while the balance is below the cap, one ticket becomes due every interval. The absolute
// due time of the next ticket lives in the save document, so tickets due while the game was closed or in the
// background are granted (up to the cap) at the next start, resume or focus; while running it checks once a second.
// It follows every ticket balance change, so the schedule starts when the balance drops below the cap and is
// dropped when the balance reaches it.
// Main thread only.

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/scene/Component.h"
#include "game/state/currency/CurrencyType.h"

#include <cstdint>

namespace lorimend {

class ConfigContainer;
class Containers;
class CurrencyManager;
class UserDataManager;
struct PlayerCurrency;

class TicketManager final : public Component {
 public:
  static constexpr int FALLBACK_MAX = 5;
  static constexpr int FALLBACK_INTERVAL_SECONDS = 1800;
  static constexpr double UPDATE_TICK_INTERVAL = 1;

  // After each refill that granted tickets.
  static inline Signal<> OnTicketGenerated;

  int Max();
  int IntervalSeconds();
  // The balance's whole part, clamped to 0..Max().
  int Tickets();
  bool IsMax() { return Tickets() >= Max(); }
  // 0 at the cap; the whole interval while below it with no due time set.
  int SecondsToNextTicket();

  // Grants every ticket that has become due; starts or drops the schedule as the balance asks.
  void Reconcile();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnPause(bool paused) override;
  void OnFocus(bool focused) override;
  void OnDestroy() override;

 private:
  void ResolveDependencies();
  const ConfigContainer* Config() const;
  // The document's currency record, or null without a save manager.
  PlayerCurrency* Currency();
  void OnCurrencyChanged(CurrencyType type, float newBalance);

  Ref<UserDataManager> _userData;
  Ref<CurrencyManager> _currency;
  // The holder of the configuration view; its view is read at each use, so nothing outlives the holder.
  Ref<Containers> _holder;
  double _nextTickTime = 0;
  ScopedConnection _subscribed;
};

}  // namespace lorimend
