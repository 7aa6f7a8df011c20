#pragma once
// Makes sure the remote-configuration values are fetched and activated once per process before the common
// configuration reads them, however often it asks while it retries. Callers share one fetch; a fetch that failed is
// replaced by the next call, one that succeeded stands for the rest of the process. The module keeps the values it
// fetched on an earlier launch, so a failed fetch still leaves those to read. Main thread only.

#include "engine/core/Task.h"

#include <optional>
#include <string>

namespace lorimend {

// The remote-configuration client is usable once the service modules have started.
class RemoteConfigDepsGate {
 public:
  // The shared check, completing with true once the services are up; a check that failed or was stopped is
  // started again.
  static Task<bool> EnsureAsync();

 private:
  static Task<bool> CheckAsync();
  static inline std::optional<Task<bool>> _task;
};

class RemoteConfigFetchGate {
 public:
  static Task<bool> EnsureFetchedAsync();
  // True when the fetch failed, was stopped or completed with false.
  static bool Retryable(const Task<bool>& fetch);

 private:
  // Always completes with true or false.
  static Task<bool> FetchOnceAsync();
  static inline std::optional<Task<bool>> _fetch;
};

// One key fetched on its own, logged step by step; none when the services are not up.
class RemoteCommonConfig {
 public:
  static Task<std::optional<std::string>> FetchJsonAsync(std::string key);
};

}  // namespace lorimend
