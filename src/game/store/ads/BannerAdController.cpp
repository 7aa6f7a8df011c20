/*
 * One start-up task passes a row of gates in order: services ready, remote configuration resolved
 * or waited out, banner configured, ads not removed, load succeeded. A refusal at one of the last
 * three ends the task with nothing loaded. After the load it calls Reconcile in a loop, and the
 * purchase handler calls the same method between rounds. Reconcile compares the rules with _shown
 * and calls the ad service only when they differ, so repeated calls are harmless.
 */
#include "game/store/ads/BannerAdController.h"

#include "engine/core/Clock.h"
#include "engine/core/DependencyResolver.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "game/analytics/AnalyticsLocal.h"
#include "game/content/Containers.h"
#include "game/content/config/CommonRemoteConfigRouter.h"
#include "game/store/purchase/IAPManager.h"
#include "services/bootstrap/TarsidoGame.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace lorimend {
namespace {

using services::BannerPosition;
using services::TarsidoGame;

constexpr double MS_PER_SECOND = 1'000;
constexpr const char* NOT_SHOWN = "[Banner] NOT SHOWN — ";

// The failure's class without its namespaces, as analytics groups load failures by it.
std::string ExceptionTypeName(const std::exception& error) {
  const char* mangled = typeid(error).name();
  int status = 0;
  // __cxa_demangle hands back a malloc'd buffer that the caller owns, so the pointer releases it
  // with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  // When demangling fails the raw name is still reported, so the event has a type either way.
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  // Cuts through the last "::", so "std::runtime_error" becomes "runtime_error"; a name without
  // one stays whole.
  if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace

const ConfigContainer* BannerAdController::Config() {
  const Containers* holder = DependencyResolver::Resolve<Containers>();
  return holder ? holder->GetConfigContainer() : nullptr;
}

// With no IAPManager registered this answers false, so ads count as not removed.
bool BannerAdController::IsAdRemoved() const {
  IAPManager* purchases = DependencyResolver::Resolve<IAPManager>();
  return purchases && purchases->IsAdRemoved();
}

void BannerAdController::OnEnable() {
  _packPurchased =
      IAPManager::OnPackPurchased.Connect([this](const std::string& localId) { HandlePackPurchased(localId); });
}

void BannerAdController::OnDisable() { _packPurchased.Disconnect(); }

void BannerAdController::OnStart() { std::ignore = Run(StartRoutine()); }

void BannerAdController::OnDestroy() {
  if (_shown) TarsidoGame::Ads::HideBanner();
  _loaded = false;
  _shown = false;
  // The flag is static and outlives this controller; left true, it would keep reporting a banner
  // after the scene is gone.
  _bannerVisible = false;
  Log::Info("[Banner] controller destroyed (scene change) — banner hidden");
}

// The pack's id is not needed, since Reconcile asks for the resulting ad removal itself.
// Subscription changes have no handler here and are picked up by the loop's next round.
void BannerAdController::HandlePackPurchased(const std::string& /*localId*/) { Reconcile(); }

// The tasks this controller runs end with it, so "while the controller exists" needs no test of its own.
Task<> BannerAdController::StartRoutine() {
  while (!TarsidoGame::IsReady()) co_await RealSeconds(SERVICES_POLL_SECONDS);
  // Adds up the requested pauses rather than measured time: at 0.2 s a poll, the 20 s limit is
  // about 100 polls. After that the routine goes on with whatever configuration the holder gives.
  double waited = 0;
  while (!CommonRemoteConfigRouter::IsRemoteConfigResolved() && waited < CONFIG_WAIT_LIMIT_SECONDS) {
    co_await RealSeconds(CONFIG_POLL_SECONDS);
    waited += CONFIG_POLL_SECONDS;
  }

  const ConfigContainer* config = Config();
  Log::Info("[Banner] Start — IsReady=true rcResolved={} cfg={} showBanner={} adRemoved={}",
            BoolText(CommonRemoteConfigRouter::IsRemoteConfigResolved()), config ? "ok" : "NULL",
            config ? BoolText(config->ShowBanner()) : "?", BoolText(IsAdRemoved()));
  if (!config) {
    Log::Info("{}configContainer missing", NOT_SHOWN);
    co_return;
  }
  if (!config->ShowBanner()) {
    Log::Info("{}showBanner=false (remote config)", NOT_SHOWN);
    co_return;
  }
  // Tested before the load, so a player without ads causes neither an ad request nor its analytics
  // event.
  if (IsAdRemoved()) {
    Log::Info("{}ad removed (IAP / subscription)", NOT_SHOWN);
    co_return;
  }

  Log::Info("[Banner] loading banner (bottom)…");
  Stopwatch load;
  // Sent before the wait, so each request is followed by either a loaded or a failed event once
  // the load ends.
  AnalyticsLocal::BannerAdRequest(PLACEMENT);
  try {
    co_await TarsidoGame::Ads::LoadBannerAsync(BannerPosition::Bottom);
  } catch (const std::exception& error) {
    AnalyticsLocal::BannerAdFailed(PLACEMENT, ExceptionTypeName(error));
    Log::Warning("[Banner] load failed: {}", error.what());
    co_return;
  }
  _loaded = true;
  // Whole milliseconds, rounded to nearest: 1.2346 s is sent as 1235.
  AnalyticsLocal::BannerAdLoaded(PLACEMENT, static_cast<int64_t>(std::llround(load.ElapsedSeconds() * MS_PER_SECOND)));
  Log::Info("[Banner] load requested — entering reconcile loop");

  while (IsActiveAndEnabled()) {
    Reconcile();
    co_await RealSeconds(RECONCILE_SECONDS);
  }
}

void BannerAdController::Reconcile() {
  // A purchase may arrive while the banner is still loading. Nothing is up then, and the loop's
  // first round reads the new state.
  if (!_loaded) return;
  const ConfigContainer* config = Config();
  // Read afresh on each call, so later changes count; a configuration that has gone missing takes
  // a shown banner down.
  bool wanted = config && config->ShowBanner() && !IsAdRemoved();
  if (_shown && !wanted) {
    TarsidoGame::Ads::HideBanner();
    _shown = false;
    Log::Info("[Banner] HIDDEN — showBanner=false or ad removed");
  } else if (!_shown && wanted) {
    TarsidoGame::Ads::ShowBanner(BannerPosition::Bottom);
    _shown = true;
    AnalyticsLocal::BannerAdShow(PLACEMENT);
    Log::Info("[Banner] SHOWN — ShowBanner() called (if nothing renders, it's ad-fill/unit-id, not the gate)");
  }
  _bannerVisible = _shown;
}

}  // namespace lorimend
