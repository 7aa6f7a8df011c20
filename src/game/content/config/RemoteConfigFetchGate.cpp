#include "game/content/config/RemoteConfigFetchGate.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "vendors/RemoteConfigService.h"
#include "vendors/Vendors.h"

#include <exception>

namespace lorimend {
namespace {

// Every fetch goes to the server, with the client's own default time-out.
constexpr RemoteConfigSettings FETCH_EVERY_TIME{.fetchTimeoutMilliseconds = 0, .minimumFetchIntervalMilliseconds = 0};
// A cache expiration that no value on hand is young enough for.
constexpr int64_t FETCH_NOW = 0;

// Only a client can answer that its dependencies are available, so past that check there is one.
RemoteConfigService& CheckedClient() { return *Vendor<RemoteConfigService>::Get(); }

// Whether the fetch reached the server; judged by how the client's last fetch went, not by whether it brought new
// values: a fetch that finds the values the service modules already activated activates nothing and is still good.
Task<bool> FetchAndActivateAsync() {
  DependencyStatus dependencies = co_await RemoteConfigDepsGate::EnsureAsync();
  if (dependencies != DependencyStatus::Available) {
    Log::Warning("[REMOTECFG][GATE] remote config dependencies unavailable: {}", DependencyStatusName(dependencies));
    co_return false;
  }
  RemoteConfigService& client = CheckedClient();
  co_await client.SetConfigSettings(FETCH_EVERY_TIME);
  co_await client.FetchAndActivate();
  LastFetchStatus status = client.GetLastFetchStatus();
  bool good = status == LastFetchStatus::Success;
  Log::Info("[REMOTECFG][GATE] FetchAndActivate lastFetchStatus={} ok={}", LastFetchStatusName(status), BoolText(good));
  co_return good;
}

// Activates the values the client fetched and kept on an earlier launch, so that a launch that cannot fetch still
// reads those. Without a client there are none.
Task<> TryActivatePersisted() {
  RemoteConfigService* client = Vendor<RemoteConfigService>::Get();
  if (!client) co_return;
  try {
    co_await client->Activate();
  } catch (...) {
    Log::Warning("[REMOTECFG][GATE] activate persisted failed: {}", DescribeError(std::current_exception()));
  }
}

}  // namespace

Task<DependencyStatus> RemoteConfigDepsGate::CheckAsync() {
  RemoteConfigService* client = Vendor<RemoteConfigService>::Get();
  if (!client) co_return DependencyStatus::UnavailableMissing;
  co_return co_await client->CheckAndFixDependencies();
}

Task<DependencyStatus> RemoteConfigDepsGate::EnsureAsync() {
  // A check that throws as it starts ends as a failed task, and so is started again by the next call.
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
  bool good = false;
  try {
    good = co_await FetchAndActivateAsync();
  } catch (...) {
    Log::Warning("[REMOTECFG][GATE] fetch threw: {}", DescribeError(std::current_exception()));
  }
  if (!good) co_await TryActivatePersisted();
  co_return good;
}

std::string RemoteConfigFetchGate::ActivatedValue(std::string_view key) {
  const RemoteConfigService* client = Vendor<RemoteConfigService>::Get();
  return client ? client->GetValue(key).StringValue() : std::string();
}

Task<std::optional<std::string>> RemoteCommonConfig::FetchJsonAsync(std::string key) {
  Log::Info("[RC] fetch: ensuring remote config dependencies…");
  DependencyStatus dependencies = co_await RemoteConfigDepsGate::EnsureAsync();
  if (dependencies != DependencyStatus::Available) {
    Log::Warning("[RC] fetch: remote config dependencies NOT available ({}) — cannot reach Remote Config.",
                 DependencyStatusName(dependencies));
    co_return std::nullopt;
  }
  RemoteConfigService& client = CheckedClient();
  Log::Info("[RC] fetch: FetchAsync(now) for '{}'…", key);
  bool fetched = true;
  try {
    co_await client.Fetch(FETCH_NOW);
  } catch (...) {
    fetched = false;
    Log::Warning("[RC] fetch: FetchAsync threw ({}) — will use last activated value if any.",
                 DescribeError(std::current_exception()));
  }
  bool activated = false;
  try {
    activated = co_await client.Activate();
  } catch (...) {
    Log::Warning("[RC] fetch: ActivateAsync threw ({}).", DescribeError(std::current_exception()));
  }
  RemoteConfigValue value = client.GetValue(key);
  Log::Info("[RC] fetch: done — fetched={} activated={} source={} key='{}' length={} lastStatus={}", BoolText(fetched),
            BoolText(activated), ValueSourceName(value.source), key, value.text.size(),
            LastFetchStatusName(client.GetLastFetchStatus()));
  co_return std::move(value.text);
}

}  // namespace lorimend
