/*
 * Maps the remote-configuration service's fetch, activation and typed values onto the module
 * interface. Initialization runs the dependency check, the settings and one fetch in that order,
 * and only then sets the ready flag that lookups test before they touch the service. The getters
 * differ just in the conversion they hand to Converted, which holds the shared readiness test and
 * the fall back to the caller's default.
 */
#include "services/remoteconfig/CloudRemoteConfigModule.h"

#include "services/core/logging/TarsidoLog.h"

#include <exception>

namespace lorimend::services {
namespace {

// 0 stands for the service's own default time-out, and a fetch is never throttled.
constexpr RemoteConfigSettings FETCH_SETTINGS{.fetchTimeoutMilliseconds = 0, .minimumFetchIntervalMilliseconds = 0};

}  // namespace

Task<> CloudRemoteConfigModule::InitializeAsync() {
  DependencyStatus status = co_await _service.CheckAndFixDependencies();
  // This ends the task normally rather than with an exception, so a caller has to ask IsReady to
  // learn that the module stayed off.
  if (status != DependencyStatus::Available) {
    TarsidoLog::Warn(NAME, "Service dependencies not available: {}", DependencyStatusName(status));
    co_return;
  }
  co_await _service.SetConfigSettings(FETCH_SETTINGS);
  co_await FetchAsync();
  // A failed fetch gets here too, since FetchAsync catches what FetchAndActivate throws.
  _isReady = true;
}

Task<bool> CloudRemoteConfigModule::FetchAsync() {
  bool activated = false;
  bool threw = false;
  try {
    activated = co_await _service.FetchAndActivate();
  } catch (...) {
    TarsidoLog::Warn(NAME, "Fetch failed: {}", DescribeError(std::current_exception()));
    threw = true;
  }
  // co_await is not allowed inside a catch handler, so the handler only notes the failure and the
  // fallback runs here. The status is tested as well because a fetch can end without throwing and
  // still not have succeeded.
  if (threw || _service.GetLastFetchStatus() != LastFetchStatus::Success) co_await ActivatePersisted();
  if (threw) co_return false;
  _fetched.Raise(NAME);
  co_return activated;
}

Task<> CloudRemoteConfigModule::ActivatePersisted() {
  try {
    co_await _service.Activate();
  } catch (...) {
    TarsidoLog::Warn(NAME, "Activating the persisted values failed: {}", DescribeError(std::current_exception()));
  }
}

// The lookup and the conversion both run inside the try, so an exception from either becomes the
// default.
template <typename T, typename Read>
T CloudRemoteConfigModule::Converted(std::string_view key, T defaultValue, Read read) const {
  if (!_isReady) return defaultValue;
  try {
    return read(_service.GetValue(key));
  } catch (...) {
    return defaultValue;
  }
}

bool CloudRemoteConfigModule::GetBool(std::string_view key, bool defaultValue) const {
  return Converted(key, defaultValue, [](const RemoteConfigValue& value) { return value.BooleanValue(); });
}

int CloudRemoteConfigModule::GetInt(std::string_view key, int defaultValue) const {
  return Converted(key, defaultValue, [](const RemoteConfigValue& value) {
    // Going through unsigned types makes the cut wrap: 4294967301, which is 2^32 + 5, gives 5.
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(value.LongValue())));
  });
}

int64_t CloudRemoteConfigModule::GetLong(std::string_view key, int64_t defaultValue) const {
  return Converted(key, defaultValue, [](const RemoteConfigValue& value) { return value.LongValue(); });
}

float CloudRemoteConfigModule::GetFloat(std::string_view key, float defaultValue) const {
  return Converted(key, defaultValue,
                   [](const RemoteConfigValue& value) { return static_cast<float>(value.DoubleValue()); });
}

std::optional<std::string> CloudRemoteConfigModule::GetString(std::string_view key,
                                                              std::string_view defaultValue) const {
  return Converted(key, std::optional<std::string>(defaultValue),
                   [](const RemoteConfigValue& value) { return std::optional<std::string>(value.StringValue()); });
}

}  // namespace lorimend::services
