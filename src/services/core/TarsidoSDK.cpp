/*
 * Keeps a slot for each kind of service module, the event bus and the start-up state in one
 * Registry. Register fills a slot and also lists the module; start-up walks the slots in a fixed
 * order, while Shutdown walks the list backwards. A module replaced in its slot is therefore still
 * shut down. Start-up runs as a single task, which later callers share and Shutdown stops first.
 */
#include "services/core/TarsidoSDK.h"

#include "services/core/logging/TarsidoLog.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace lorimend::services {
namespace {

constexpr std::string_view LOG_MODULE = "SDK";

struct Registry {
  services::EventBus bus;
  std::shared_ptr<IConsentModule> consent;
  std::shared_ptr<IUaModule> ua;
  std::shared_ptr<IAnalyticsModule> analytics;
  std::shared_ptr<IGameAnalyticsModule> gameAnalytics;
  std::shared_ptr<IRemoteConfigModule> remoteConfig;
  std::shared_ptr<IAdsModule> ads;
  std::shared_ptr<IIapModule> iap;
  bool isInitialized = false;
  // Every distinct module registered since the last shutdown, in registration order.
  std::vector<std::shared_ptr<ITarsidoModule>> all;
  Task<> initializing;
};

// Built on first use, so a module can register before main has begun.
Registry& State() {
  static Registry registry;
  return registry;
}

// The slots in the order they are initialised, each read when its turn comes.
using SlotReader = std::shared_ptr<ITarsidoModule> (*)();
// A module put into the ads slot while consent initialises still gets its turn; one put into the
// consent slot at that moment does not. The array size has to match the entries, since with fewer
// of them the rest would be null pointers that InitializeInOrder calls.
constexpr std::array<SlotReader, 7> INITIALIZATION_ORDER{
    [] { return std::shared_ptr<ITarsidoModule>(State().consent); },
    [] { return std::shared_ptr<ITarsidoModule>(State().ua); },
    [] { return std::shared_ptr<ITarsidoModule>(State().analytics); },
    [] { return std::shared_ptr<ITarsidoModule>(State().gameAnalytics); },
    [] { return std::shared_ptr<ITarsidoModule>(State().remoteConfig); },
    [] { return std::shared_ptr<ITarsidoModule>(State().ads); },
    [] { return std::shared_ptr<ITarsidoModule>(State().iap); },
};

// Owns the module for the length of the wait, even if its slot is replaced. Catching everything
// here turns a failure into a log line, and the next module still gets its turn.
Task<> InitializeOne(std::shared_ptr<ITarsidoModule> module) {
  try {
    co_await module->InitializeAsync();
    TarsidoLog::Info(LOG_MODULE, "Module ready: {}", module->ModuleName());
  } catch (...) {
    TarsidoLog::Error(LOG_MODULE, "Module {} failed to init: {}", module->ModuleName(),
                      DescribeError(std::current_exception()));
  }
}

Task<> InitializeInOrder() {
  TarsidoLog::Info(LOG_MODULE, "Initializing: Consent → UA → Analytics → GameAnalytics → RemoteConfig → Ads → IAP");
  for (SlotReader slot : INITIALIZATION_ORDER) {
    // Awaited one at a time, so analytics, for example, starts only after consent has finished or
    // failed. An empty slot is skipped.
    if (auto module = slot()) co_await InitializeOne(std::move(module));
  }
  // Reached after failures as well: the flag says that the run is over, not that every module is
  // ready.
  State().isInitialized = true;
  TarsidoLog::Info(LOG_MODULE, "Initialization complete.");
}

// Gives a caller who comes after start-up something to await that has already ended.
Task<> Finished() { co_return; }

}  // namespace

IEventBus& TarsidoSDK::EventBus() { return State().bus; }

