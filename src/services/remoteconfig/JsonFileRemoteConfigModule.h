#pragma once
// The local fallback provider: the flat key-value pairs of a file shipped with the program in its assets folder
// ("tarsido_remoteconfig.json" by default), read with RemoteConfigText::ParseFlatPairs. It claims exactly the keys
// the file holds, ready or not, and converts their texts like the other text providers. A missing file leaves it with
// no values, still ready. The values stay after Shutdown. Main thread only.

#include "services/core/modules/IRemoteConfigModule.h"
#include "services/remoteconfig/FetchedSignal.h"
#include "services/remoteconfig/RemoteConfigText.h"

#include <string>

namespace lorimend::services {

class JsonFileRemoteConfigModule final : public IRemoteConfigModule {
 public:
  static constexpr std::string_view NAME = "RemoteConfig.Json";
  static constexpr std::string_view DEFAULT_FILE = "tarsido_remoteconfig.json";

  // The file's name in the assets folder.
  explicit JsonFileRemoteConfigModule(std::string fileName = std::string(DEFAULT_FILE))
      : _fileName(std::move(fileName)) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Reads the file, and is then ready whatever came of it.
  Task<> InitializeAsync() override;
  void Shutdown() override { _isReady = false; }

  // Reads the file again; a read that fails keeps the values held. Raises OnFetched after a read.
  Task<bool> FetchAsync() override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  int GetInt(std::string_view key, int defaultValue) const override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  // The text as stored.
  std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view key) const override { return _values.contains(key); }
  Signal<>& OnFetched() override { return _fetched.Get(); }

 private:
  bool Read();
  const std::string* Find(std::string_view key) const;

  std::string _fileName;
  RemoteConfigText::Values _values;
  bool _isReady = false;
  FetchedSignal _fetched;
};

}  // namespace lorimend::services
