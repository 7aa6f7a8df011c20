#pragma once
// The client of the remote-configuration service: fetch values from the server, activate them, and read the active
// value of a key. Fetched values persist, so a launch without network can still activate the last ones fetched.

#include "engine/core/Task.h"
#include "vendors/PlatformDependencies.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lorimend {

enum class LastFetchStatus { NoFetchYet, Success, Failure, Throttled };

std::string_view LastFetchStatusName(LastFetchStatus status);

enum class ValueSource { Static, Default, Remote };

std::string_view ValueSourceName(ValueSource source);

// One value as text; the conversions throw std::invalid_argument for text that is not of their kind.
struct RemoteConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;

  bool BooleanValue() const;
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return text; }
};

struct RemoteConfigSettings {
  // 0 for the service's default.
  int64_t fetchTimeoutMilliseconds = 0;
  int64_t minimumFetchIntervalMilliseconds = 0;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  virtual Task<DependencyStatus> CheckAndFixDependencies() = 0;
  virtual Task<> SetConfigSettings(RemoteConfigSettings settings) = 0;
  // True when newly fetched values were activated.
  virtual Task<bool> FetchAndActivate() = 0;
  // Fetches unless the values on hand are younger than cacheExpirationSeconds; activates nothing.
  virtual Task<> Fetch(int64_t cacheExpirationSeconds) = 0;
  // Activates the values fetched last, in this launch or an earlier one; true when anything changed.
  virtual Task<bool> Activate() = 0;
  virtual LastFetchStatus GetLastFetchStatus() const = 0;
  // A key without an active value reads as empty text from the static source.
  virtual RemoteConfigValue GetValue(std::string_view key) const = 0;
};

}  // namespace lorimend
