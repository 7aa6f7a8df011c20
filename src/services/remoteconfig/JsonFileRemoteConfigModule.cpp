/*
 * Answers lookups from a file in the assets folder, held in memory as a map from key to text.
 * Initialization takes the same path as a later refresh: FetchAsync calls Read, which replaces the
 * map, and then raises the event. The getters convert the text on each call, so one stored text
 * can be read as several types.
 */
#include "services/remoteconfig/JsonFileRemoteConfigModule.h"

#include "services/core/logging/TarsidoLog.h"

#include "engine/io/Files.h"
#include "engine/io/Folders.h"

#include <exception>

namespace lorimend::services {

Task<> JsonFileRemoteConfigModule::InitializeAsync() {
  co_await FetchAsync();
  _isReady = true;
}

Task<bool> JsonFileRemoteConfigModule::FetchAsync() {
  bool read = false;
  try {
    read = Read();
  } catch (...) {
    TarsidoLog::Warn(NAME, "Fetch failed: {}", DescribeError(std::current_exception()));
    co_return false;
  }
  if (read) _fetched.Raise(NAME);
  co_return read;
}

// The map is assigned last, so a false return or an exception leaves the earlier values whole.
bool JsonFileRemoteConfigModule::Read() {
  std::filesystem::path path = Folders::Get().Assets() / _fileName;
  std::optional<std::string> text = Files::Read(path);
  if (!text) {
    TarsidoLog::Warn(NAME, "Could not read {}: the file is missing or unreadable", path.string());
    return false;
  }
  // The map is replaced, not merged: a key gone from the file is no longer claimed. A readable
  // file without pairs empties the map and still counts as read.
  _values = RemoteConfigText::ParseFlatPairs(*text);
  return true;
}

// The pointer leads into _values and holds only until the next successful Read, so use it at once
// and do not keep it.
const std::string* JsonFileRemoteConfigModule::Find(std::string_view key) const {
  auto found = _values.find(key);
  return found == _values.end() ? nullptr : &found->second;
}

bool JsonFileRemoteConfigModule::GetBool(std::string_view key, bool defaultValue) const {
  const std::string* text = Find(key);
  // The default covers both an absent key and a text that does not parse, such as "1" for a
  // boolean.
  return text ? RemoteConfigText::ParseBool(*text).value_or(defaultValue) : defaultValue;
}

int JsonFileRemoteConfigModule::GetInt(std::string_view key, int defaultValue) const {
  const std::string* text = Find(key);
  return text ? RemoteConfigText::ParseInt(*text).value_or(defaultValue) : defaultValue;
}

int64_t JsonFileRemoteConfigModule::GetLong(std::string_view key, int64_t defaultValue) const {
  const std::string* text = Find(key);
  return text ? RemoteConfigText::ParseLong(*text).value_or(defaultValue) : defaultValue;
}

float JsonFileRemoteConfigModule::GetFloat(std::string_view key, float defaultValue) const {
  const std::string* text = Find(key);
  return text ? RemoteConfigText::ParseFloat(*text).value_or(defaultValue) : defaultValue;
}

std::optional<std::string> JsonFileRemoteConfigModule::GetString(std::string_view key,
                                                                 std::string_view defaultValue) const {
  const std::string* text = Find(key);
  return text ? *text : std::string(defaultValue);
}

}  // namespace lorimend::services