// These getters give null before a registration and after Shutdown. The returned pointer keeps its
// module alive even when the slot changes.
std::shared_ptr<IConsentModule> TarsidoSDK::Consent() { return State().consent; }
std::shared_ptr<IUaModule> TarsidoSDK::Ua() { return State().ua; }
std::shared_ptr<IAnalyticsModule> TarsidoSDK::Analytics() { return State().analytics; }
std::shared_ptr<IGameAnalyticsModule> TarsidoSDK::GameAnalytics() { return State().gameAnalytics; }
std::shared_ptr<IRemoteConfigModule> TarsidoSDK::RemoteConfig() { return State().remoteConfig; }
std::shared_ptr<IAdsModule> TarsidoSDK::Ads() { return State().ads; }
std::shared_ptr<IIapModule> TarsidoSDK::Iap() { return State().iap; }
bool TarsidoSDK::IsInitialized() { return State().isInitialized; }

// Compares pointers, so a module registered twice is listed once and shut down once. A null adds
// nothing.
void TarsidoSDK::Track(std::shared_ptr<ITarsidoModule> module) {
  if (!module) return;
  auto& all = State().all;
  if (std::ranges::find(all, module) == all.end()) all.push_back(std::move(module));
}

// Null empties the slot, but a module registered there earlier stays listed until Shutdown. The
// other overloads treat their slots the same way.
void TarsidoSDK::Register(std::shared_ptr<IConsentModule> module) {
  State().consent = module;
  Track(std::move(module));
}
void TarsidoSDK::Register(std::shared_ptr<IUaModule> module) {
  State().ua = module;
  Track(std::move(module));
  // Tests the slot because the parameter has been moved from. The signal comes after the slot is
  // filled, so a listener can call Ua() at once.
  if (State().ua) UaRegistered().Emit();
}

// Kept outside the Registry, so its listeners outlast a Shutdown and hear of the next
// registration.
Signal<>& TarsidoSDK::UaRegistered() {
  static Signal<> registered;
  return registered;
}
void TarsidoSDK::Register(std::shared_ptr<IAnalyticsModule> module) {
  State().analytics = module;
  Track(std::move(module));
}
void TarsidoSDK::Register(std::shared_ptr<IGameAnalyticsModule> module) {
  State().gameAnalytics = module;
  Track(std::move(module));
}
void TarsidoSDK::Register(std::shared_ptr<IRemoteConfigModule> module) {
  State().remoteConfig = module;
  Track(std::move(module));
}
void TarsidoSDK::Register(std::shared_ptr<IAdsModule> module) {
  State().ads = module;
  Track(std::move(module));
}
void TarsidoSDK::Register(std::shared_ptr<IIapModule> module) {
  State().iap = module;
  Track(std::move(module));
}

Task<> TarsidoSDK::InitializeAsync() {
  auto& state = State();
  if (state.isInitialized || state.initializing.IsRunning()) {
    TarsidoLog::Warn(LOG_MODULE, "TarsidoSDK.InitializeAsync called more than once — ignoring.");
    // A second caller never starts another run: during start-up it shares the running task, and
    // afterwards it gets one that has ended.
    return state.isInitialized ? Finished() : state.initializing;
  }
  state.initializing = InitializeInOrder();
  return state.initializing;
}

void TarsidoSDK::Shutdown() {
  auto& state = State();
  // Stopped first, so that it initialises nothing of what is being shut down and never marks the empty registry
  // initialised.
  std::exchange(state.initializing, Task<>()).Stop();
  // Taken out before the walk, so a module that registers another during its own Shutdown does not
  // disturb the iterators.
  auto all = std::exchange(state.all, {});
  // Consent, ads and IAP registered in that order shut down as IAP, ads, consent. The slots are
  // still filled meanwhile, so a module can reach the others.
  for (auto module = all.rbegin(); module != all.rend(); ++module) {
    // Caught for each module, so that one failure does not keep the rest from shutting down.
    try {
      (*module)->Shutdown();
    } catch (...) {
      TarsidoLog::Error(LOG_MODULE, "Shutdown of {} threw: {}", (*module)->ModuleName(),
                        DescribeError(std::current_exception()));
    }
  }
  // Cleared after the modules, which may still use the bus in their own Shutdown.
  state.bus.Clear();
  state.consent.reset();
  state.ua.reset();
  state.analytics.reset();
  state.gameAnalytics.reset();
  state.remoteConfig.reset();
  state.ads.reset();
  state.iap.reset();
  // From here a new InitializeAsync starts another run over whatever is registered by then.
  state.isInitialized = false;
}

}  // namespace lorimend::services
