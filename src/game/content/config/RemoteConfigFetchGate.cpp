#include "game/content/config/RemoteConfigFetchGate.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "services/bootstrap/TarsidoGame.h"
#include "vendors/RemoteConfigService.h"
#include "vendors/Vendors.h"

namespace lorimend {
namespace {

using services::TarsidoGame;

// A fetch is judged by how the service's last fetch went, not by whether it brought new values: a fetch that finds
// the values the module already fetched at its start activates nothing and is still a good one. A build without the
// service has only the module's answer.
LastFetchStatus FetchStatus(bool moduleAnswer) {
  if (const RemoteConfigService* service = Vendor<RemoteConfigService>::Get()) return service->GetLastFetchStatus();
  return moduleAnswer ? LastFetchStatus::Success : LastFetchStatus::Failure;
}

}  // namespace

Task<bool> RemoteConfigDepsGate::CheckAsync() {
  co_await Until([] { return TarsidoGame::IsReady(); });
  co_return true;
}

Task<bool> RemoteConfigDepsGate::EnsureAsync() {
  if (!_task || _task->Failed() || _task->IsStopped()) _task = CheckAsync();
  return *_task;
}

bool RemoteConfigFetchGate::Retryable(const Task<bool>& fetch) {
  if (fetch.Failed() || fetch.IsStopped()) return true;
  return fetch.Succeeded() && !fetch.Result();
}

Task<bool> RemoteConfigFetchGate::EnsureFetchedAsync() {
  if (!_fetch || Retryable(*_fetch)) _fetch = FetchOnceAsync();
  return *_fetch;
}

Task<bool> RemoteConfigFetchGate::FetchOnceAsync() {
  try {
    co_await RemoteConfigDepsGate::EnsureAsync();
    LastFetchStatus status = FetchStatus(co_await TarsidoGame::Config::FetchAsync());
    bool good = status == LastFetchStatus::Success;
    Log::Info("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus={} ok={}", LastFetchStatusName(status),
              BoolText(good));
    co_return good;
  } catch (...) {
    Log::Warning("[REMOTECFG][GATE] fetch threw: {}", DescribeError(std::current_exception()));
  }
  co_return false;
}

Task<std::optional<std::string>> RemoteCommonConfig::FetchJsonAsync(std::string key) {
  Log::Info("[RC] fetch: ensuring remote config dependencies…");
  if (!TarsidoGame::IsReady()) {
    Log::Warning("[RC] fetch: remote config dependencies NOT available ({}) — cannot reach Remote Config.",
                 "services not ready");
    co_return std::nullopt;
  }
  Log::Info("[RC] fetch: FetchAsync(now) for '{}'…", key);
  bool fetched = false;
  try {
    fetched = co_await TarsidoGame::Config::FetchAsync();
  } catch (...) {
    Log::Warning("[RC] fetch: FetchAsync threw ({}) — will use last activated value if any.",
                 DescribeError(std::current_exception()));
  }
  std::string value = TarsidoGame::Config::GetString(key, "");
  std::string_view source = TarsidoGame::Config::HasKey(key) ? "Remote" : "Default";
  Log::Info("[RC] fetch: done — fetched={} activated={} source={} key='{}' length={} lastStatus={}", BoolText(fetched),
            BoolText(fetched), source, key, value.size(), LastFetchStatusName(FetchStatus(fetched)));
  co_return value;
}

}  // namespace lorimend
