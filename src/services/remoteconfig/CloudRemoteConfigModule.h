#pragma once
// The primary remote configuration provider, over the remote-configuration service (vendors/RemoteConfigService.h).
// Once ready it claims every key, whatever the key, and answers with the service's active value converted to the type
// asked for; a value that does not convert gives the caller's default. Not ready (the service's dependencies are
// missing), it claims nothing.
//
// A fetch that does not succeed activates the values fetched on an earlier launch, so that a launch without network
// still answers with them. Main thread only.

#include "services/core/modules/IRemoteConfigModule.h"
#include "services/remoteconfig/FetchedSignal.h"

#include "vendors/RemoteConfigService.h"

namespace lorimend::services {

class CloudRemoteConfigModule final : public IRemoteConfigModule {
 public:
  static constexpr std::string_view NAME = "RemoteConfig.Cloud";

  // The service outlives the module.
  explicit CloudRemoteConfigModule(RemoteConfigService& service) : _service(service) {}

  std::string ModuleName() const override { return std::string(NAME); }
  bool IsReady() const override { return _isReady; }
  // Checks the service's dependencies, asks for a fetch on every call with the service's default time-out, fetches,
  // and is then ready. Fails when the dependency check or the settings fail.
  Task<> InitializeAsync() override;
  void Shutdown() override { _isReady = false; }

  // True when the fetch activated new values. Raises OnFetched unless the fetch threw.
  Task<bool> FetchAsync() override;
  bool GetBool(std::string_view key, bool defaultValue) const override;
  // The low 32 bits of the 64-bit value.
  int GetInt(std::string_view key, int defaultValue) const override;
  int64_t GetLong(std::string_view key, int64_t defaultValue) const override;
  float GetFloat(std::string_view key, float defaultValue) const override;
  std::optional<std::string> GetString(std::string_view key, std::string_view defaultValue) const override;
  bool HasKey(std::string_view) const override { return _isReady; }
  Signal<>& OnFetched() override { return _fetched.Get(); }

 private:
  Task<> ActivatePersisted();
  template <typename T, typename Read>
  T Converted(std::string_view key, T defaultValue, Read read) const;

  RemoteConfigService& _service;
  bool _isReady = false;
  FetchedSignal _fetched;
};

}  // namespace lorimend::services
