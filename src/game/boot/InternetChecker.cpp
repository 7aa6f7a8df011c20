/*
 * A timed loop and outside nudges start probes, one at a time. A probe ends in Apply, which
 * compares the result with the shared online state and acts only on a change. That state is
 * static, so it outlives the component; OnCreate seeds it from the platform's flag until a probe
 * decides.
 */
#include "game/boot/InternetChecker.h"

#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/io/Http.h"
#include "engine/platform/Reachability.h"
#include "game/panels/NoInternet.h"
#include "game/panels/UIManager.h"

#include <exception>
#include <tuple>

namespace lorimend {

// Trailing slashes are dropped so that the join adds exactly one, however the base is written.
std::string InternetChecker::ProbeUrl(std::string_view contentUrl) {
  std::string url(contentUrl);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/" + std::string(PROBE_FILE);
}

Signal<>& InternetChecker::OnInternetLost() {
  static Signal<> signal;
  return signal;
}

Signal<>& InternetChecker::OnInternetRegained() {
  static Signal<> signal;
  return signal;
}

void InternetChecker::OnCreate() {
  _instance = this;
  // Written directly rather than through Apply, so seeding raises no signal and no panel.
  _isOnline = Reachability::IsReachable();
  // A change of the platform's flag and the player's retry are worth a probe at once, not at the next turn.
  Reachability::Changed().Connect(*this, [this](bool) { ForceCheckNow(); });
  NoInternet::RetryRequested().Connect(*this, [this] { ForceCheckNow(); });
}

void InternetChecker::OnStart() {
  if (testUrls.empty()) Log::Error("[InternetChecker] No probe URLs are set; connectivity follows the platform's flag");
  std::ignore = Run(CheckLoop());
}

void InternetChecker::OnDestroy() {
  StopTasks();
  if (_instance.Get() == this) _instance.Reset();
}

void InternetChecker::ForceCheckNow() {
  if (_isChecking || !IsActiveAndEnabled()) return;
  std::ignore = Run(Probe());
}

Task<> InternetChecker::CheckLoop() {
  if (initialDelay > 0) co_await RealSeconds(initialDelay);
  while (true) {
    // Not awaited, so turns go on during a slow probe: offline, a 4 s timeout spans several 1 s
    // turns, which the flag skips.
    if (!_isChecking) std::ignore = Run(Probe());
    co_await RealSeconds(_isOnline ? onlineCheckInterval : offlineCheckInterval);
  }
}

Task<> InternetChecker::Probe() {
  _isChecking = true;
  bool online = false;
  if (Reachability::IsReachable() && testUrls.empty()) {
    online = true;
  } else if (Reachability::IsReachable()) {
    for (const std::string& url : testUrls) {
      HttpResponse response = co_await Http::Head(HttpRequest(url).Timeout(requestTimeoutSeconds));
      if (response.Ok()) {
        online = true;
        break;
      }
    }
  }
  // The flag drops only after Apply, so a handler that calls ForceCheckNow from inside it starts
  // no second probe.
  Apply(online);
  _isChecking = false;
}

void InternetChecker::Apply(bool online) {
  if (online == _isOnline) return;
  // Stored before the signals go out, so handlers that read IsOnline see the new value.
  _isOnline = online;
  if (online) {
    Log::Info("[InternetChecker] Connection restored");
    // An exception leaving Apply would skip the panel step and leave _isChecking set, which blocks
    // later probes.
    try {
      OnInternetRegained().Emit();
    } catch (const std::exception& error) {
      Log::Error("[InternetChecker] OnInternetRegained handler threw: {}", error.what());
    }
    if (UIManager::HasInstance()) {
      if (auto* panel = UIManager::Instance().GetActivePanel<NoInternet>()) panel->CloseScreen();
    }
  } else {
    Log::Info("[InternetChecker] No internet connection");
    try {
      OnInternetLost().Emit();
    } catch (const std::exception& error) {
      Log::Error("[InternetChecker] OnInternetLost handler threw: {}", error.what());
    }
    UIManager::Instance().ShowPanel<NoInternet>();
  }
}

}  // namespace lorimend
