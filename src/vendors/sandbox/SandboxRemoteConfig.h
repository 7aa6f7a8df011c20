#pragma once
// The remote configuration of the sandbox: values come from remote_config.json on the content server, an object of
// key to text, where a missing file is an empty configuration. What was fetched persists under persistent/sandbox/,
// so a later launch without network can still activate it.

#include "vendors/RemoteConfigService.h"
#include "vendors/sandbox/SandboxSettings.h"

#include <filesystem>
#include <map>
#include <optional>

namespace lorimend {

class SandboxRemoteConfig final : public RemoteConfigService {
 public:
  static constexpr const char* FILE_NAME = "remote_config.json";

  explicit SandboxRemoteConfig(RemoteConfigSandboxSettings settings);

  Task<DependencyStatus> CheckAndFixDependencies() override;
  Task<> SetConfigSettings(RemoteConfigSettings settings) override;
  Task<bool> FetchAndActivate() override;
  Task<> Fetch(int64_t cacheExpirationSeconds) override;
  Task<bool> Activate() override;
  LastFetchStatus GetLastFetchStatus() const override { return _lastStatus; }
  RemoteConfigValue GetValue(std::string_view key) const override;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;

  // Fetches unless what is on hand is younger than maxAgeSeconds; true when fetched values are on hand.
  Task<bool> FetchIfOlderThan(double maxAgeSeconds);
  std::optional<Values> ParseValues(const std::string& body) const;
  bool ActivateFetched();
  void LoadFetched();
  void SaveFetched() const;

  RemoteConfigSandboxSettings _settings;
  RemoteConfigSettings _configSettings;
  std::filesystem::path _file;
  std::optional<Values> _fetched;
  std::optional<double> _fetchedUtc;
  Values _active;
  LastFetchStatus _lastStatus = LastFetchStatus::NoFetchYet;
};

}  // namespace lorimend
