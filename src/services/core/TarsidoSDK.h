#pragma once
// The registry of the service modules: at most one module of each kind, initialised one after another in a fixed
// order (consent, attribution, analytics, progression analytics, remote configuration, ads, purchases) and shut down
// in reverse order of registration, and the one event bus through which the modules report what happened.
//
// The bootstrap registers the modules and initialises them once; the game reaches them only through TarsidoGame.
// Main thread only, apart from the bus.

#include "services/core/events/EventBus.h"
#include "services/core/modules/IAdsModule.h"
#include "services/core/modules/IAnalyticsModule.h"
#include "services/core/modules/IConsentModule.h"
#include "services/core/modules/IGameAnalyticsModule.h"
#include "services/core/modules/IIapModule.h"
#include "services/core/modules/IRemoteConfigModule.h"
#include "services/core/modules/IUaModule.h"

#include "engine/core/Signal.h"
#include "engine/core/Task.h"

#include <memory>

namespace lorimend::services {

class TarsidoSDK {
 public:
  TarsidoSDK() = delete;

  // Made on first use, never replaced.
  static IEventBus& EventBus();

  // The module in each slot, or null.
  static std::shared_ptr<IConsentModule> Consent();
  static std::shared_ptr<IUaModule> Ua();
  static std::shared_ptr<IAnalyticsModule> Analytics();
  static std::shared_ptr<IGameAnalyticsModule> GameAnalytics();
  static std::shared_ptr<IRemoteConfigModule> RemoteConfig();
  static std::shared_ptr<IAdsModule> Ads();
  static std::shared_ptr<IIapModule> Iap();
  // True once InitializeAsync has run to its end, until Shutdown.
  static bool IsInitialized();
  // Fires each time an attribution module has been put in its slot, for what waits for one.
  static Signal<>& UaRegistered();

  // Puts the module in its slot, replacing what was there; null empties the slot. A displaced module stays tracked
  // and is still shut down; a module registered in several slots is tracked once.
  static void Register(std::shared_ptr<IConsentModule> module);
  static void Register(std::shared_ptr<IUaModule> module);
  static void Register(std::shared_ptr<IAnalyticsModule> module);
  static void Register(std::shared_ptr<IGameAnalyticsModule> module);
  static void Register(std::shared_ptr<IRemoteConfigModule> module);
  static void Register(std::shared_ptr<IAdsModule> module);
  static void Register(std::shared_ptr<IIapModule> module);

  // Initialises the modules in their slots, each once the one before has finished; one module's failure is logged
  // and stops no other. A call while an initialisation is under way answers that one.
  static Task<> InitializeAsync();
  // Shuts every tracked module down, the last registered first, drops every bus subscription and empties the
  // registry, which can then be filled and initialised again. An initialisation under way stops where it is.
  static void Shutdown();

 private:
  static void Track(std::shared_ptr<ITarsidoModule> module);
};

}  // namespace lorimend::services
