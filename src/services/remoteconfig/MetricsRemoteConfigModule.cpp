/*
 * Fetches each value from the game-metrics service as text at the moment of the lookup and keeps
 * no copy. The default is used twice: its text goes to the service as the fallback, and its typed
 * form is the result when the returned text does not parse.
 */
#include "services/remoteconfig/MetricsRemoteConfigModule.h"

#include "services/remoteconfig/RemoteConfigText.h"

namespace lorimend::services {

Task<> MetricsRemoteConfigModule::InitializeAsync() {
  _isReady = true;
  _fetched.Raise(NAME);
  co_return;
}

// True says that the service's configs are ready now, not that new values came; no event is raised
// here.
Task<bool> MetricsRemoteConfigModule::FetchAsync() { co_return _service.IsRemoteConfigsReady(); }

bool MetricsRemoteConfigModule::GetBool(std::string_view key, bool defaultValue) const {
  std::string text = _service.GetRemoteConfigsValueAsString(key, RemoteConfigText::TextOf(defaultValue));
  return RemoteConfigText::ParseBool(text).value_or(defaultValue);
}

int MetricsRemoteConfigModule::GetInt(std::string_view key, int defaultValue) const {
  // The cast selects the int64_t overload of TextOf; a plain int converts equally well to bool,
  // int64_t and float, and the call would be ambiguous.
  std::string text =
      _service.GetRemoteConfigsValueAsString(key, RemoteConfigText::TextOf(static_cast<int64_t>(defaultValue)));
  // A number outside 32 bits, such as 3000000000, gives the default instead of wrapping.
  return RemoteConfigText::ParseInt(text).value_or(defaultValue);
}

int64_t MetricsRemoteConfigModule::GetLong(std::string_view key, int64_t defaultValue) const {
  std::string text = _service.GetRemoteConfigsValueAsString(key, RemoteConfigText::TextOf(defaultValue));
  return RemoteConfigText::ParseLong(text).value_or(defaultValue);
}

float MetricsRemoteConfigModule::GetFloat(std::string_view key, float defaultValue) const {
  std::string text = _service.GetRemoteConfigsValueAsString(key, RemoteConfigText::TextOf(defaultValue));
  return RemoteConfigText::ParseFloat(text).value_or(defaultValue);
}

std::optional<std::string> MetricsRemoteConfigModule::GetString(std::string_view key,
                                                                std::string_view defaultValue) const {
  return _service.GetRemoteConfigsValueAsString(key, defaultValue);
}

}  // namespace lorimend::services
