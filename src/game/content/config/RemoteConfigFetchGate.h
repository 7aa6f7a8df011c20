#pragma once
// Makes sure the remote-configuration values are fetched and activated once per process before the common
// configuration reads them, however often it asks while it retries. It speaks to the remote-configuration client
// itself, so it waits for nothing but that client: not for the service modules, whose own remote-configuration
// module fetches on its own. Callers share one fetch; a fetch that failed is replaced by the next call, one that
// succeeded stands for the rest of the process. A fetch that fails activates the values the client kept from an
// earlier launch, so those are still there to read. Main thread only.

#include "engine/core/Task.h"
#include "vendors/PlatformDependencies.h"

#include <optional>
#include <string>
#include <string_view>

namespace lorimend {

// The client's own check and fix of its dependencies, made once for the process. A build without a
// remote-configuration client answers UnavailableMissing.
class RemoteConfigDepsGate {
 public:
  // The shared check. One that failed or was stopped is started again; one that answered, whatever the status,
  // stands.
  static Task<DependencyStatus> EnsureAsync();

 private:
  static Task<DependencyStatus> CheckAsync();
  static inline std::optional<Task<DependencyStatus>> _task;
};

class RemoteConfigFetchGate {
 public:
  static Task<bool> EnsureFetchedAsync();
  // True when the fetch failed, was stopped or completed with false.
  static bool Retryable(const Task<bool>& fetch);
  // The client's activated value of the key as text; empty when it has none, or when there is no client.
  static std::string ActivatedValue(std::string_view key);

 private:
  // Always completes with true or false.
  static Task<bool> FetchOnceAsync();
  static inline std::optional<Task<bool>> _fetch;
};

// One key fetched on its own, logged step by step; none when the client's dependencies are not available.
class RemoteCommonConfig {
 public:
  static Task<std::optional<std::string>> FetchJsonAsync(std::string key);
};

}  // namespace lorimend
